#include "AllWindows.h"
#include "documents/PkvImgDoc.h"
#include "support/studio/Studio.h"

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;

TEST(AllWindows, FitTheScreenAndCloseWithTheStudio)
{
    Studio studio({RegisterAllWindows});
    studio.NewImage("colour", 64, 48, ImageType::Color);
    studio.NewImage("grey", 64, 48).SetModified();
    studio.NewVector("vector", VectorType_BW8);
    studio.WillName();
    studio.Run(Command::NewKernel);
    studio.Run(Command::ScriptWindowCpp);

    for (const WindowKindInfo& info : AllWindowKinds())
        if (studio.CanRun(info.command))
        {
            const wxSize size = studio.Open(info.kind).GetSize();
            EXPECT_TRUE(size.x <= 1366 && size.y <= 768) << info.name << " is " << size.x << " x " << size.y;
        }

    studio.WillAnswer(Answer::No);
    studio.Run(Command::Exit);
    EXPECT_TRUE(studio.HasClosed());
}

} // namespace
} // namespace Veltrane::TalvekStudio

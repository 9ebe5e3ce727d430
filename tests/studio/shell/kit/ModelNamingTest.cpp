#include "shell/kit/ModelNaming.h"

#include "shapes/EFrameShape.h"
#include "shapes/EPointShape.h"
#include "shapes/EWorldShape.h"
#include "support/studio/Studio.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;

namespace
{

struct WorldFrame : wxFrame, StudioWindow
{
    explicit WorldFrame(const WindowSite& site) : wxFrame(site.parent, wxID_ANY, {}), StudioWindow(this, site) {}
};

class ModelNamingTest : public testing::Test
{
protected:
    ModelNamingTest()
    {
        first.Attach(&world);
        second.Attach(&world);
        point.Attach(&second);
    }

    std::vector<std::string> Names() const
    {
        return {window.VariableName(), world.GetName(), first.GetName(), second.GetName(), point.GetName()};
    }

    Studio studio{{[](WindowTable& table) { table.Add<WorldFrame>(WindowKind::WorldShape); }}};
    WorldFrame& window = studio.Open<WorldFrame>(WindowKind::WorldShape);
    EWorldShape world;
    EFrameShape first, second;
    EPointShape point;
};

TEST_F(ModelNamingTest, OneYesNumbersAWholeTreeWithFreeNames)
{
    theApp().State().variableNames.insert("EFrameShape2");
    studio.WillAnswer(Answer::Yes);
    NameModelShapes(&world, window.Slot());
    EXPECT_THAT(Names(), ElementsAre("EWorldShape2", "EWorldShape2", "EFrameShape1", "EFrameShape3", ""));
    EXPECT_TRUE(theApp().State().variableNames.contains("EFrameShape3"));
    EXPECT_THAT(studio.Script(), testing::HasSubstr("EFrameShape EFrameShape3;"));
}

TEST_F(ModelNamingTest, EachBranchOfANamedShapeAsksAgain)
{
    world.SetName("Table");
    studio.WillAnswer(Answer::No);
    studio.WillCancelDialog();
    studio.WillAnswer(Answer::No);
    studio.WillName();
    NameModelShapes(&world, window.Slot());
    EXPECT_THAT(Names(), ElementsAre("EWorldShape1", "Table", "", "EFrameShape1", ""));
}

} // namespace

#include "support/studio/Studio.h"

#include <wx/dialog.h>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;

// The keys arrive before the studio handles any, as on a busy machine, and their releases wait while the entry runs.
// A dialog run from within the menu's handling of the key could get a release before GTK had realized it.
TEST(MenuKeyboard, ANamingDialogChosenWithKeysOpensOnceTheKeyIsHandled)
{
    Studio studio;
    struct Choice
    {
        const char* keys;
        const char* dialog;
    };
    for (const Choice& choice :
         {Choice{"F10 Down Return", "New EImage"}, Choice{"alt+g n", "New EImage"}, Choice{"alt+i v", "New Vector"}})
    {
        SCOPED_TRACE(choice.keys);
        std::string opened;
        studio.WillRunDialog([&](wxDialog& dialog) {
            opened = FromWx(dialog.GetTitle());
            EXPECT_FALSE(IsHandlingKey());
            Click(dialog, "Cancel");
        });
        TypeThroughDisplay(studio.Frame(), choice.keys);
        ASSERT_TRUE(WaitUntil([&] { return !opened.empty(); }));
        EXPECT_EQ(opened, choice.dialog);
        Pump();
    }
}

} // namespace
} // namespace Veltrane::TalvekStudio

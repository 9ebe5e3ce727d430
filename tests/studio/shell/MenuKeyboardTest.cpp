#include "support/studio/Studio.h"

#include <wx/dialog.h>
#include <wx/menu.h>

#include <map>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;

/// The letter that opens a menu with Alt, in lower case; none for a title without one.
wxChar LetterOf(const wxString& title)
{
    for (size_t at = title.find('&'); at != wxString::npos && at + 1 < title.length(); at = title.find('&', at + 2))
        if (title[at + 1] != '&')
            return wxTolower(title[at + 1]);
    return 0;
}

void ExpectALetterForEachTitle(const wxMenuBar& bar)
{
    std::map<wxChar, wxString> titles;
    for (size_t index = 0; index < bar.GetMenuCount(); ++index)
    {
        const wxString title = bar.GetMenuLabel(index);
        const wxChar letter = LetterOf(title);
        EXPECT_NE(letter, 0) << title << " has no letter";
        const auto [first, isNew] = titles.emplace(letter, title);
        EXPECT_TRUE(isNew) << title << " and " << first->second << " share the letter " << wxString(letter);
    }
}

TEST(MenuKeyboard, EachMenuOfTheBarHasALetterOfItsOwn)
{
    Studio studio;
    ExpectALetterForEachTitle(*studio.Frame().GetMenuBar());
    studio.NewImage("image", 8, 8);
    Pump();
    ExpectALetterForEachTitle(*studio.Frame().GetMenuBar());
}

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

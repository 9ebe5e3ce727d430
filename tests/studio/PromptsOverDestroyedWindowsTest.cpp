// The display destroys the window under an open box, question, file dialog, naming dialog, pop-up menu or print
// dialog, as a window manager's kill or the end of a desktop login does, and the user may still press a key. The
// prompt ends as cancelled; a main frame gone ends the studio once the prompt's caller has returned, and a tool window
// gone leaves it working.
#include "AllWindows.h"
#include "controls/NamingDialogs.h"
#include "documents/PkvImgDoc.h"
#include "support/studio/Studio.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/utils.h>

#include <cstdlib>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;
using namespace testing;

enum class Prompt
{
    Box,
    Question,
    FileDialog,
    NamingDialog,
};

enum class Over
{
    MainFrame,
    ToolWindow,
};

struct Case
{
    Prompt prompt;
    Over over;
    std::string keys; ///< What the user presses after the window went; nothing for a prompt left alone.
};

std::string Describe(const Case& c)
{
    const char* prompts[] = {"box", "question", "file dialog", "naming dialog"};
    return std::string(prompts[static_cast<int>(c.prompt)]) +
           (c.over == Over::MainFrame ? " over the main frame" : " over a tool window") +
           (c.keys.empty() ? ", left alone" : ", then " + c.keys);
}

/// Opens the prompt over the owner, as the studio's windows do, and returns whether it took the user's answer
/// rather than the cautious one.
bool OpenPrompt(Studio& studio, Prompt prompt, wxWindow& owner)
{
    switch (prompt)
    {
    case Prompt::Box: ShowMessage({.text = "Pattern too large", .parent = &owner}); return false;
    case Prompt::Question:
        return ShowMessage({.text = "Save file ?",
                            .icon = MessageIcon::Question,
                            .buttons = MessageButtons::YesNoCancel,
                            .parent = &owner}) != Answer::Cancel;
    case Prompt::FileDialog:
        return !Prompts::Current()
                    .ChooseFiles({.mode = FileRequest::Mode::Save,
                                  .filter = "PNG files (*.png)|*.png",
                                  .folder = studio.File(""),
                                  .fileName = "kept.png",
                                  .parent = &owner})
                    .paths.empty();
    case Prompt::NamingDialog: return PkvNewRoiDlg(&owner, "image", 1).DoModal();
    }
    return false;
}

class PromptOverDestroyedWindow : public TestWithParam<Case>
{
};

TEST_P(PromptOverDestroyedWindow, EndsAsCancelledAndTheStudioEndsOrGoesOn)
{
    const Case& c = GetParam();
    SCOPED_TRACE(Describe(c));
    const ToleratedToolkitMessagesPelk gone(DestroyedWindowMessages());
    Studio studio({RegisterAllWindows});
    studio.NewImage("unsaved", 64, 48).SetModified();
    auto& owner = c.over == Over::MainFrame ? studio.Frame() : studio.Open<wxTopLevelWindow>(WindowKind::GainOffset);

    studio.WillShowReally([&](wxDialog& dialog) { DestroyUnderDialog(dialog, owner, c.keys); });
    const bool answered = OpenPrompt(studio, c.prompt, owner);
    EXPECT_FALSE(answered) << "A prompt over a window that is gone took the user's answer";
    // Its caller has returned before anything that it may use is deleted.
    EXPECT_FALSE(studio.HasClosed()) << "The studio closed under the prompt";
    studio.TakeMessages();

    if (c.over == Over::MainFrame)
    {
        EXPECT_TRUE(WaitUntil([&] { return studio.HasClosed(); })) << "The studio runs on without a window";
        EXPECT_THAT(studio.FileRequests(), SizeIs(c.prompt == Prompt::FileDialog ? 1 : 0)) << "Nothing is saved";
        EXPECT_THAT(studio.Questions(), SizeIs(c.prompt == Prompt::Question ? 1 : 0)) << "No question is asked";
        return;
    }
    EXPECT_TRUE(WaitUntil([&] { return theApp().Windows().Find(WindowKind::GainOffset) == nullptr; }));
    EXPECT_FALSE(studio.HasClosed());
    studio.Open(WindowKind::GainOffset);
    studio.WillAnswer(Answer::No);
    studio.Run(Command::Exit);
    EXPECT_TRUE(studio.HasClosed());
}

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (Prompt prompt : {Prompt::Box, Prompt::Question, Prompt::FileDialog, Prompt::NamingDialog})
        for (Over over : {Over::MainFrame, Over::ToolWindow})
            for (const char* keys : {"", "Return", "Escape"})
                cases.push_back({prompt, over, keys});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Prompts, PromptOverDestroyedWindow, ValuesIn(AllCases()));

// Yes, pressed after the main frame went, neither saves nor opens the file dialog that asks where.
TEST(PromptOverDestroyedWindow, SaveQuestionOfAClosingImageSavesNothing)
{
    const ToleratedToolkitMessagesPelk gone(DestroyedWindowMessages());
    Studio studio;
    PkvImgDoc& image = studio.NewImage("changed", 64, 48);
    image.SetModified();
    studio.WillShowReally([&](wxDialog& dialog) { DestroyUnderDialog(dialog, studio.Frame(), "Return"); });
    EXPECT_FALSE(theApp().Documents().RequestClose(image));
    EXPECT_TRUE(WaitUntil([&] { return studio.HasClosed(); }));
    EXPECT_THAT(studio.FileRequests(), IsEmpty());
    EXPECT_THAT(studio.Questions(), ElementsAre(Field(&Message::text, StartsWith("Save file "))));
}

// A menu of the main frame's menu bar, dropped down by its key, leaves a resize and a style change to come on the
// frame; the display destroys the frame under it. The studio ends as it does without one, and without a toolkit
// warning beyond the display's news.
TEST(PromptOverDestroyedWindow, MenuOfTheMenuBarEndsWithTheMainFrame)
{
    const ToleratedToolkitMessagesPelk gone({"unexpectedly destroyed"});
    Studio studio;
    studio.NewImage("unsaved", 64, 48).SetModified();
    wxFrame& frame = studio.Frame();
    bool dropped = false;
    frame.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        dropped = true;
        event.Skip();
    });
    const std::string frameWindow = "timeout 20 xdotool search --sync --limit 1 --onlyvisible --pid " +
                                    std::to_string(wxGetProcessId()) + " --name '^Ambrix Dava'";
    ASSERT_EQ(std::system((frameWindow + " windowactivate --sync key alt+g").c_str()), 0);
    ASSERT_TRUE(WaitUntil([&] { return dropped; })) << "The menu did not drop down";
    DestroyAsTheWindowSystemMay(frame);
    EXPECT_TRUE(WaitUntil([&] { return studio.HasClosed(); })) << "The studio runs on without a window";
    EXPECT_THAT(studio.FileRequests(), IsEmpty()) << "Nothing is saved";
    EXPECT_THAT(studio.Questions(), IsEmpty()) << "No question is asked";
}

// A pop-up menu and the print dialog wait for the user in loops of their own, outside wxWidgets' dialogs: they end as
// the dialogs do, whether a key follows or not.
enum class Wait
{
    PopUpMenu,
    PrintDialog,
};

struct WaitCase
{
    Wait wait;
    Over over;
    std::string keys;
};

class PrintsNothing : public wxPrintout
{
public:
    bool OnPrintPage(int) override { return printed = true; }
    bool printed = false;
};

class WaitOverDestroyedWindow : public TestWithParam<WaitCase>
{
};

TEST_P(WaitOverDestroyedWindow, EndsAsCancelledAndTheStudioEndsOrGoesOn)
{
    const WaitCase& c = GetParam();
    SCOPED_TRACE((c.wait == Wait::PopUpMenu ? "pop-up menu" : "print dialog") +
                 std::string(c.over == Over::MainFrame ? " over the main frame" : " over a tool window") + ", " +
                 (c.keys.empty() ? "left alone" : c.keys));
    const ToleratedToolkitMessagesPelk gone([] {
        auto messages = DestroyedWindowMessages();
        messages.push_back("D-Bus");
        return messages;
    }());
    Studio studio({RegisterAllWindows});
    studio.NewImage("unsaved", 64, 48).SetModified();
    auto& owner = c.over == Over::MainFrame ? studio.Frame() : studio.Open<wxTopLevelWindow>(WindowKind::GainOffset);
    wxMenu menu;
    menu.Append(wxID_HIGHEST + 1, "Delete");

    const ForeignWait wait = c.wait == Wait::PopUpMenu ? PopUpMenuWait(menu) : PrintDialogWait();
    wxTheApp->CallAfter([&] { DestroyUnderWait(wait, owner, c.keys); });
    Prompts real; // the real pop-up menu, past the test's scripted prompts
    PrintsNothing printout;
    if (c.wait == Wait::PopUpMenu)
        EXPECT_EQ(real.ChooseFromMenu(owner, menu, {10, 10}), wxID_NONE) << "A menu over a window that is gone chose";
    else
        EXPECT_FALSE(PrintWithDialog(&owner, printout) || printout.printed) << "It printed over a window that is gone";
    EXPECT_FALSE(studio.HasClosed()) << "The studio closed under the wait";

    if (c.over == Over::MainFrame)
    {
        EXPECT_TRUE(WaitUntil([&] { return studio.HasClosed(); })) << "The studio runs on without a window";
        EXPECT_THAT(studio.FileRequests(), IsEmpty()) << "Nothing is saved";
        EXPECT_THAT(studio.Questions(), IsEmpty()) << "No question is asked";
        return;
    }
    EXPECT_TRUE(WaitUntil([&] { return theApp().Windows().Find(WindowKind::GainOffset) == nullptr; }));
    EXPECT_FALSE(studio.HasClosed());
    studio.WillAnswer(Answer::No);
    studio.Run(Command::Exit);
    EXPECT_TRUE(studio.HasClosed());
}

std::vector<WaitCase> AllWaitCases()
{
    std::vector<WaitCase> cases;
    for (Wait wait : {Wait::PopUpMenu, Wait::PrintDialog})
        for (Over over : {Over::MainFrame, Over::ToolWindow})
            for (const char* keys : {"", "Return"})
                cases.push_back({wait, over, keys});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitOverDestroyedWindow, ValuesIn(AllWaitCases()));

} // namespace
} // namespace Veltrane::TalvekStudio

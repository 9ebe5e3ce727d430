#include "core/Zarn.h"
#include "documents/PkvImgDoc.h"
#include "documents/lists/ImageListManager.h"
#include "settings/Settings.h"
#include "support/studio/Studio.h"

#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/toolbar.h>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;
using namespace testing;

TEST(Application, StartsWithItsBarsAndWritesOnlyTheSixDefaults)
{
    Studio studio;
    wxFrame& frame = studio.Frame();
    SaveScreenshot("shell-start");

    EXPECT_TRUE(frame.IsMaximized());
    EXPECT_EQ(frame.GetTitle(), "Ambrix Dava");
    EXPECT_TRUE(frame.GetToolBar()->IsShownOnScreen());
    EXPECT_EQ(studio.TimedOperation(), "No Operation");
    EXPECT_EQ(TextOf(frame, "Color system"), "Ish");
    EXPECT_THAT(FromWx(frame.GetStatusBar()->GetStatusText(4)), MatchesRegex(".+, [0-9]{2} .+ [0-9]{4}"));
    EXPECT_THAT(FromWx(frame.GetStatusBar()->GetStatusText(5)), MatchesRegex("[0-9]{2}:[0-9]{2}"));

    studio.Run(Command::Exit);
    EXPECT_TRUE(studio.HasClosed());
    EXPECT_EQ(std::ranges::count(ReadFile(studio.UserSettingsFile()), '='), 6);
}

TEST(Application, TakesItsAngleUnitFromAnEarlierProductAndSurvivesDamagedSettings)
{
    {
        Studio studio({}, "[Veltrane/Pictrel]\nAngleUnit=E_ANGLE_UNIT_RADIANS\n");
        EXPECT_EQ(Ambrix::Zarn::GetAngleUnit(), Ambrix::EAngleUnit_Radians);
    }
    Studio studio({}, std::string("[[\nx\xff\xfe\0\n", 8));
    EXPECT_EQ(Ambrix::Zarn::GetAngleUnit(), Ambrix::EAngleUnit_Degrees);
}

TEST(Application, ShowsTimesInTheUnitThatSuitsThem)
{
    Studio studio;
    const std::pair<int, std::string> cases[] = {
        {999, "999 microsec."}, {1000, "1.000 millisec."}, {9999, "9.999 millisec."}, {10999, "10 millisec."}};
    for (const auto& [microseconds, shown] : cases)
    {
        theApp().ShowExecutionTime("A & B", microseconds);
        EXPECT_EQ(TextOf(studio.Frame(), "Time") + " " + TextOf(studio.Frame(), "Time unit"), shown);
    }
    EXPECT_EQ(studio.TimedOperation(), "A & B");
}

TEST(Application, TheViewMenuHidesAndShowsTheBars)
{
    Studio studio;
    wxWindow& workspace = Find(studio.Frame(), "Workspace");
    const int height = workspace.GetSize().y;
    int previous = height;
    for (const char* entry : {"Main Toolbar", "Status Bar", "Color ToolBar", "ExecutionTime Bar"})
    {
        EXPECT_THAT(studio.Menu("View"), Contains(std::string(entry) + " *"));
        studio.ChooseMenu("View", entry);
        EXPECT_THAT(studio.Menu("View"), Contains(entry));
        EXPECT_TRUE(WaitUntil([&] { return workspace.GetSize().y > previous; })) << entry;
        previous = workspace.GetSize().y;
    }
    for (const Command command : {Command::ImageMenuToolbar, Command::StatusBar, Command::ColorBar})
        studio.Run(command);
    EXPECT_TRUE(WaitUntil([&] { return workspace.GetSize().y == height; }));
}

TEST(Application, KeepsTheSixteenLatestFilesAcrossARestart)
{
    Studio studio;
    EXPECT_THAT(studio.Menu("Image"), Contains("(Recent File)"));
    for (int number = 1; number <= 17; ++number)
        theApp().AddRecentFile("/images/" + std::to_string(number) + ".png");
    theApp().AddRecentFile("/images/5.png");
    theApp().AddRecentFile("/images/R&D $HOME.png");

    studio.Restart();
    const std::vector<std::string>& files = theApp().GetRecentFiles();
    ASSERT_EQ(files.size(), 16u);
    EXPECT_EQ(files[1], "/images/5.png");
    EXPECT_EQ(files[2], "/images/17.png");
    EXPECT_EQ(files[15], "/images/3.png");
    EXPECT_THAT(studio.Menu("Image"), Contains("Recent File > 1 /images/R&D $HOME.png"));
}

TEST(Application, ShowsAnExceptionThatNoHandlerExpectedAndGoesOn)
{
    Studio studio;
    PkvImgDoc& image = studio.NewImage("kept", 8, 8);
    image.SetModified();
    theApp().Handle(Command::GainOffset, [] { throw std::runtime_error("in a command"); });
    studio.Run(Command::GainOffset);
    studio.Frame().CallAfter([] { throw std::runtime_error("in a deferred call"); });
    Pump();
    EXPECT_THAT(studio.TakeMessageTexts(),
                ElementsAre(EndsWith("\n\nDetails:\nin a command"), EndsWith("in a deferred call")));
    EXPECT_FALSE(studio.HasClosed());
    EXPECT_EQ(theApp().Documents().GetActiveDocument<PkvImgDoc>(TemplateKind::Image), &image);
    EXPECT_TRUE(AbxVeraZizovi::ImageListManager::Contains("kept"));
}

TEST(Application, EndsWithoutAQuestionWhenTheDisplayDestroysItsMainWindow)
{
    const ToleratedToolkitMessagesPelk gone(DestroyedWindowMessages());
    Studio studio;
    studio.NewImage("unsaved", 8, 8).SetModified();
    DestroyAsTheWindowSystemMay(studio.Frame());
    EXPECT_TRUE(WaitUntil([&] { return studio.HasClosed(); }));
    EXPECT_THAT(studio.TakeMessageTexts(), IsEmpty());
}

// The destruction races the studio's own drawing: the requests that GTK sent to the window before the news of its end
// came back fail on the display, which must not end the process on its error.
TEST(Application, EndsWhenTheDisplayDestroysItsMainWindowWhileItDraws)
{
    const ToleratedToolkitMessagesPelk gone(DestroyedWindowMessages());
    Studio studio;
    wxWindow& workspace = Find(studio.Frame(), "Workspace");
    bool destroyed = false;
    workspace.Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        event.Skip();
        if (!std::exchange(destroyed, true))
            DestroyAsTheWindowSystemMay(studio.Frame());
        wxPaintDC dc(&workspace);
        dc.SetBrush(*wxRED_BRUSH);
        dc.DrawRectangle(workspace.GetClientRect());
    });
    workspace.Refresh();
    EXPECT_TRUE(WaitUntil([&] { return studio.HasClosed(); }));
    EXPECT_TRUE(destroyed);
}

TEST(Application, RefusesToCloseUnderAModalDialog)
{
    Studio studio;
    wxDialog dialog(&studio.Frame(), wxID_ANY, "Modal");
    studio.WillRunDialog([&](wxDialog&) {
        studio.Frame().Close();
        dialog.EndModal(wxID_OK);
    });
    EXPECT_TRUE(ModalDialogPelk(dialog).Accepted());
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(StartsWith("One or more modal dialog boxes are opened.")));
    EXPECT_FALSE(studio.HasClosed());
}

} // namespace
} // namespace Veltrane::TalvekStudio

#include "AllWindows.h"
#include "documents/PkvImgDoc.h"
#include "shell/ToolFrame.h"
#include "support/studio/Studio.h"

#include <wx/bookctrl.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;

/// The book controls below a window, outermost first.
void CollectBooks(wxWindow& window, std::vector<wxBookCtrlBase*>& books)
{
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(&window))
        books.push_back(book);
    for (wxWindow* child : window.GetChildren())
        if (!child->IsTopLevel())
            CollectBooks(*child, books);
}

/// The controls that show but reach beyond their window's client area: a user would find them cut. What lies in a
/// scrolled window is out of the reckoning, since it may scroll into view; and so is a group box's own rectangle,
/// which GTK gives with its frame's margins.
void CollectCut(wxWindow& window, const wxRect& area, std::vector<std::string>& cut)
{
    for (wxWindow* child : window.GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShownOnScreen())
            continue;
        if (!dynamic_cast<wxStaticBox*>(child) && !area.Contains(child->GetScreenRect()))
            cut.push_back(FromWx(child->GetClassInfo()->GetClassName()) + " \"" + FromWx(child->GetLabel()) + "\" " +
                          FromWx(child->GetName()));
        if (!dynamic_cast<wxScrolledWindow*>(child) && !dynamic_cast<wxScrolledCanvas*>(child))
            CollectCut(*child, area, cut);
    }
}

std::vector<std::string> CutControls(wxWindow& window)
{
    std::vector<std::string> cut;
    CollectCut(window, wxRect(window.ClientToScreen({0, 0}), window.GetClientSize()), cut);
    return cut;
}

std::string FileName(const std::string& name)
{
    std::string file = name;
    for (char& character : file)
        if (!std::isalnum(static_cast<unsigned char>(character)))
            character = '-';
    return file;
}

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

/// Shows each page of a window in turn: every control and every tab lies whole within it, and it within the screen.
void CheckEveryPage(wxWindow& window, const std::string& name)
{
    window.Raise();
    std::vector<wxBookCtrlBase*> books;
    CollectBooks(window, books);
    const auto check = [&](const std::string& view) {
        Pump();
        EXPECT_THAT(CutControls(window), testing::IsEmpty()) << view;
        for (wxBookCtrlBase* book : books)
            EXPECT_THAT(HiddenTabs(*book), testing::IsEmpty()) << view;
        const wxRect screen(wxGetDisplaySize());
        EXPECT_TRUE(screen.Contains(window.GetScreenRect())) << view << " lies beyond the screen";
        SaveScreenshot("window-" + FileName(view));
    };
    check(name);
    for (wxBookCtrlBase* book : books)
        for (size_t page = 1; page < book->GetPageCount(); ++page)
        {
            book->SetSelection(page);
            check(name + " " + FromWx(book->GetPageText(page)));
        }
    window.Hide(); // out of the next one's pictures
    Pump();
}

TEST(AllWindows, ShowEveryPageWholeOnTheScreen)
{
    Studio studio({RegisterAllWindows});
    studio.NewImage("colour", 64, 48, ImageType::Color);
    studio.NewImage("grey", 64, 48);

    for (const WindowKindInfo& info : AllWindowKinds())
        if (studio.CanRun(info.command))
            CheckEveryPage(studio.Open(info.kind), info.name);
}

TEST(AllWindows, ShowEveryCatalogueToolWholeOnTheScreen)
{
    Studio studio({RegisterAllWindows});
    studio.NewImage("colour", 64, 48, ImageType::Color);
    studio.NewImage("grey", 64, 48);

    const std::pair<Command, bool> tools[] = {
        {Command::ComputeHistogram, false},    {Command::GrayStatistics, false}, {Command::ColorStatistics, false},
        {Command::HitAndMiss, false},          {Command::MakeMinMax, false},     {Command::CannyEdgeDetector, true},
        {Command::HarrisCornerDetector, true}, {Command::NewObjectTool, true},
    };
    for (const auto& [command, named] : tools)
    {
        const wxWindowList before = wxTopLevelWindows;
        if (named)
            studio.WillName();
        studio.Run(command);
        Pump();
        wxWindow* tool = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (window->IsShown() && !before.Find(window))
                tool = window;
        ASSERT_TRUE(tool) << static_cast<int>(command);
        CheckEveryPage(*tool, FromWx(tool->GetLabel()));
    }
}

/// Where the keyboard is: the window's name, and its label when it has one.
std::string Describe(const wxWindow* window)
{
    if (!window)
        return "nowhere";
    const std::string label = FromWx(window->GetLabel());
    return FromWx(window->GetName()) + (label.empty() ? "" : " \"" + label + "\"");
}

bool HasControlThatTakesTheFocus(const wxWindow& window)
{
    for (const wxWindow* child : window.GetChildren())
        if (child->CanAcceptFocusFromKeyboard() || HasControlThatTakesTheFocus(*child))
            return true;
    return false;
}

// The page itself holds the keyboard when the window opens or a page comes to the front: the first Tab goes to its
// first control, never past them to the window's buttons, where a Space would close the tool.
TEST(AllWindows, PutTheFirstTabOnAControlOfTheirPage)
{
    Studio studio({RegisterAllWindows});
    studio.NewImage("grey", 64, 48);

    for (const WindowKindInfo& info : AllWindowKinds())
    {
        if (!studio.CanRun(info.command))
            continue;
        auto* tool = dynamic_cast<ToolFrame*>(&studio.Open(info.kind));
        if (!tool)
            continue;
        std::vector<wxBookCtrlBase*> books;
        CollectBooks(*tool, books);
        wxBookCtrlBase& sheet = *books.front();
        for (size_t index = 0; index < sheet.GetPageCount(); ++index)
        {
            sheet.SetSelection(index);
            Pump();
            wxWindow* page = sheet.GetPage(index);
            if (wxWindow::FindFocus() != page || !HasControlThatTakesTheFocus(*page))
                continue;
            TypeThroughDisplay(*tool, "Tab");
            Pump();
            SaveScreenshot("first-tab-" + FileName(info.name + std::string(" ") + FromWx(sheet.GetPageText(index))));
            wxWindow* focus = wxWindow::FindFocus();
            EXPECT_TRUE(focus && page->IsDescendant(focus))
                << info.name << " " << FromWx(sheet.GetPageText(index)) << ": " << Describe(focus);
        }
        if (info.kind == WindowKind::ColorLookup)
            studio.WillAnswer(Answer::No); // keeps no table
        tool->Close();
        Pump();
    }
}

// Each window that the display destroys, as a window manager's kill does, is forgotten as a closed one is, and the
// studio goes on: the next window opens, and the studio ends at its command.
TEST(AllWindows, AreForgottenWhenTheDisplayDestroysThem)
{
    const ToleratedToolkitMessagesPelk gone(DestroyedWindowMessages());
    Studio studio({RegisterAllWindows});
    studio.NewImage("colour", 64, 48, ImageType::Color);
    studio.NewImage("grey", 64, 48);

    int destroyed = 0;
    for (const WindowKindInfo& info : AllWindowKinds())
    {
        if (!studio.CanRun(info.command))
            continue;
        auto* window = dynamic_cast<wxTopLevelWindow*>(&studio.Open(info.kind));
        if (!window || !window->IsShown())
            continue;
        DestroyAsTheWindowSystemMay(*window);
        EXPECT_TRUE(WaitUntil([&] { return theApp().Windows().Find(info.kind) == nullptr; })) << info.name;
        ++destroyed;
    }
    EXPECT_GT(destroyed, 20);
    EXPECT_THAT(studio.TakeMessageTexts(), testing::IsEmpty());
    studio.Run(Command::Exit);
    EXPECT_TRUE(studio.HasClosed());
}

} // namespace
} // namespace Veltrane::TalvekStudio

#include "platform/Workspace.h"
#include "platform/ChildFrame.h"
#include "platform/Command.h"
#include "platform/Menus.h"
#include "support/studio/Studio.h"

#include <wx/panel.h>
#include <wx/splitter.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;
using namespace testing;

struct PlainDocument : Document
{
    bool SaveModified() override { return mayClose; }

    bool mayClose = true;
};

struct PlainView : wxPanel, View
{
    PlainView(wxWindow* parent, PlainDocument& document) : wxPanel(parent), View(this, document) {}
};

class Workspaces : public Test
{
protected:
    /// A frame whose inside has one colour.
    CChildFrame& OpenFrame(const wxColour& colour, TemplateKind kind = TemplateKind::Kernel)
    {
        Documents().AddDocTemplate<PlainDocument, PlainView>(kind);
        CChildFrame::SetNextSize({400, 300});
        Document& document = *Documents().OpenNewDocument(kind);
        document.SetTitle(FromWx(colour.GetAsString()));
        document.GetFirstView()->Window().SetBackgroundColour(colour);
        return document.GetFirstView()->GetFrame();
    }

    static DocumentManager& Documents() { return theApp().Documents(); }
    Workspace& Space() const { return Find<Workspace>(m_studio.Frame()); }

    wxColour ColourAt(int x, int y) const
    {
        const wxImage image = Screenshot(Space());
        return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    }

    void MovePointer(wxPoint point) { m_pointer.MouseMove(Space().ClientToScreen(point)); }

    Studio m_studio;
    wxUIActionSimulator m_pointer;
};

TEST_F(Workspaces, ARealClickRaisesAFrameAndARealDragMovesIt)
{
    CChildFrame& red = OpenFrame(*wxRED);
    OpenFrame(*wxBLUE);
    EXPECT_EQ(ColourAt(200, 200), *wxBLUE);

    MovePointer({15, 100});
    m_pointer.MouseClick();
    ASSERT_TRUE(WaitUntil([&] { return Space().GetActiveFrame() == &red; }));
    EXPECT_EQ(ColourAt(200, 200), *wxRED);
    EXPECT_EQ(m_studio.Frame().GetTitle(), "Ambrix Dava - red");

    MovePointer({100, 12});
    m_pointer.MouseDown();
    ASSERT_TRUE(WaitUntil([&] { return red.HasCapture(); }));
    MovePointer({400, 112});
    EXPECT_TRUE(WaitUntil([&] { return red.GetPosition() == wxPoint(300, 100); })) << red.GetPosition().x;
    m_pointer.MouseUp();
    ASSERT_TRUE(WaitUntil([&] { return !red.HasCapture(); }));
    EXPECT_EQ(ColourAt(200, 200), *wxBLUE);
    EXPECT_EQ(ColourAt(350, 200), *wxRED);
    SaveScreenshot("shell-workspace");
}

TEST_F(Workspaces, ASplitterUnderAFrameDrawsNothingOverItAsTheMouseComesNearItsSash)
{
    m_studio.Run(Command::ScriptWindowCpp);
    const auto& splitter = Find<wxSplitterWindow>(Space());
    const wxPoint sash = Space().ScreenToClient(splitter.GetScreenPosition()) +
                         wxPoint(0, splitter.GetSashPosition() + splitter.GetSashSize() / 2);
    // A frame over the left half of the sash; the mouse comes to its right half, which shows.
    CChildFrame& cover = OpenFrame(*wxBLUE);
    cover.MoveFrame({sash - wxPoint(200, 150), wxSize(400, 300)});
    Pump();
    ASSERT_EQ(ColourAt(sash.x + 100, sash.y), *wxBLUE);
    for (const int across : {300, 320, 340})
    {
        MovePointer({sash.x + across, sash.y});
        Pump();
    }
    for (const int x : {sash.x + 20, sash.x + 100, sash.x + 190})
        EXPECT_EQ(ColourAt(x, sash.y), *wxBLUE) << x;
}

TEST_F(Workspaces, AFrameIsSizedMaximizedRestoredAndKeptWithinReach)
{
    CChildFrame& frame = OpenFrame(*wxRED);
    Drag(frame, {398, 298}, {448, 318});
    EXPECT_EQ(frame.GetRect(), wxRect(0, 0, 450, 320));
    Drag(frame, {1, 150}, {1000, 150});
    EXPECT_EQ(frame.GetRect().GetRight(), 449);
    Drag(frame, {30, 12}, {5000, -500});
    EXPECT_TRUE(Space().GetClientRect().Contains(frame.GetPosition() + wxPoint(30, 12)));

    frame.SetRestoreHandler([&] { frame.FitToView({200, 100}); });
    SendMouse(frame, wxEVT_LEFT_DCLICK, {30, 12});
    EXPECT_EQ(frame.GetRect(), Space().GetClientRect());
    frame.FitToView({50, 50});
    EXPECT_EQ(frame.GetRect(), Space().GetClientRect());

    ClickAt(frame, frame.ButtonRect(FramePanel::Button::Maximize).GetPosition());
    EXPECT_EQ(frame.GetActiveView()->Window().GetSize(), wxSize(200, 100));
    EXPECT_EQ(frame.GetPosition().x, 0) << "it would have crossed the right edge";
}

TEST_F(Workspaces, TileFillsTheWorkspaceAndCascadeShowsEveryCaption)
{
    const std::vector<CChildFrame*> frames = {&OpenFrame(*wxRED), &OpenFrame(*wxGREEN), &OpenFrame(*wxBLUE)};
    frames[1]->Maximize();

    m_studio.ChooseMenu("Window", "Tile");
    int area = 0;
    for (size_t index = 0; index < frames.size(); ++index)
    {
        const wxRect rectangle = frames[index]->GetRect();
        area += rectangle.width * rectangle.height;
        EXPECT_FALSE(rectangle.Intersects(frames[(index + 1) % frames.size()]->GetRect()));
    }
    EXPECT_EQ(area, Space().GetClientSize().x * Space().GetClientSize().y);

    m_studio.Run(Command::Cascade);
    for (size_t index = 1; index < frames.size(); ++index)
        EXPECT_GE(frames[index]->GetPosition().y - frames[index - 1]->GetPosition().y, frames[0]->CaptionRect().height);
}

TEST_F(Workspaces, CommandsGoToTheFirstLinkThatHandlesThem)
{
    CChildFrame& frame = OpenFrame(*wxRED);
    std::string handler;
    const std::pair<CommandTarget*, std::string> links[] = {{&theApp(), "application"},
                                                            {&frame, "frame"},
                                                            {&frame.GetDocument(), "document"},
                                                            {frame.GetActiveView(), "view"}};
    for (const auto& link : links)
    {
        link.first->Handle(Command::Print, [&] { handler = link.second; });
        PressKey(frame.GetActiveView()->Window(), 'P', wxMOD_CONTROL);
        EXPECT_EQ(handler, link.second);
    }

    frame.GetActiveView()->Refuse(Command::Print);
    frame.GetDocument().Handle(
        Command::ViewData, [&] { handler = "menu"; }, [] { return CommandState{.checked = true}; });
    m_studio.WillPick("More > View Data");
    ShowContextMenu(frame, {Command::Print, Command::Reset3D, {"More", {Command::ViewData}}}, wxDefaultPosition);
    EXPECT_THAT(m_studio.LastMenu(), ElementsAre("(Print)", "(Reset)", "More > View Data *"));
    Pump(); // the entry runs once its menu has closed
    EXPECT_EQ(handler, "menu");
}

TEST_F(Workspaces, ClosingAsksTheDocumentAndLeavesNoPointerToIt)
{
    CChildFrame& first = OpenFrame(*wxRED);
    CChildFrame& second = OpenFrame(*wxBLUE);
    auto& document = static_cast<PlainDocument&>(second.GetDocument());
    Documents().AddDocTemplate<PlainDocument, PlainView>(TemplateKind::Render3D);
    Documents().OpenView(document, TemplateKind::Render3D)->CloseFrame();
    const wxWeakRef<wxWindow> extra = Documents().OpenView(document, TemplateKind::Render3D);
    theApp().NotifyImageChanged(&document);
    const wxPoint closeButton = second.ButtonRect(FramePanel::Button::Close).GetPosition();

    document.mayClose = false;
    ClickAt(second, closeButton);
    m_studio.Run(Command::Exit);
    ASSERT_TRUE(Documents().IsOpen(&document));
    EXPECT_FALSE(m_studio.HasClosed() || theApp().State().closing);

    document.mayClose = true;
    ClickAt(second, closeButton);
    EXPECT_FALSE(extra);
    EXPECT_EQ(Documents().LastChanged(), nullptr);
    EXPECT_EQ(Documents().GetActiveView(TemplateKind::Render3D), nullptr);
    EXPECT_EQ(Documents().GetActiveView(TemplateKind::Kernel), first.GetActiveView());
    EXPECT_EQ(Space().GetActiveFrame(), &first);
}

} // namespace
} // namespace Veltrane::TalvekStudio

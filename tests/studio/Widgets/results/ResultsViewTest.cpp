#include "Widgets/results/ResultsView.h"
#include "Widgets/results/OptionDialogs.h"
#include "documents/drawing/ResourceManager.h"
#include "documents/drawing/WxDeviceContext.h"
#include "framework/VeraZizoviException.h"
#include "support/studio/Studio.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{
namespace
{

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using Rows = std::vector<int>;

/// Row n is "0", n, 10 n.
struct Table : IValueListProvider, Broadcaster
{
    std::string GetTitle() override { return ToString(count) + " objects"; }
    bool IsCommandEnabled(const std::string& command) override { return command != disabled; }
    StringList GetColumnNames() override { return {"Layer", "Index", "Area"}; }
    int GetRowCount() override { return count; }
    ValueRows GetRows(int first, int last) override
    {
        Fail("rows");
        ValueRows rows;
        for (int row = first; row <= last; ++row, ++rowsRead)
            rows.push_back({"0", ToString(row), ToString(10 * (sortedBy.empty() ? row : count - row))});
        return rows;
    }
    void SortBy(const std::string& column) override
    {
        Fail("sort");
        sortedBy = column;
        Notify(EventCode::StateChanged);
    }
    bool HasDetailList() override { return complete; }
    StringList GetDetailColumnNames() override { return {"", "Area"}; }
    ValueRows GetDetailRows() override { return Fail("summary"), ValueRows{{"Min", "0"}, {"Max", "990"}}; }
    void SetSelection(const Rows& rows) override { reports.push_back(selection = rows); }
    const Rows& GetSelection() override { return selection; }
    const ColumnChoices* GetColumnChoices() override { return complete ? &columns : nullptr; }
    const DrawingOptionDesc* GetDrawingOptions() override { return complete ? &drawings : nullptr; }
    void SetVisibleColumns(const StringList& names) override { chosen = names; }
    void SetCheckedDrawingOptions(const StringList& names) override { chosen = names; }

    void Fail(const std::string& step) const
    {
        if (step == failing)
            throw VeraZizoviException("No " + step);
    }

    int count = 100000;
    int rowsRead = 0;
    bool complete = true;
    std::string disabled, failing, sortedBy;
    Rows selection;
    std::vector<Rows> reports;
    ColumnChoices columns;
    DrawingOptionDesc drawings;
    StringList chosen;
};

class Results : public testing::Test, public RequestHandler
{
protected:
    ResultsView& Open()
    {
        view = new ResultsView;
        view->Bind(table, table);
        view->SetDelegate(this);
        view->Show();
        Pump();
        list = &Find<wxListView>(*view, "Results");
        summary = &Find<wxListView>(*view, "Summary");
        return *view;
    }

    int HandleRequest(RequestKind kind, const std::string& name, const std::string&) override
    {
        EXPECT_EQ(kind, RequestKind::CloseWindow);
        closed.push_back(name);
        return view->Destroy();
    }

    bool Shows(long row, const char* area)
    {
        return WaitUntil([&] { return list->GetItemText(row, 2) == area; });
    }

    static void SendColumnEvent(wxListView& target, wxEventType type, int column)
    {
        wxListEvent event(type, target.GetId());
        event.m_col = column;
        target.HandleWindowEvent(event);
        Pump();
    }

    Table table;
    Studio studio;
    ResultsView* view = nullptr;
    wxListView* list = nullptr;
    wxListView* summary = nullptr;
    StringList closed;
};

TEST_F(Results, ReadsOnlyTheRowsInSightAndFollowsTheTool)
{
    table.selection = {70000};
    EXPECT_EQ(Open().GetTitle(), "100000 objects");
    EXPECT_TRUE(Shows(70000, "700000"));
    EXPECT_EQ(summary->GetItemText(1, 1), "990");
    SaveScreenshot("results");

    SendColumnEvent(*list, wxEVT_LIST_COL_CLICK, 2);
    EXPECT_EQ(table.sortedBy, "Area");
    EXPECT_TRUE(Shows(70000, "300000"));
    EXPECT_LT(table.rowsRead, 1000);

    table.disabled = "Sort";
    SendColumnEvent(*list, wxEVT_LIST_COL_CLICK, 0);
    EXPECT_EQ(table.sortedBy, "Area");

    table.selection = {90001, 90000};
    table.Notify(EventCode::StateChanged);
    EXPECT_EQ(list->GetSelectedItemCount(), 2);
    EXPECT_EQ(list->GetFirstSelected(), 90000);

    table.count = 3;
    table.Notify(EventCode::ImageChanged);
    EXPECT_EQ(list->GetItemCount(), 100000);
    table.Notify(EventCode::StateUpdated);
    EXPECT_TRUE(Shows(0, "30"));
    EXPECT_EQ(view->GetTitle(), "3 objects");
    EXPECT_THAT(table.reports, IsEmpty());
}

TEST_F(Results, ReportsEachChangeOfTheSelectionOnce)
{
    Open();
    const auto click = [&](long row, int modifiers = wxMOD_NONE) {
        wxRect area;
        list->GetItemRect(row, area);
        wxWindow& rows = *list->GetTargetWindow();
        ClickAt(rows, rows.ScreenToClient(list->ClientToScreen(area.GetPosition() + wxPoint(9, 9))), modifiers);
    };
    click(2);
    click(4, wxMOD_SHIFT);
    click(3, wxMOD_CONTROL);
    click(6);
    click(6, wxMOD_CONTROL);
    EXPECT_THAT(std::exchange(table.reports, {}), ElementsAre(Rows{2}, Rows{2, 3, 4}, Rows{2, 4}, Rows{6}, Rows{}));

    PressKey(*list, WXK_SHIFT, wxMOD_CONTROL | wxMOD_SHIFT);
    for (long row : {1, 5})
    {
        list->Select(row);
        Pump();
    }
    EXPECT_THAT(table.reports, IsEmpty());
    SendMouse(*list, wxEVT_LEAVE_WINDOW, {});
    EXPECT_THAT(table.reports, ElementsAre(Rows{1, 5}));
}

TEST_F(Results, TheSummaryStaysUnderItsColumns)
{
    Open();
    summary->SetColumnWidth(0, 301);
    SendColumnEvent(*summary, wxEVT_LIST_COL_END_DRAG, 0);
    EXPECT_EQ(list->GetColumnWidth(0), 150);
    EXPECT_EQ(list->GetColumnWidth(1), 151);

    list->SetColumnWidth(2, 400);
    SendColumnEvent(*list, wxEVT_LIST_COL_END_DRAG, 2);
    table.Notify(EventCode::StateChanged);
    Pump();
    EXPECT_EQ(summary->GetColumnWidth(1), 400);

    // The header moves with the rows, also where code scrolls them.
    const auto header = [this] { return Screenshot(*summary).GetSubImage({0, 0, summary->GetClientSize().x, 10}); };
    const wxImage before = header();
    wxScrollWinEvent scroll(wxEVT_SCROLLWIN_THUMBTRACK, 5, wxHORIZONTAL);
    list->HandleWindowEvent(scroll);
    Pump();
    EXPECT_EQ(summary->GetViewStart().x, 5);
    const auto moved = [&](const wxImage& now) {
        return !std::equal(now.GetData(), now.GetData() + 3 * now.GetWidth() * now.GetHeight(), before.GetData());
    };
    EXPECT_TRUE(WaitUntil([&] { return moved(header()); }, 2000));
}

TEST_F(Results, OptionDialogsPassOnWhatIsCheckedAtOK)
{
    table.columns["Width"].Checked = true;
    table.columns["Area"] = {};
    table.columns["Secret"].Available = false;
    table.drawings.CheckOptions = {{"Objects", {true}}, {"Diagonals", {}}};
    table.drawings.CheckOrder = {"Objects", "Missing", "Diagonals"};
    Open();

    const auto checkFirst = [&](const char* button, const char* title, const StringList& items) {
        studio.WillRunDialog([&](wxDialog& dialog) {
            EXPECT_EQ(dialog.GetTitle(), title);
            EXPECT_EQ(ItemsOf(dialog, {}), items);
            Find<wxCheckListBox>(dialog).Check(0);
            Click(dialog, "OK");
        });
        Click(*view, button);
        EXPECT_EQ(table.chosen, items);
    };
    checkFirst("Columns", "100000 objects - Columns", {"Area", "Width"});
    checkFirst("Drawing", "100000 objects - Drawing Options", {"Diagonals", "Objects"});

    table.drawings.ColourOptions = {{"Box", {0, 1, MarkerKind::Line}},
                                    {"Centre", {6, 2, MarkerKind::Plus}},
                                    {"Weighted centre (*)", {9, 3, MarkerKind::Cross}}};
    table.drawings.Notes = {"(*) See \"Advanced\" tab"};
    studio.WillRunDialog([&](wxDialog& dialog) {
        const wxImage line = Screenshot(Find<ColorSchemeViewer>(dialog));
        const int y = line.GetHeight() / 2 - 1;
        EXPECT_EQ(wxColour(line.GetRed(9, y), line.GetGreen(9, y), line.GetBlue(9, y)),
                  ToWxPen(*ResourceManager::GetPen(1)).GetColour());
        Click(dialog, "Centre");
        SaveScreenshot("drawing-options");
        Click(dialog, "OK");
    });
    Click(*view, "Drawing");
    studio.WillCancelDialog();
    Click(*view, "Columns");
    EXPECT_THAT(table.chosen, ElementsAre("Objects", "Centre"));

    table.disabled = "Columns";
    Pump();
    EXPECT_FALSE(IsEnabled(*view, "Columns"));
}

TEST_F(Results, APlusSampleStandsAtTheCentreOfItsArea)
{
    wxDialog window(nullptr, wxID_ANY, "Sample");
    auto* sample = new ColorSchemeViewer(&window, 2, MarkerKind::Plus);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(sample);
    window.SetSizerAndFit(column);
    window.Show();
    ASSERT_EQ(sample->GetClientSize(), wxSize(30, 20));
    const wxColour pen = ToWxPen(*ResourceManager::GetPen(2)).GetColour();
    ASSERT_TRUE(WaitUntil([&] {
        const wxImage shot = Screenshot(*sample);
        return wxColour(shot.GetRed(14, 9), shot.GetGreen(14, 9), shot.GetBlue(14, 9)) == pen;
    }));

    // Arms of five pixels around (14, 9), on a 30 x 20 area.
    const wxImage shot = Screenshot(*sample);
    const auto isPen = [&](int x, int y) {
        return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)) == pen;
    };
    for (const wxPoint point : {wxPoint(9, 9), wxPoint(18, 9), wxPoint(14, 4), wxPoint(14, 13)})
        EXPECT_TRUE(isPen(point.x, point.y)) << point.x << ", " << point.y;
    for (const wxPoint point : {wxPoint(13, 8), wxPoint(15, 10), wxPoint(8, 9), wxPoint(14, 15)})
        EXPECT_FALSE(isPen(point.x, point.y)) << point.x << ", " << point.y;
}

TEST_F(Results, EachFailureOfTheToolIsOneWarning)
{
    Open();
    for (const char* step : {"summary", "rows", "sort"})
    {
        table.failing = step;
        SendColumnEvent(*list, wxEVT_LIST_COL_CLICK, 2);
        for (int paint = 0; paint < 2; ++paint)
        {
            list->Refresh();
            Screenshot(*list);
        }
        EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(std::string("Unable to update results!\n\nNo ") + step));
    }
}

TEST_F(Results, APlainListHasNoExtrasAndLetsGoWhenClosed)
{
    table.complete = false;
    const wxWeakRef<wxWindow> window = &Open();
    EXPECT_FALSE(summary->IsShown() || Find(*view, "Columns").IsShown() || Find(*view, "Drawing").IsShown());

    view->Close();
    table.failing = "rows";
    table.Notify(EventCode::StateChanged);
    Pump();
    EXPECT_THAT(closed, ElementsAre("Results"));
    EXPECT_FALSE(window);
}

} // namespace
} // namespace Veltrane::AbxVeraZizovi::Widgets

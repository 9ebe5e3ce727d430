// Times the results view of the blob tool over 100,000 objects: opening it, scrolling to the end and sorting by a
// feature, each until the list has painted. It needs a display: tests/support/with-display.sh
// build/benchmarks/results_speed

#include "Widgets/handlers/BlobHandler.h"
#include "Widgets/results/ResultsView.h"
#include "documents/lists/ImageListManager.h"
#include "support/studio/Studio.h"

#include <wx/listctrl.h>

#include <chrono>
#include <cstdio>

namespace Veltrane::Testing
{
namespace
{

using namespace AbxVeraZizovi;
using Clock = std::chrono::steady_clock;

constexpr int kColumns = 500, kRows = 200; // one object of a few pixels in every cell of 2 x 3

/// Counts the paints of a window.
struct PaintCounter
{
    explicit PaintCounter(wxWindow& window)
    {
        window.Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
    }
    int paints = 0;
};

/// The rows of a list paint apart from its header, in a child window of their own.
wxWindow& RowsWindow(wxListView& list)
{
    for (wxWindow* child : list.GetChildren())
        if (wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow")
            return *child;
    return list;
}

/// Milliseconds from the start of a step until the window has painted after it.
template <class Step>
double TimeUntilPainted(wxWindow& window, PaintCounter& counter, Step&& step)
{
    const int before = counter.paints;
    const auto start = Clock::now();
    step();
    window.Refresh();
    EXPECT_TRUE(WaitUntil([&] { return counter.paints > before; }));
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(ResultsSpeed, OneHundredThousandObjectsOpenScrollAndSortWithoutAWait)
{
    Studio studio;
    ImageListManager::CreateImage({"Dots", ImageType::BW8, 2 * kColumns, 3 * kRows});
    auto& dots = dynamic_cast<Ambrix::EROIBW8&>(*ImageListManager::FindImage("Dots"));
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            for (int dy = 0; dy <= (column + row) % 2; ++dy) // areas of 1 and 2, so that sorting moves rows
                dots.SetPixel(Ambrix::EBW8(255), 2 * column, 3 * row + dy);

    ECodedImage2Handler tool("codedImage1");
    tool.SetProperty({"SourceImage", "Encoder"}, "Dots");
    tool.GetSubHandler("SegmentationMethod")->SetProperty("AbsoluteThreshold", 128);
    tool.ExecuteOperation({"Encode", "Encoder"});
    ASSERT_EQ(tool.GetRowCount(), kColumns * kRows);
    tool.SetVisibleColumns({"Area", "GravityCenterX"});

    auto* view = new Widgets::ResultsView;
    auto& list = Find<wxListView>(*view, "Results");
    wxWindow& rows = RowsWindow(list);
    PaintCounter counter(rows);
    const double open = TimeUntilPainted(rows, counter, [&] {
        view->Bind(tool, tool);
        view->Show();
    });
    EXPECT_EQ(view->GetTitle(), "100000 objects - codedImage1");

    const double scroll = TimeUntilPainted(rows, counter, [&] { list.EnsureVisible(list.GetItemCount() - 1); });
    EXPECT_EQ(list.GetItemText(list.GetItemCount() - 1, 1), "99999");

    const double sort = TimeUntilPainted(rows, counter, [&] {
        wxListEvent click(wxEVT_LIST_COL_CLICK, list.GetId());
        click.m_col = 3; // Area
        list.HandleWindowEvent(click);
    });
    list.EnsureVisible(0);
    EXPECT_TRUE(WaitUntil([&] { return list.GetItemText(0, 3) == "1"; }));
    list.EnsureVisible(list.GetItemCount() - 1);
    EXPECT_TRUE(WaitUntil([&] { return list.GetItemText(list.GetItemCount() - 1, 3) == "2"; }));

    std::printf("100000 objects: open %.1f ms, scroll to the end %.1f ms, sort by area %.1f ms\n", open, scroll, sort);
    // A tenth of a second passes for immediate; a user waits from about a quarter on.
    EXPECT_LT(open, 250);
    EXPECT_LT(scroll, 100);
    EXPECT_LT(sort, 250);
    view->Destroy();
    Pump();
    ImageListManager::Release();
}

} // namespace
} // namespace Veltrane::Testing

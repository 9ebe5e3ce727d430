#include "DocumentFixture.h"

#include "documents/PkvVectorDoc.h"
#include "documents/TypeCodes.h"
#include "documents/lists/VectorListManager.h"
#include "documents/vector/CVectorGridList.h"
#include "platform/ChildFrame.h"

namespace Veltrane::Testing
{
namespace
{

using AbxVeraZizovi::EventCode;
using AbxVeraZizovi::VectorListManager;

struct Vector : DocumentTest
{
    PkvVectorDoc& NewVector(VectorTypeFlag type)
    {
        studio.WillName();
        return dynamic_cast<PkvVectorDoc&>(*theApp().NewVectorOfType(type));
    }

    static CVectorGridList& Grid(const Document& document)
    {
        return Find<CVectorGridList>(document.GetFirstView()->Window());
    }

    /// "Title=cell" for each column of the grid of a new vector with this one element.
    template <class Class, class Element>
    std::string Listed(VectorTypeFlag type, const Element& element)
    {
        PkvVectorDoc& document = NewVector(type);
        document.GetVector<Class>()->AddElement(element);
        document.UpdateTitle();
        const CVectorGridList& grid = Grid(document);
        wxString row;
        for (int column = 1; column <= grid.GetValueColumnCount(); ++column)
        {
            wxListItem header;
            header.SetMask(wxLIST_MASK_TEXT);
            grid.GetColumn(column, header);
            row << header.GetText() << '=' << grid.GetItemText(0, column) << ' ';
        }
        return row.Trim().ToStdString();
    }
};

TEST_F(Vector, AHistogramShowsItsCurveAndItsRows)
{
    PkvVectorDoc& document = NewVector(VectorType_Histogram);
    EXPECT_EQ(document.GetTitle(), "EBWHistogramVector1 (0 elements)");
    for (uint32_t level = 0; level < 256; ++level)
        document.GetVector<EBWHistogramVector>()->AddElement(level);
    document.GetVectorHandler()->Notify(EventCode::StateChanged);
    EXPECT_EQ(document.GetTitle(), "EBWHistogramVector1 (256 elements)");
    EXPECT_EQ(Grid(document).GetItemCount(), 256);

    // The counts rise evenly, so the curve is the graph's diagonal.
    const wxImage shown = Screenshot(document.GetFirstView()->Window());
    const int width = Grid(document).GetPosition().x - 5, x = width / 4;
    int y = 0;
    while (y < shown.GetHeight() && !(shown.GetRed(x, y) == 255 && shown.GetGreen(x, y) < 128))
        ++y;
    EXPECT_NEAR(y, shown.GetHeight() * 3 / 4.0, 3);
    SaveScreenshot("vector-histogram");

    studio.WillAnswer(Answer::No);
    ASSERT_FALSE(theApp().Documents().RequestClose(document));
    studio.WillAnswer(Answer::Yes);
    EXPECT_TRUE(theApp().Documents().RequestClose(document));
    EXPECT_FALSE(VectorListManager::Contains("EBWHistogramVector1"));
    EXPECT_EQ(NewVector(VectorType_Histogram).GetName(), "EBWHistogramVector2");
}

TEST_F(Vector, EachTypeHasItsColumns)
{
    EXPECT_EQ(Listed<EBW8Vector>(VectorType_BW8, EBW8(200)), "Value=200");
    EXPECT_EQ(Listed<EBW16Vector>(VectorType_BW16, EBW16(60000)), "Value=60000");
    EXPECT_EQ(Listed<EBW32Vector>(VectorType_BW32, EBW32(4000000000)), "Value=4000000000");
    EXPECT_EQ(Listed<EC24Vector>(VectorType_C24, EC24(1, 2, 3)), "Red=1 Green=2 Blue=3");
    EXPECT_EQ(Listed<EPathVector>(VectorType_Path, EPath{-1, 2}), "X=-1 Y=2");
    EXPECT_EQ(Listed<EBW8PathVector>(VectorType_BW8Path, EBW8Path{1, 2, 3}), "X=1 Y=2 Gray Value=3");
    EXPECT_EQ(Listed<EC24PathVector>(VectorType_C24Path, EC24Path{1, 2, {3, 4, 5}}), "X=1 Y=2 Red=3 Green=4 Blue=5");
    EXPECT_EQ(Listed<EPeakVector>(VectorType_Peaks, EPeak{1, 2, 12.345f, -3, -4}),
              "Start=1 Length=2 Amplitude=-3 Area=-4 Center=12.35");
    SaveScreenshot("vectors");

    EXPECT_FALSE(studio.CanRun(Command::ViewGraph));
    studio.Run(Command::ViewData);
    EXPECT_TRUE(Grid(*VectorDocuments().back()).IsShown());

    using AbxVeraZizovi::VectorType;
    EXPECT_EQ(VectorTypeMaskFromIndexMask({VectorType::BW8, VectorType::BW8Path, VectorType::BW16Path}), 66u);
}

TEST_F(Vector, HidingTheGraphOrTheDataLeavesTheOtherWhereItIs)
{
    PkvVectorDoc& document = NewVector(VectorType_BW8);
    CChildFrame& frame = document.GetFirstView()->GetFrame();
    const wxRect whole(100, 50, 500, 300);
    frame.MoveFrame(whole);

    studio.WillPick("View Graph");
    RightClickAt(document.GetFirstView()->Window(), {10, 10});
    EXPECT_EQ(frame.GetRect().GetRight(), whole.GetRight());
    EXPECT_EQ(frame.GetViewSize().x, Grid(document).GetNominalWidth() + 10);
    frame.MoveFrame({frame.GetPosition() + wxPoint(20, 30), frame.GetSize()});
    studio.Run(Command::ViewGraph);
    EXPECT_EQ(frame.GetRect(), wxRect(120, 80, 500, 300));

    studio.Run(Command::ViewData);
    studio.Run(Command::ViewGraph);
    EXPECT_FALSE(Grid(document).IsShown());
    EXPECT_EQ(frame.GetRect(), wxRect(120, 80, 490 - Grid(document).GetNominalWidth(), 300));
    studio.Run(Command::ViewData);
    EXPECT_EQ(frame.GetRect(), wxRect(120, 80, 500, 300));
}

} // namespace
} // namespace Veltrane::Testing

#include "matrixcode/EMatrixCode.h"

#include "core/drawing/EDrawAdapter.h"
#include "core/engine/Checks.h"
#include "matrixcode/internal/decoder/ModuleGrid.h"
#include "matrixcode/internal/geometry/Quad.h"

namespace Veltrane::Ambrix
{
namespace
{

using namespace ZarnMatrixCode;

/// A bold cross is a plain one and four more beside it.
constexpr DevicePoint kBoldCrossOffsets[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int kCrossArm = 4;

/// Draws in grid coordinates, in which the centre of the first module is (0, 0).
class GridPainter
{
public:
    GridPainter(EDrawAdapter* adapter, const MatrixCodeSymbolImage& symbol, const ViewTransform& view)
        : m_adapter(CheckNotNull(adapter)), m_view(view), m_origin(ToPoint({symbol.roiOrgX, symbol.roiOrgY})),
          m_columns(symbol.columns), m_rows(symbol.rows)
    {
        for (int k = 0; k < kNumSides; ++k)
            m_corners[k] = {symbol.corners[k].X, symbol.corners[k].Y};
        if (m_corners.SideLength(1) > m_corners.SideLength(0))
            std::swap(m_columns, m_rows);
    }

    /// The larger count runs along the longer side.
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }

    void DrawCornerCrosses()
    {
        const DevicePoint first = OnDisplay(m_corners[0]);
        DrawCross(first);
        for (const DevicePoint offset : kBoldCrossOffsets)
            DrawCross({first.x + offset.x, first.y + offset.y});
        for (int k = 1; k < kNumSides; ++k)
            DrawCross(OnDisplay(m_corners[k]));
    }

    void DrawPath(std::initializer_list<Point> path)
    {
        for (auto point = path.begin(); point + 1 != path.end(); ++point)
        {
            const DevicePoint from = GridOnDisplay(point[0]), to = GridOnDisplay(point[1]);
            m_adapter.DrawLine(from.x, from.y, to.x, to.y);
        }
    }

    void DrawFrame(Point first, Point last) { DrawPath({first, {last.x, first.y}, last, {first.x, last.y}, first}); }

    void DrawDotBetween(Point first, Point last)
    {
        const DevicePoint from = GridOnDisplay(first), to = GridOnDisplay(last);
        const int x = (from.x + to.x) >> 1, y = (from.y + to.y) >> 1;
        m_adapter.DrawLine(x, y, x + 1, y);
    }

private:
    DevicePoint OnDisplay(Point inRoi) const
    {
        // Under an absurd zoom there must still be room to add two of them.
        constexpr int kLimit = 1 << 29;
        const Point point = m_origin + inRoi;
        return {std::clamp(FloorToInt(m_view.X(point.x)), -kLimit, kLimit),
                std::clamp(FloorToInt(m_view.Y(point.y)), -kLimit, kLimit)};
    }

    DevicePoint GridOnDisplay(Point inGrid) const
    {
        return OnDisplay(m_corners.At(inGrid.x / float(m_columns - 1), inGrid.y / float(m_rows - 1)));
    }

    void DrawCross(DevicePoint at)
    {
        m_adapter.DrawLine(at.x - kCrossArm, at.y, at.x + kCrossArm + 1, at.y);
        m_adapter.DrawLine(at.x, at.y - kCrossArm, at.x, at.y + kCrossArm + 1);
    }

    EDrawAdapter& m_adapter;
    ViewTransform m_view;
    Point m_origin;
    Quad m_corners;
    int m_columns;
    int m_rows;
};

} // namespace

EPoint EMatrixCode::GetCorner(int index) const
{
    CheckRange(index, 0, kNumSides - 1, EError_Parameter1OutOfRange);
    return m_symbolImage.corners[index];
}

void EMatrixCode::Draw(EDrawAdapter* adapter, float zoomX, float zoomY, float panX, float panY) const
{
    if (!m_found)
        return;
    GridPainter painter(adapter, m_symbolImage, {zoomX, zoomY, panX, panY});
    painter.DrawCornerCrosses();

    const float left = -0.5f, top = -0.5f;
    const float right = left + float(painter.Columns()), bottom = top + float(painter.Rows());
    painter.DrawFrame({left, top}, {right, bottom});

    // The inner edges of the solid bars and of the two clock tracks, then the modules of those tracks.
    painter.DrawPath({{left, top}, {left + 1, top}, {left + 1, bottom - 1}, {right, bottom - 1}});
    painter.DrawPath({{left + 1, top + 1}, {right, top + 1}});
    painter.DrawPath({{right - 1, top}, {right - 1, bottom - 1}});
    for (int column = 2; left + float(column) < right - 1; ++column)
        painter.DrawPath({{left + float(column), top}, {left + float(column), top + 1}});
    for (int row = 2; top + float(row) < bottom - 1; ++row)
        painter.DrawPath({{right - 1, top + float(row)}, {right, top + float(row)}});
}

void EMatrixCode::DrawCorrectedModules(EDrawAdapter* adapter, float zoomX, float zoomY, float panX, float panY) const
{
    if (!m_found)
        return;
    GridPainter painter(adapter, m_symbolImage, {zoomX, zoomY, panX, panY});
    for (int index = 0; index < std::ssize(m_symbolImage.modules); ++index)
    {
        const auto module = static_cast<Module>(m_symbolImage.modules[index]);
        if (!IsCorrected(module))
            continue;

        const Point centre = ToPoint({index % painter.Columns(), index / painter.Columns()});
        const Point first = centre - Point{0.5f, 0.5f}, last = centre + Point{0.5f, 0.5f};
        painter.DrawFrame(first, last);
        if (IsInk(module))
        {
            painter.DrawPath({first, last});
            painter.DrawPath({{last.x, first.y}, {first.x, last.y}});
        }
        else
        {
            painter.DrawDotBetween(first, last);
        }
    }
}

} // namespace Veltrane::Ambrix

#include "operations/measures/ProjectionViewTool.h"

#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

/// Where the curves go, in image pixels: along the bottom edge of the source for a row, with the values rising, or
/// along its left edge for a column, with them going right.
struct CurveFrame
{
    const ViewGeometry& view;
    wxRect2DDouble source;
    bool row;

    /// The distance from the axis of an 8-bit value, which reaches across the source at 256.
    double LevelOffset(double level) const { return level * (row ? source.m_height : source.m_width) / 256; }

    wxPoint At(int index, double offset) const
    {
        const double along = index + 0.5;
        return view.ToClient(row ? wxRealPoint(source.m_x + along, source.GetBottom() - offset)
                                 : wxRealPoint(source.m_x + offset, source.m_y + along));
    }

    void DrawCurve(ViewCanvas& canvas, Pen pen, int count, const std::function<double(int)>& offset) const
    {
        canvas.SelectPen(pen);
        for (int index = 1; index < count; ++index)
            canvas.DrawLine(At(index - 1, offset(index - 1)), At(index, offset(index)));
    }

    void DrawAxis(ViewCanvas& canvas) const
    {
        canvas.SelectPen(ViewPens::kRed);
        const wxPoint corner = view.ToClient({source.m_x, source.GetBottom()});
        const wxPoint far =
            row ? view.ToClient({source.GetRight(), source.GetBottom()}) : view.ToClient({source.m_x, source.m_y});
        canvas.DrawLine(corner, far);
    }
};

} // namespace

void ProjectionViewTool::Draw(Overlay, ViewCanvas& canvas)
{
    auto* dialog = theApp().Windows().Find<PkvEImgProjectionDlg>(WindowKind::Projection);
    PkvVectorDoc* vector = dialog && dialog->ShownSource() == &GetDocument() ? dialog->ResultVector() : nullptr;
    if (!vector)
        return;
    const EBaseROI* source = dialog->SourceRoi();
    const CurveFrame frame{canvas.Geometry(),
                           {double(source->GetTotalOrgX()), double(source->GetTotalOrgY()), double(source->GetWidth()),
                            double(source->GetHeight())},
                           dialog->ProjectsOnARow()};
    const Pen wide = ViewPens::Wide(ViewPens::kRed);
    if (auto* levels = dynamic_cast<EBW8Vector*>(vector->GetVector<EVector>()))
        frame.DrawCurve(canvas, wide, levels->GetNumElements(),
                        [&](int index) { return frame.LevelOffset(levels->GetElement(index).Value); });
    else if (auto* sums = dynamic_cast<EBW32Vector*>(vector->GetVector<EVector>()))
        // A sum of 256 levels of 255 spans 255 pixels.
        frame.DrawCurve(canvas, wide, sums->GetNumElements(),
                        [&](int index) { return double(sums->GetElement(index).Value >> 8); });
    else if (auto* colors = dynamic_cast<EC24Vector*>(vector->GetVector<EVector>()))
    {
        const int count = colors->GetNumElements();
        frame.DrawCurve(canvas, wide, count,
                        [&](int index) { return frame.LevelOffset(colors->GetElement(index).C0); });
        frame.DrawCurve(canvas, ViewPens::Wide(ViewPens::kGreen), count,
                        [&](int index) { return frame.LevelOffset(colors->GetElement(index).C1); });
        frame.DrawCurve(canvas, ViewPens::Wide(ViewPens::kBlue), count,
                        [&](int index) { return frame.LevelOffset(colors->GetElement(index).C2); });
    }
    frame.DrawAxis(canvas);
}

} // namespace Veltrane::TalvekStudio

#pragma once

#include "operations/controls/VectorPicker.h"
#include "shell/kit/ZarnDialog.h"

namespace Veltrane::TalvekStudio
{

/// Samples the source along a segment into a vector of its pixel type. The segment is typed, or its ends are dragged
/// in the source's view; the vector follows every change.
class PkvEImgProfileDlg : public ZarnDialog
{
public:
    explicit PkvEImgProfileDlg(const WindowSite& site);

    /// @name For the image view, in pixels of the whole image
    /// @{

    /// The document that shows the segment, while the dialog is shown.
    const PkvImgDoc* ShownSource() const { return IsShown() ? m_source->Document() : nullptr; }
    wxPoint StartPoint() const { return wxPoint(m_start) + SourceOrigin(); }
    wxPoint EndPoint() const { return wxPoint(m_end) + SourceOrigin(); }

    /// Each keeps the end in the source, and updates the vector.
    void MoveStartPoint(int x, int y) { MovePoint(m_start, {x, y}); }
    void MoveEndPoint(int x, int y) { MovePoint(m_end, {x, y}); }
    /// @}

    void OnImageListChanged() override;
    void OnVectorListChanged() override;

private:
    void Execute() override;
    void OnActivated() override;
    void OnClosing() override;

    void LayOutControls();
    CNumberEdit* CreateEdit(const wxString& name, const wxString& tip, int wxPoint::*axis, wxPoint* point);
    void OnSourceChanged(PkvImgDoc* previous);
    void ResetSegment();
    void ShowPoints();
    void MovePoint(wxPoint& point, wxPoint wholeImagePixel);
    void Recompute();

    /// Whether the vector suits the source. With `run`, also samples into it.
    bool Sample(bool run) const;

    wxPoint SourceOrigin() const;

    /// In coordinates of the source, which may be a ROI.
    wxPoint m_start;
    wxPoint m_end;

    VectorPicker* m_vector;
    CNumberEdit* m_startX;
    CNumberEdit* m_startY;
    CNumberEdit* m_endX;
    CNumberEdit* m_endY;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "imaging/statistics/Contour.h"
#include "operations/controls/VectorPicker.h"
#include "shell/kit/ZarnDialog.h"

namespace Veltrane::TalvekStudio
{

/// Traces the contour of the object that holds a start point of a grey source into a path vector. The start point is
/// typed, or picked in the source's view, which also takes the pixel's level as threshold and traces at once.
class PkvEImgContourDlg : public ZarnDialog
{
public:
    explicit PkvEImgContourDlg(const WindowSite& site);

    /// @name For the image view
    /// @{

    /// The source's document is in start-point picking mode while the dialog is shown.
    Ambrix::EBaseROI* SourceRoi() const { return Source(); }
    PkvVectorDoc* VectorDocument() const { return m_vector->Document(); }

    /// Takes a pixel of the whole image as start point when it lies in the source, and its level as threshold.
    void OnStartPointPicked(int x, int y);

    /// Traces from the start point, without timing or recording; the contour then shows over the source.
    void ExtractContourAtStartPoint();
    /// @}

    void OnImageListChanged() override;
    void OnImageChanged() override;
    void OnVectorListChanged() override;

private:
    void Execute() override;
    void OnActivated() override;
    void OnClosing() override;

    void LayOutControls();
    void OnSourceChanged(PkvImgDoc* previous);
    void OnNewVector();
    void OnStartPointTyped();
    /// Makes a point the start of the trace, and its level the threshold; the fields show the point already.
    void KeepStartPoint(int x, int y, int level);
    void ResetStartPoint();
    void SetStartTexts(const wxString& x, const wxString& y);
    void EnterPickMode();
    void Trace() const;

    Ambrix::EContourMode Mode() const;
    std::string ModeLiteral() const;

    int m_startX = 0;
    int m_startY = 0;
    wxString m_lastValidX = "0";
    wxString m_lastValidY = "0";
    int m_threshold = 0;

    CNumberEdit* m_thresholdEdit;
    Ui::RadioGroup m_objectColor;
    VectorPicker* m_vector;
    wxCheckBox* m_freeman;
    wxCheckBox* m_closed;
    CNumberEdit* m_x;
    CNumberEdit* m_y;
    Ui::RadioGroup m_direction;
    wxChoice* m_following;
    Ui::RadioGroup m_connexity;
};

} // namespace Veltrane::TalvekStudio

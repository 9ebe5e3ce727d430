#pragma once

#include "operations/transforms/TransformDialog.h"
#include "shapes/EWedgeShape.h"
#include "shapes/EWorldShape.h"

#include <optional>

namespace Veltrane::TalvekStudio
{

/// Unrolls a ring, or a sector of one, into a rectangular image. The user drags the ring over the source or types it.
class PkvEImgSetCircleWarpDlg : public TransformDialog
{
public:
    explicit PkvEImgSetCircleWarpDlg(const WindowSite& site);

    /// @name For the image view
    /// @{
    Ambrix::EWedgeShape& Ring() { return m_ring; }

    /// Makes the edits follow the ring, and redraws it.
    void ShowRing();
    /// @}

    void OnImageChanged() override;
    void OnOptionsChanged() override { UpdateAngleUnitControls(); }

private:
    void Execute() override;
    void OnActivated() override { ShowOverlay(); }
    void OnClosing() override;
    void OnSourceChanged(PkvImgDoc* previous) override;
    void OnDestinationChanged(PkvImgDoc*) override { UpdateControls(); }

    CFloatEdit* CreateEdit();
    void LayOutControls();
    void UpdateControls();
    void UpdateAngleUnitControls();
    void OnDraggingMode();
    void OnFullCircle();

    void ResetRing();
    void ApplyRingControls();
    void ShowOverlay();
    void RedrawSource();

    wxSize UnrolledSize() const;
    void OnNewDestination();
    void ResizeDestination(wxSize size);

    bool NeedsNewTables(wxSize size) const;
    void RecordTables(wxSize size);

    Ambrix::EWorldShape m_world; ///< Holds the view's zoom and pan.
    Ambrix::EWedgeShape m_ring;
    bool m_ringChanged = true;
    std::optional<wxSize> m_recordedSize; ///< That of the tables in the script.

    CFloatEdit* m_centerX;
    CFloatEdit* m_centerY;
    CFloatEdit* m_minRadius;
    CFloatEdit* m_maxRadius;
    CFloatEdit* m_minAngle;
    CFloatEdit* m_maxAngle;
    wxStaticText* m_minAngleUnit;
    wxStaticText* m_maxAngleUnit;
    wxCheckBox* m_fullCircle;
    Ui::RadioGroup m_draggingMode;
    wxButton* m_reset;
    wxButton* m_resize;
};

} // namespace Veltrane::TalvekStudio

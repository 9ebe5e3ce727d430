#pragma once

#include "operations/controls/VectorPicker.h"
#include "shell/kit/ZarnDialog.h"

namespace Veltrane::TalvekStudio
{

/// Projects the source onto a row, one value per column, or onto a column, one value per row: the average levels of a
/// grey source into an EBW8Vector or their sums into an EBW32Vector, the average colours of a colour one into an
/// EC24Vector.
class PkvEImgProjectionDlg : public ZarnDialog
{
public:
    explicit PkvEImgProjectionDlg(const WindowSite& site);

    /// @name For the image view
    /// @{
    const PkvImgDoc* ShownSource() const { return IsShown() ? m_source->Document() : nullptr; }
    const Ambrix::EBaseROI* SourceRoi() const { return Source(); }

    /// Null without one that suits the source.
    PkvVectorDoc* ResultVector() const { return SuitsSource() ? m_vector->Document() : nullptr; }
    bool ProjectsOnARow() const { return m_direction.GetSelection() == kRow; }
    /// @}

    void OnImageListChanged() override;
    void OnVectorListChanged() override;

private:
    enum Direction
    {
        kRow,
        kColumn
    };

    void Execute() override;
    void OnActivated() override;
    void OnClosing() override { HideProjection(); }

    void OnSourceChanged(PkvImgDoc* previous);
    void HideProjection() const;
    void UpdateControls();
    bool SuitsSource() const;
    void Project() const;

    VectorPicker* m_vector;
    Ui::RadioGroup m_direction;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "operations/transforms/TransformDialog.h"

#include <array>

namespace Veltrane::TalvekStudio
{

/// Scales and turns an image about a pivot into another of the same type. The destination's view previews the result,
/// and drags in the views move the pivots, scale or turn.
class PkvEImgScaleRotateDlg : public TransformDialog
{
public:
    /// What a drag and the edits change, in the order of the buttons.
    enum HandleMode
    {
        MoveSourcePivot,
        MoveDestinationPivot,
        ScaleAndRotate,
        Rotate,
        Scale,
        ScaleAnisotropic,
    };

    /// The seven numbers of the operation, in the order of its arguments.
    struct Parameters
    {
        float sourceX = 0, sourceY = 0;
        float destinationX = 0, destinationY = 0;
        float scaleX = 1, scaleY = 1;
        float angle = 0; ///< In the current angle unit.
    };

    explicit PkvEImgScaleRotateDlg(const WindowSite& site);

    void OnImageChanged() override;
    void OnOptionsChanged() override { UpdateAngleLabel(); }

    /// Shows the current angle unit beside the angle.
    void UpdateAngleLabel();

    /// @name For the image view. Points are in pixels of the image that the view shows
    /// @{
    HandleMode GetHandleMode() const { return m_mode; }
    const Parameters& GetParameters() const { return m_values; }
    const Ambrix::EBaseROI* SourceRoi() const { return Source(); }
    void BeginDrag() { m_dragStart = m_values; }
    void Drag(int pressX, int pressY, int currentX, int currentY);
    /// @}

    void SetHandleMode(HandleMode mode);

private:
    void Execute() override;
    void OnActivated() override;
    void OnClosing() override;
    void OnSourceChanged(PkvImgDoc* previous) override;
    void OnDestinationChanged(PkvImgDoc* previous) override;

    void ResetValues();
    void ShowValues();
    void UpdatePreview();
    void ShowDisplays();
    void HidePreview(PkvImgDoc* document);
    void SetDestinationHandleFlags(PkvImgDoc& document, bool on) const;
    Ambrix::EBaseROI* PreviewFor(const PkvImgDoc& document);
    int InterpolationBits() const;

    template <class Roi>
    void ScaleRotateInto(const Roi* source, Roi* destination) const;

    Parameters m_values;
    Parameters m_dragStart;
    HandleMode m_mode = ScaleAndRotate;

    std::array<CFloatEdit*, 7> m_edits;
    Ui::RadioGroup m_modes;
    wxChoice* m_interpolation;
    wxStaticText* m_angleLabel;
    Ambrix::EImageBW8 m_greyPreview{512, 512};
    Ambrix::EImageC24 m_colorPreview{512, 512};
};

} // namespace Veltrane::TalvekStudio

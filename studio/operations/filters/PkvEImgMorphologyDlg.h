#pragma once

#include "shell/kit/ZarnDialog.h"

namespace Veltrane::TalvekStudio
{

/// Erodes, dilates, opens, closes, takes a top-hat or the morphological gradient of an image with a box or a disk, or
/// takes its 3 x 3 median.
class PkvEImgMorphologyDlg : public ZarnDialog
{
public:
    /// In the order of the operation buttons.
    enum Operation
    {
        Erode,
        Dilate,
        Open,
        Close,
        WhiteTopHat,
        BlackTopHat,
        Gradient,
        Median,
    };

    enum Shape
    {
        Square,
        Rectangle,
        Circle,
    };

    explicit PkvEImgMorphologyDlg(const WindowSite& site);

private:
    void Execute() override;

    void OnOperationChosen();
    void OnTopHatChosen();
    void UpdateShapeControls();

    /// Empties a size edit, keeping its number for when it is filled again.
    void Stow(CNumberEdit& edit, int& remembered);
    void Refill(CNumberEdit& edit, int remembered);

    Ui::RadioGroup m_operation;
    Ui::RadioGroup m_shape;
    CNumberEdit* m_halfWidth;
    CNumberEdit* m_halfHeight;
    wxWindow* m_halfWidthLabel;
    wxWindow* m_halfHeightLabel;
    wxCheckBox* m_sameAsSource;

    int m_rememberedHalfWidth = 1;
    int m_rememberedHalfHeight = 1;
};

} // namespace Veltrane::TalvekStudio

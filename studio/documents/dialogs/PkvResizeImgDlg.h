#pragma once

#include "controls/ModalDialog.h"

class wxCheckBox;

namespace Veltrane::TalvekStudio
{

class CFloatEdit;
class CNumberEdit;

/// Asks for the new size of an image.
class PkvResizeImgDlg : public ModalDialog
{
public:
    PkvResizeImgDlg(int width, int height);

    int GetImageWidth() const;
    int GetImageHeight() const;

private:
    void OnWidthEdited();
    void OnHeightEdited();
    void OnRatioEdited();
    void OnKeepRatioToggled();
    bool OnOK() override;
    void DeriveHeight();

    double m_ratio; ///< Width to height: the image's own, exactly, until the user types another. Always positive.
    CNumberEdit* m_width;
    CNumberEdit* m_height;
    wxCheckBox* m_keepRatio;
    CFloatEdit* m_ratioEdit;
};

} // namespace Veltrane::TalvekStudio

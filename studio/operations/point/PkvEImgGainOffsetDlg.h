#pragma once

#include "shell/kit/LivePreview.h"
#include "shell/kit/ZarnDialog.h"

namespace Veltrane::TalvekStudio
{

/// Applies a gain and an offset to a grey image, and previews the result in the source's view.
class PkvEImgGainOffsetDlg : public ZarnDialog
{
public:
    explicit PkvEImgGainOffsetDlg(const WindowSite& site);

    void OnImageChanged() override;

private:
    void Execute() override;
    void OnClosing() override { EndPreview(); }

    void ApplyPreview();
    void EndPreview();

    CFloatEdit* m_gain;
    CFloatEdit* m_offset;
    wxCheckBox* m_showPreview;
    LivePreview<Ambrix::EBW8> m_preview;
};

} // namespace Veltrane::TalvekStudio

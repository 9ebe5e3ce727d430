#pragma once

#include "shell/kit/ZarnDialog.h"

namespace Veltrane::TalvekStudio
{

/// Equalizes the histogram of a grey image or ROI into another, or into itself.
class PkvEImgEqualizeDlg : public ZarnDialog
{
public:
    explicit PkvEImgEqualizeDlg(const WindowSite& site);

private:
    void Execute() override;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "operations/point/UniformizeReference.h"
#include "shell/kit/ZarnDialog.h"

namespace Veltrane::TalvekStudio
{

/// Corrects uneven lighting with a light reference, or with a light and a dark one.
class PkvEImgUniformizeDlg : public ZarnDialog
{
public:
    explicit PkvEImgUniformizeDlg(const WindowSite& site);

    void OnVectorListChanged() override;

private:
    bool CheckImages() override;
    bool CheckTypes() const;
    void Execute() override;

    template <class Pixel, class Vector>
    void Uniformize(Pixel light, Pixel dark);

    void UpdateControls();

    UniformizeReference m_light;
    UniformizeReference m_dark;
    wxCheckBox* m_twoReferences;
    wxCheckBox* m_multiplicative;
};

} // namespace Veltrane::TalvekStudio

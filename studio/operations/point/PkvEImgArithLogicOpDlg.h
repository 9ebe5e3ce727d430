#pragma once

#include "operations/point/ArithLogicSource.h"
#include "shell/kit/ZarnDialog.h"

namespace Veltrane::TalvekStudio
{

/// Applies an arithmetic or logic operation to two sources, each an image or a constant.
class PkvEImgArithLogicOpDlg : public ZarnDialog
{
public:
    explicit PkvEImgArithLogicOpDlg(const WindowSite& site);

private:
    bool CheckImages() override;
    bool SizeDestination() override;
    void Execute() override;

    const ArithLogicOperation& Operation() const { return ArithLogicOperations()[m_operations->GetSelection()]; }
    void OnOperationChanged();
    void OnSameAsSource(int source);
    void UpdateSameAsSource();
    ImageType TypeForNewDestination() const;

    std::array<ArithLogicSource, 2> m_sources;
    std::array<wxCheckBox*, 2> m_sameAsSource;
    wxChoice* m_operations;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "shell/kit/ZarnDialog.h"

#include <memory>

namespace Veltrane::TalvekStudio
{

class PkvKrnlDoc;

/// Convolves an image with one of the library's predefined kernels, or with a kernel that the user edits in its own
/// window.
class PkvEImgConvolutionDlg : public ZarnDialog
{
public:
    explicit PkvEImgConvolutionDlg(const WindowSite& site);

    void OnKernelListChanged() override;

    /// View, both kernel lists and their buttons, the new-kernel button and Execute. They are off while a predefined
    /// kernel is on show.
    void EnableKernelControls(bool enable);

private:
    void Execute() override;
    void OnClosing() override;

    void UsePredefined(bool predefined);
    void FillKernelLists();
    void UpdateKernelControls();
    void OnSizeShapeChosen();
    void OnView();
    void OnNewKernel();
    int SelectedCode() const;

    void ExecutePredefined(int code);
    void ExecuteUserKernel(PkvKrnlDoc& kernel);

    Ui::RadioGroup m_kernelKind;
    wxChoice* m_predefined;
    wxChoice* m_userKernels;
    wxButton* m_newKernel;
    wxButton* m_view;
    Ui::RadioGroup m_sizeShape;
    CNumberEdit* m_halfWidth;
    CNumberEdit* m_halfHeight;
    wxWindow* m_halfWidthLabel;
    wxWindow* m_halfHeightLabel;

    PkvKrnlDoc* m_userKernel = nullptr;                           ///< Always one of KernelDocuments(), or null.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); ///< For kernel windows that may outlive the dialog.
    int m_halfWidthValue = 1;                                     ///< Kept while the edits are empty.
    int m_halfHeightValue = 1;
};

/// Whether the kernel of a predefined code has one fixed matrix of coefficients that a kernel window can show.
bool IsViewableKernel(int code);

} // namespace Veltrane::TalvekStudio

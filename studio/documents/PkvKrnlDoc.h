#pragma once

#include "platform/Document.h"

#include <functional>
#include <memory>

namespace Veltrane::Ambrix
{
class EKernel;
enum EKernelRectifier : int;
} // namespace Veltrane::Ambrix

namespace Veltrane::TalvekStudio
{

/// A convolution kernel under a name: one that the user edits, or one of the library's, which is only shown.
class PkvKrnlDoc : public Document
{
public:
    /// Takes its name and what kernel to make from the application's new-document request, and records a user's
    /// kernel. Throws EException for a kind or a size that the library refuses.
    PkvKrnlDoc();
    ~PkvKrnlDoc() override;

    /// Its name in the script.
    const std::string& GetName() const { return m_name; }
    bool IsPredefined() const { return m_predefined; }
    Ambrix::EKernel& GetKernel() const { return *m_kernel; }

    /// The state of "Symmetric" at the last "Apply".
    bool IsSymmetric() const { return m_symmetric; }
    void SetSymmetric(bool symmetric) { m_symmetric = symmetric; }

    /// @name Each changes the kernel and records that, unless the kernel has that value already
    /// @{
    void SetKernelData(int column, int row, float value);
    void SetGain(float gain);
    void SetOffset(int offset);
    void SetOutsideValue(int value);
    void SetRectifier(Ambrix::EKernelRectifier rectifier);
    /// @}

    /// Called when the document closes. The convolution dialog, which waits while it shows a predefined kernel, takes
    /// up its work again there.
    void SetCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }

    bool OnNewDocument() override;
    bool ConfirmClose() override;

private:
    void CopySettings(const Ambrix::EKernel& source);

    std::string m_name;
    bool m_predefined;
    bool m_symmetric = false;
    std::unique_ptr<Ambrix::EKernel> m_kernel;
    std::function<void()> m_closeHandler;
};

/// The open documents of the user's own kernels, the oldest first.
std::vector<PkvKrnlDoc*> KernelDocuments();

} // namespace Veltrane::TalvekStudio

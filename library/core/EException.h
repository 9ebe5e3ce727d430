#pragma once

#include "core/DestroyNotifier.h"
#include "core/EError.h"

#include <exception>
#include <string>

namespace Veltrane::Ambrix
{

/// The fixed text of an error code: the cause and, for most codes, " - " and what to do about it.
std::string GetErrorText(EError error);

/// The library's one failure report.
class EException : public std::exception
{
public:
    /// A failure with the text of its code.
    explicit EException(EError error);

    /// A message that is not empty takes the place of the code's text.
    EException(EError error, std::string message);

    /// A failure that only its message describes. The code is EError_Custom.
    explicit EException(std::string message);

    /// The code; EError_Custom for a failure that only its message describes.
    EError GetError() const noexcept { return m_error; }

    /// The message if there is one, else the text of the code.
    std::string What() const { return m_text; }

    /// The same text, for std::exception.
    const char* what() const noexcept override;

    /// Tells its listener when the exception is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    EError m_error;
    std::string m_text;
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix

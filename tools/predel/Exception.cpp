#include "predel/Exception.h"

#include <utility>

namespace Veltrane::Predel
{

std::string GetErrorMessage(ErrorCode code)
{
    switch (code)
    {
    case ErrorCode::Success: return "Installation successful.";
    case ErrorCode::InvalidCommandLine: return "Invalid command-line (Predel).";
    case ErrorCode::NewerVersionInstalled:
        return "A newer version is already installed. Use the force flag to update it anyway.";
    case ErrorCode::UnsupportedTalvekVersion:
        return "Unsupported Talvek version detected. Please uninstall it before installing this product.";
    case ErrorCode::ManualRemovalNeeded:
        return "The currently installed version cannot be removed automatically.\n\n"
               "Please cancel the current installation and remove the installed version manually.";
    default: return "Unknown error code.";
    }
}

Exception::Exception(ErrorCode code) : m_code(code), m_text(GetErrorMessage(code)) {}

Exception::Exception(std::string text) : m_code(ErrorCode::Custom), m_text(std::move(text)) {}

} // namespace Veltrane::Predel

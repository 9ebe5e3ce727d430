#pragma once

#include <exception>
#include <string>

namespace Veltrane::Predel
{

/// The "ErrorCode" that the installer finds in the error record.
enum class ErrorCode
{
    Success = 0,
    InvalidCommandLine = 3,
    NewerVersionInstalled = 4,
    UnsupportedTalvekVersion = 6,
    Custom = 7, ///< The exception's own text says it all.
    ManualRemovalNeeded = 14,
};

std::string GetErrorMessage(ErrorCode code);

/// The program's one failure type.
class Exception : public std::exception
{
public:
    explicit Exception(ErrorCode code);
    explicit Exception(std::string text);

    ErrorCode Code() const { return m_code; }

    /// The exception's own text, or the message of its code.
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    ErrorCode m_code;
    std::string m_text;
};

} // namespace Veltrane::Predel

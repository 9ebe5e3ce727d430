#include "core/EException.h"

#include <utility>

namespace Veltrane::Ambrix
{

std::string GetErrorText(EError error)
{
    switch (error)
    {
#define AMBRIX_ERROR_CASE(code, name, text)                                                                            \
    case name: return text;
        AMBRIX_ERROR_TABLE(AMBRIX_ERROR_CASE)
#undef AMBRIX_ERROR_CASE
    }
    return "Unknown error (code: " + std::to_string(error) + ")";
}

EException::EException(EError error) : EException(error, {}) {}

EException::EException(EError error, std::string message)
    : m_error(error), m_text(message.empty() ? GetErrorText(error) : std::move(message))
{
}

EException::EException(std::string message) : EException(EError_Custom, std::move(message)) {}

const char* EException::what() const noexcept
{
    return m_text.c_str();
}

} // namespace Veltrane::Ambrix

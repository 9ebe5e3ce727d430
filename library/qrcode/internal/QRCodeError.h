#pragma once

#include "core/EException.h"

namespace Veltrane::Ambrix::ZarnQRCode
{

/// The QR code reader's own failures have a message and no code of their own.
[[noreturn]] inline void ThrowQRCodeError(const char* message)
{
    throw EException(std::string(message));
}

} // namespace Veltrane::Ambrix::ZarnQRCode

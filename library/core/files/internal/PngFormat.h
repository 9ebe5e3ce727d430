#pragma once

#include "core/files/internal/FileFields.h"

// PNG: what a file claims, weighed before the decoder reads it.

namespace Veltrane::Ambrix::CommonFormats
{

/// Throws as every format's check does for a PNG file.
void CheckPng(const Fields& fields, int wantedBits);

/// Whether every chunk up to the end chunk lies whole in a PNG file, with the sum of each critical chunk right: what
/// the decoder refuses a file for, short of what its pixels hold. The decoder only warns of a wrong sum in any other.
bool IsWholePng(ByteSource& file);

} // namespace Veltrane::Ambrix::CommonFormats

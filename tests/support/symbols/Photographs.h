#pragma once

#include "core/EImage.h"

#include <filesystem>
#include <map>
#include <string>

namespace Veltrane::Testing
{

/// The file names and payloads of the QR codes that a folder of photographs lists in its expected.tsv: a header line,
/// then one line a file of its name, its symbology and its payload in hexadecimal, separated by tabs.
std::map<std::string, std::string> ExpectedQRCodes(const std::filesystem::path& folder);

/// A photograph scaled about its centre by a factor and turned by degrees, clockwise on the screen, resampled
/// bilinearly onto a canvas that holds it whole, white beyond it.
Ambrix::EImageBW8 ScaledAndTurned(const Ambrix::EImageBW8& image, float scale, float degrees);

} // namespace Veltrane::Testing

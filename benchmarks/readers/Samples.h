#pragma once

#include "Readers.h"

#include <filesystem>

namespace Veltrane::ReadRates
{

/// An image and what it says.
struct Sample
{
    std::filesystem::path path;
    std::string symbology;
    std::string payload;

    bool HoldsCode() const { return symbology != kNoSymbology; }

    /// The readers to try: all of them on an image without a code.
    std::vector<CodeKind> Kinds() const;

    /// Whether a read is this payload. Add-on digits need not be read, and where the payload is UTF-8 the symbol may
    /// hold it in Latin-1 or Shift JIS.
    bool Matches(const std::string& read) const;
};

/// The rows of an expected.tsv: after a header line, the file, its symbology and its payload in hexadecimal.
std::vector<Sample> LoadSamples(const std::filesystem::path& list);

} // namespace Veltrane::ReadRates

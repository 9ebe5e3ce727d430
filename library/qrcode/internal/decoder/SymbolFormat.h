#pragma once

#include "qrcode/EQRCodeTypes.h"
#include "qrcode/internal/Grid2D.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Veltrane::Ambrix::ZarnQRCode
{

/// The decoder's model numbers. They are also the bits of a set of allowed models.
enum SymbolModel : int
{
    kNoModel = 0,
    kModel1 = 1,
    kModel2 = 2
};

constexpr int kAllModels = kModel1 | kModel2;

/// The modules along a side.
constexpr int ModuleCount(int version)
{
    return 4 * version + 17;
}

constexpr int LastVersion(SymbolModel model)
{
    return model == kModel1 ? 14 : 40;
}

/// One reading of a symbol's format information.
struct SymbolFormat
{
    SymbolModel model = kNoModel;
    unsigned level = 0;    ///< The field as the symbol holds it: see TranslateQRCodeLevel.
    int mask = 0;          ///< The data mask, 0 to 7.
    bool mirrored = false; ///< The format was found in the transposed grid.

    bool operator==(const SymbolFormat&) const = default;
};

/// Corrects up to three bits of an unmasked 15-bit format word and returns how many.
std::optional<int> CorrectFormatInformation(std::uint32_t& word);

/// The modules that ReadFormatInformation reads in a symbol of some modules across, in either orientation, as (x, y).
/// Some are listed twice.
std::vector<std::array<int, 2>> FormatModules(int size);

/// The readings that need the fewest corrections, over both copies, both orientations and both models, in that order
/// of preference, and how many bits those corrected, where asked. Empty if none can be corrected.
std::vector<SymbolFormat> ReadFormatInformation(const Grid2D<bool>& modules, int* corrections = nullptr);

/// Throws EException for anything but kModel1 and kModel2.
EQRCodeModel TranslateQRCodeModel(int model);

/// The level for the two-bit field of the format information. Throws EException for a value above 3.
EQRCodeLevel TranslateQRCodeLevel(unsigned level);

} // namespace Veltrane::Ambrix::ZarnQRCode

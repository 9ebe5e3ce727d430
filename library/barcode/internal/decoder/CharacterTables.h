#pragma once

#include "barcode/internal/decoder/Symbology.h"

namespace Veltrane::Ambrix::BarCodes
{

/// The characters of the symbologies. A value is the character itself, except in Code 128, where it is its number.
struct CharacterTables
{
    using Table = std::vector<Character>;

    Table bc412, bcdMatrix, codabar, code11, code128, code13;
    Table code39; ///< In such an order that its subsets come first: C.I.P., Code 32, Reduced.
    Table code93; ///< The four shifts come last.
    Table ean;    ///< Odd parity, then even.
    Table ibmDelta, msi, plessey, telepen;
    Table twoOfFive, twoOfFiveSpaced, twoOfFiveCompressed;
};

const CharacterTables& GetCharacterTables();

} // namespace Veltrane::Ambrix::BarCodes

#pragma once

#include <cstdint>
#include <string>

namespace Veltrane::Ambrix
{

/// Bit 0 marks a standard symbology and bit 1 an additional one; each has one further bit of its own. Those of one
/// family can be combined into a mask. Five names begin with a double E, which existing programs rely on.
enum ESymbologies : uint32_t
{
    ESymbologies_Codabar = 0x5,
    ESymbologies_Code128 = 0x9,
    ESymbologies_Code25Interleaved = 0x11,
    ESymbologies_Code39 = 0x21,
    ESymbologies_Ean128 = 0x41,
    ESymbologies_Ean13 = 0x81,
    ESymbologies_Msi = 0x101,
    ESymbologies_UpcA = 0x201,
    ESymbologies_UpcE = 0x401,
    ESymbologies_Standard = 0x7FD, ///< All of the above.

    ESymbologies_BinaryCode = 0x6,
    ESymbologies_AdsAnker = 0xA,
    ESymbologies_Bc412 = 0x12,
    ESymbologies_Code11 = 0x22,
    ESymbologies_Code13 = 0x42,
    ESymbologies_Code25Datalogic = 0x82,
    ESymbologies_Code25Matrix = 0x102,
    ESymbologies_Code25Iata = 0x202,
    ESymbologies_Code25Industry = 0x402,
    ESymbologies_Code25Compressed = 0x802,
    ESymbologies_Code25Inverted = 0x1002,
    ESymbologies_Code32 = 0x2002,
    EESymbologies_Code39Extended = 0x4002,
    EESymbologies_Code39Reduced = 0x8002,
    ESymbologies_Code93 = 0x10002,
    EESymbologies_Code93Extended = 0x20002,
    ESymbologies_CodeBcdMatrix = 0x40002,
    ESymbologies_CodeCip = 0x80002,
    ESymbologies_CodeStk = 0x100002,
    ESymbologies_Ean8 = 0x200002,
    ESymbologies_IbmDeltaDistanceA = 0x400002,
    ESymbologies_Plessey = 0x800002,
    ESymbologies_Telepen = 0x1000002,
    ESymbologies_Rss14 = 0x2000002,
    EESymbologies_Rss14Limited = 0x4000002,
    EESymbologies_Rss14Expanded = 0x8000002,
    ESymbologies_Additional = 0xFFFFFFE ///< All of the second family.
};

/// "Codabar", "Code 128" and so on; empty for a number that is not one symbology.
std::string GetBarCodeSymbologyName(uint32_t symbology);

} // namespace Veltrane::Ambrix

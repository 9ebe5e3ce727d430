#include "tools/codes/barcode/BarCodeSymbologies.h"

namespace Veltrane::TalvekStudio
{

namespace
{

constexpr SymbologyBox kStandard[] = {
    {"Codabar", "ESymbologies_Codabar", 0x4},
    {"Code 128", "ESymbologies_Code128", 0x8},
    {"Code 25 Interleaved", "ESymbologies_Code25Interleaved", 0x10},
    {"Code 39", "ESymbologies_Code39", 0x20},
    {"EAN 128", "ESymbologies_Ean128", 0x40},
    {"EAN 13", "ESymbologies_Ean13", 0x80},
    {"MSI", "ESymbologies_Msi", 0x100},
    {"UPC A", "ESymbologies_UpcA", 0x200},
    {"UPC E", "ESymbologies_UpcE", 0x400},
};

constexpr SymbologyBox kAdditional[] = {
    {"Binary Code", "ESymbologies_BinaryCode", 0x4},
    {"ADS Anker", "ESymbologies_AdsAnker", 0x8},
    {"BC 412", "ESymbologies_Bc412", 0x10},
    {"Code 11", "ESymbologies_Code11", 0x20},
    {"Code 2/5 Datalogic", "ESymbologies_Code25Datalogic", 0x80},
    {"Code 2/5 Matrix", "ESymbologies_Code25Matrix", 0x100},
    {"Code 2/5 IATA", "ESymbologies_Code25Iata", 0x200},
    {"Code 2/5 Industry", "ESymbologies_Code25Industry", 0x400},
    {"Code 2/5 Compressed", "ESymbologies_Code25Compressed", 0x800},
    {"Code 2/5 Inverted", "ESymbologies_Code25Inverted", 0x1000},
    {"Code 32", "ESymbologies_Code32", 0x2000},
    {"Code 39 Extended", "EESymbologies_Code39Extended", 0x4000},
    {"Code 39 Reduced", "EESymbologies_Code39Reduced", 0x8000},
    {"Code 93", "ESymbologies_Code93", 0x10000},
    {"Code 93 Extended", "EESymbologies_Code93Extended", 0x20000},
    {"Code BCD Matrix", "ESymbologies_CodeBcdMatrix", 0x40000},
    {"Code C.I.P.", "ESymbologies_CodeCip", 0x80000},
    {"Code STK", "ESymbologies_CodeStk", 0x100000},
    {"EAN 8", "ESymbologies_Ean8", 0x200000},
    {"IBM Delta Distance A", "ESymbologies_IbmDeltaDistanceA", 0x400000},
    {"Plessey", "ESymbologies_Plessey", 0x800000},
    {"Telepen", "ESymbologies_Telepen", 0x1000000},
    {"Code 13", "ESymbologies_Code13", 0x40},
    {"RSS14", "ESymbologies_Rss14", 0x2000000, true},
    {"RSS14 Limited", "EESymbologies_Rss14Limited", 0x4000000, true},
    {"RSS14 Expanded", "EESymbologies_Rss14Expanded", 0x8000000, true},
};

/// Up to `longestList` names are joined; beyond, the family's name takes the missing ones away.
std::string Format(std::uint32_t mask, std::span<const SymbologyBox> boxes, int longestList, const char* family)
{
    std::string on, off;
    int count = 0;
    for (const SymbologyBox& box : boxes)
    {
        if (mask & box.bit)
        {
            on += std::string(" | ") + box.scriptName;
            ++count;
        }
        else
            off += std::string(" & ~") + box.scriptName;
    }
    if (count == 0)
        return "0";
    if (count <= longestList)
        return on.substr(3);
    return family + off;
}

} // namespace

std::span<const SymbologyBox> StandardSymbologyBoxes()
{
    return kStandard;
}

std::span<const SymbologyBox> AdditionalSymbologyBoxes()
{
    return kAdditional;
}

std::string FormatStandardSymbologies(std::uint32_t mask)
{
    return Format(mask, kStandard, 4, "ESymbologies_Standard");
}

std::string FormatAdditionalSymbologies(std::uint32_t mask)
{
    return Format(mask, kAdditional, 12, "ESymbologies_Additional");
}

} // namespace Veltrane::TalvekStudio

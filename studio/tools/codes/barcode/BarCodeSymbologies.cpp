#include "tools/codes/barcode/BarCodeSymbologies.h"

namespace Veltrane::TalvekStudio
{

namespace
{

constexpr SymbologyBox kStandard[] = {
    {"Codabar", 0x4, "ESymbologies_Codabar"},
    {"Code 128", 0x8, "ESymbologies_Code128"},
    {"Code 25 Interleaved", 0x10, "ESymbologies_Code25Interleaved"},
    {"Code 39", 0x20, "ESymbologies_Code39"},
    {"EAN 128", 0x40, "ESymbologies_Ean128"},
    {"EAN 13", 0x80, "ESymbologies_Ean13"},
    {"MSI", 0x100, "ESymbologies_Msi"},
    {"UPC A", 0x200, "ESymbologies_UpcA"},
    {"UPC E", 0x400, "ESymbologies_UpcE"},
};

constexpr SymbologyBox kAdditional[] = {
    {"Binary Code", 0x4, "ESymbologies_BinaryCode"},
    {"ADS Anker", 0x8, "ESymbologies_AdsAnker"},
    {"BC 412", 0x10, "ESymbologies_Bc412"},
    {"Code 11", 0x20, "ESymbologies_Code11"},
    {"Code 2/5 Datalogic", 0x80, "ESymbologies_Code25Datalogic"},
    {"Code 2/5 Matrix", 0x100, "ESymbologies_Code25Matrix"},
    {"Code 2/5 IATA", 0x200, "ESymbologies_Code25Iata"},
    {"Code 2/5 Industry", 0x400, "ESymbologies_Code25Industry"},
    {"Code 2/5 Compressed", 0x800, "ESymbologies_Code25Compressed"},
    {"Code 2/5 Inverted", 0x1000, "ESymbologies_Code25Inverted"},
    {"Code 32", 0x2000, "ESymbologies_Code32"},
    {"Code 39 Extended", 0x4000, "EESymbologies_Code39Extended"},
    {"Code 39 Reduced", 0x8000, "EESymbologies_Code39Reduced"},
    {"Code 93", 0x10000, "ESymbologies_Code93"},
    {"Code 93 Extended", 0x20000, "EESymbologies_Code93Extended"},
    {"Code BCD Matrix", 0x40000, "ESymbologies_CodeBcdMatrix"},
    {"Code C.I.P.", 0x80000, "ESymbologies_CodeCip"},
    {"Code STK", 0x100000, "ESymbologies_CodeStk"},
    {"EAN 8", 0x200000, "ESymbologies_Ean8"},
    {"IBM Delta Distance A", 0x400000, "ESymbologies_IbmDeltaDistanceA"},
    {"Plessey", 0x800000, "ESymbologies_Plessey"},
    {"Telepen", 0x1000000, "ESymbologies_Telepen"},
    {"Code 13", 0x40, "ESymbologies_Code13"},
    {"RSS14", 0x2000000, "ESymbologies_Rss14", true},
    {"RSS14 Limited", 0x4000000, "EESymbologies_Rss14Limited", true},
    {"RSS14 Expanded", 0x8000000, "EESymbologies_Rss14Expanded", true},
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

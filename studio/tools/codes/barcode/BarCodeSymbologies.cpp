#include "tools/codes/barcode/BarCodeSymbologies.h"

#include "barcode/ESymbologies.h"

namespace Veltrane::TalvekStudio
{

namespace
{

using namespace Ambrix;

/// A symbology's bit within its family's mask: its value without the family's bit.
constexpr std::uint32_t OwnBit(ESymbologies symbology)
{
    return symbology & ~(kStandardFamilyBit | kAdditionalFamilyBit);
}

constexpr SymbologyBox kStandard[] = {
    {"Codabar", "ESymbologies_Codabar", OwnBit(ESymbologies_Codabar)},
    {"Code 128", "ESymbologies_Code128", OwnBit(ESymbologies_Code128)},
    {"Code 25 Interleaved", "ESymbologies_Code25Interleaved", OwnBit(ESymbologies_Code25Interleaved)},
    {"Code 39", "ESymbologies_Code39", OwnBit(ESymbologies_Code39)},
    {"EAN 128", "ESymbologies_Ean128", OwnBit(ESymbologies_Ean128)},
    {"EAN 13", "ESymbologies_Ean13", OwnBit(ESymbologies_Ean13)},
    {"MSI", "ESymbologies_Msi", OwnBit(ESymbologies_Msi)},
    {"UPC A", "ESymbologies_UpcA", OwnBit(ESymbologies_UpcA)},
    {"UPC E", "ESymbologies_UpcE", OwnBit(ESymbologies_UpcE)},
};

constexpr SymbologyBox kAdditional[] = {
    {"Binary Code", "ESymbologies_BinaryCode", OwnBit(ESymbologies_BinaryCode)},
    {"ADS Anker", "ESymbologies_AdsAnker", OwnBit(ESymbologies_AdsAnker)},
    {"BC 412", "ESymbologies_Bc412", OwnBit(ESymbologies_Bc412)},
    {"Code 11", "ESymbologies_Code11", OwnBit(ESymbologies_Code11)},
    {"Code 2/5 Datalogic", "ESymbologies_Code25Datalogic", OwnBit(ESymbologies_Code25Datalogic)},
    {"Code 2/5 Matrix", "ESymbologies_Code25Matrix", OwnBit(ESymbologies_Code25Matrix)},
    {"Code 2/5 IATA", "ESymbologies_Code25Iata", OwnBit(ESymbologies_Code25Iata)},
    {"Code 2/5 Industry", "ESymbologies_Code25Industry", OwnBit(ESymbologies_Code25Industry)},
    {"Code 2/5 Compressed", "ESymbologies_Code25Compressed", OwnBit(ESymbologies_Code25Compressed)},
    {"Code 2/5 Inverted", "ESymbologies_Code25Inverted", OwnBit(ESymbologies_Code25Inverted)},
    {"Code 32", "ESymbologies_Code32", OwnBit(ESymbologies_Code32)},
    {"Code 39 Extended", "EESymbologies_Code39Extended", OwnBit(EESymbologies_Code39Extended)},
    {"Code 39 Reduced", "EESymbologies_Code39Reduced", OwnBit(EESymbologies_Code39Reduced)},
    {"Code 93", "ESymbologies_Code93", OwnBit(ESymbologies_Code93)},
    {"Code 93 Extended", "EESymbologies_Code93Extended", OwnBit(EESymbologies_Code93Extended)},
    {"Code BCD Matrix", "ESymbologies_CodeBcdMatrix", OwnBit(ESymbologies_CodeBcdMatrix)},
    {"Code C.I.P.", "ESymbologies_CodeCip", OwnBit(ESymbologies_CodeCip)},
    {"Code STK", "ESymbologies_CodeStk", OwnBit(ESymbologies_CodeStk)},
    {"EAN 8", "ESymbologies_Ean8", OwnBit(ESymbologies_Ean8)},
    {"IBM Delta Distance A", "ESymbologies_IbmDeltaDistanceA", OwnBit(ESymbologies_IbmDeltaDistanceA)},
    {"Plessey", "ESymbologies_Plessey", OwnBit(ESymbologies_Plessey)},
    {"Telepen", "ESymbologies_Telepen", OwnBit(ESymbologies_Telepen)},
    {"Code 13", "ESymbologies_Code13", OwnBit(ESymbologies_Code13)},
    {"RSS14", "ESymbologies_Rss14", OwnBit(ESymbologies_Rss14), true},
    {"RSS14 Limited", "EESymbologies_Rss14Limited", OwnBit(EESymbologies_Rss14Limited), true},
    {"RSS14 Expanded", "EESymbologies_Rss14Expanded", OwnBit(EESymbologies_Rss14Expanded), true},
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

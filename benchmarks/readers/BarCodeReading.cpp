#include "Readers.h"
#include "barcode/BarCode.h"

#include <map>

namespace Veltrane::ReadRates
{
namespace
{

using namespace Ambrix;

uint32_t MaskOf(const std::string& symbology)
{
    static const std::map<std::string, uint32_t, std::less<>> masks = {
        {"Codabar", ESymbologies_Codabar},
        {"Code128", ESymbologies_Code128},
        {"Code39", ESymbologies_Code39},
        {"Code39Ext", EESymbologies_Code39Extended},
        {"Code93", ESymbologies_Code93},
        {"DataBar", ESymbologies_Rss14},
        {"DataBarExpanded", EESymbologies_Rss14Expanded},
        {"DataBarLimited", EESymbologies_Rss14Limited},
        {"EAN13", ESymbologies_Ean13},
        {"EAN8", ESymbologies_Ean8},
        {"ITF", ESymbologies_Code25Interleaved},
        {"UPCA", ESymbologies_UpcA},
        {"UPCE", ESymbologies_UpcE},
        {std::string(kNoSymbology), ESymbologies_Ean13 | ESymbologies_UpcA | ESymbologies_Code128}};
    return masks.at(symbology.substr(0, symbology.find('+')));
}

/// The six digits of UPC E stand for a UPC A number, from which zeros are left out.
std::string ExpandUpcE(const std::string& six)
{
    const size_t kept = six[5] <= '2' ? 2 : six[5] == '3' ? 3 : six[5] == '4' ? 4 : 5;
    std::string digits = "00" + six.substr(0, kept) + (kept == 2 ? six.substr(5) : "");
    const std::string tail = kept == 5 ? six.substr(5) : six.substr(kept, 5 - kept);
    digits += std::string(12 - digits.size() - tail.size(), '0') + tail;

    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i)
        sum += (digits[i] - '0') * (i % 2 == 1 ? 3 : 1);
    return digits + static_cast<char>('0' + (10 - sum % 10) % 10);
}

/// Checks are verified where a symbol must have one. In Codabar, Code 39 and Interleaved 2 of 5 it is optional.
Payloads ReadBarCode(EROIBW8& image, const std::string& symbology)
{
    const uint32_t mask = MaskOf(symbology);
    const bool isStandard = (mask & 1) != 0;
    EBarCode reader;
    reader.SetStandardSymbologies(isStandard ? mask : 0);
    reader.SetAdditionalSymbologies(isStandard ? 0 : mask);
    reader.SetVerifyChecksum(symbology != "Codabar" && symbology != "ITF" && !symbology.starts_with("Code39"));
    std::string text;
    reader.Read(&image, text);

    const ESymbologies found = reader.GetDecodedSymbology(0);
    if (found == ESymbologies_UpcE)
        return {ExpandUpcE(text)};
    if (found != ESymbologies_Ean13 && found != ESymbologies_Ean8 && found != ESymbologies_UpcA)
        return {text};
    reader.SetVerifyChecksum(false); // Their check digit is part of the number.
    return {(found == ESymbologies_UpcA ? "0" : "") + reader.GetDecodedString(found)};
}

const Registration registration(CodeKind::BarCode, ReadBarCode);

} // namespace
} // namespace Veltrane::ReadRates

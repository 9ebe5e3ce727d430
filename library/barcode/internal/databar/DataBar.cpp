#include "barcode/internal/databar/DataBar.h"

#include "barcode/internal/decoder/CheckCharacters.h"

namespace Veltrane::Ambrix::BarCodes
{

std::optional<std::string> DataBar::Decode(ESymbologies id, std::string_view pattern)
{
    constexpr size_t kRss14Modules = 96, kLimitedModules = 74, kFewestExpandedModules = 102, kMostExpandedModules = 543;

    // Two elements more at each end let a character be measured wherever it lies.
    std::vector<int> row{1, 1};
    size_t total = 0;
    for (const char digit : pattern)
        total += row.emplace_back(digit - '0');
    row.insert(row.end(), {1, 1});

    if (id == ESymbologies_Rss14 && total == kRss14Modules)
        return DecodeRss14(row);
    if (id == EESymbologies_Rss14Limited && total == kLimitedModules)
        return DecodeLimited(row);
    if (id == EESymbologies_Rss14Expanded && total >= kFewestExpandedModules && total <= kMostExpandedModules)
        return DecodeExpanded(row);
    return {};
}

std::string DataBar::Digits(uint64_t number, size_t count)
{
    const std::string digits = std::to_string(number);
    return std::string(count - std::min(count, digits.size()), '0') + digits;
}

std::string DataBar::ItemNumberField(const std::string& digits)
{
    return "01" + digits + Gs1CheckDigit(digits);
}

} // namespace Veltrane::Ambrix::BarCodes

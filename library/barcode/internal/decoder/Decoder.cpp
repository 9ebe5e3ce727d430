#include "barcode/internal/decoder/Decoder.h"

#include "barcode/internal/databar/DataBar.h"

#include <algorithm>

namespace Veltrane::Ambrix::BarCodes
{
namespace
{

/// The bars are the bits of a number, the wide ones being 1.
Result DecodeBinaryCode(const Symbology& symbology, std::string_view pattern)
{
    constexpr size_t kMostElements = 23;
    if (pattern.size() > kMostElements)
        return {&symbology, EError_InvalidNumberOfBars};
    int number = 0;
    for (size_t i = 0; i < pattern.size(); i += 2)
        number = 2 * number + (pattern[i] == 'V');
    return {&symbology, EError_Ok, {std::to_string(number), std::to_string(number)}};
}

Result DecodeDataBar(const Symbology& symbology, std::string_view pattern)
{
    const std::optional<std::string> text = DataBar::Decode(symbology.id, pattern);
    return text ? Result{&symbology, EError_Ok, {*text, *text}}
                : Result{&symbology, EError_IncoherentBarSpaceThickness};
}

Result DecodeCharacters(const Symbology& symbology, const std::string& pattern, const Frame& frame, bool verify)
{
    const std::optional<std::string> values = MatchCharacters(symbology, pattern, frame);
    const std::optional<Message> message =
        values && !values->empty() ? Translate(symbology.id, *values, frame) : std::nullopt;
    if (!message)
        return {
            .symbology = &symbology, .status = EError_IncoherentBarSpaceThickness, .isMalformed = values.has_value()};
    return {&symbology, verify && !message->checkPassed ? EError_InvalidChecksum : EError_Ok, *message};
}

Result Try(const Symbology& symbology, std::span<const float> widths, const WidthThresholds& thresholds,
           const DecodingSettings& settings)
{
    if (!settings.module && widths.size() <= symbology.StartLength() + symbology.StopLength())
        return {&symbology, EError_UnrecognizedSignature};

    std::string pattern =
        symbology.model == WidthModel::Modules
            ? MakeModulePattern(widths, settings.module ? *settings.module : EstimateModule(symbology, widths))
            : MakeNarrowWidePattern(symbology, widths, thresholds);
    if (symbology.id == ESymbologies_BinaryCode)
        return DecodeBinaryCode(symbology, pattern);
    if (symbology.IsDataBar())
        pattern.insert(pattern.begin(), '1'); // It begins with a space, which is lost in the margin.

    const std::optional<Frame> frame = MatchFrame(symbology, pattern);
    if (!frame)
        return {&symbology, EError_UnrecognizedSignature};
    return symbology.IsDataBar() ? DecodeDataBar(symbology, pattern)
                                 : DecodeCharacters(symbology, pattern, *frame, settings.verifyChecksum);
}

} // namespace

bool DecodingSettings::IsEnabled(const Symbology& symbology) const
{
    const uint32_t mask = symbology.IsStandard() ? standardMask : additionalMask;
    return (mask & symbology.id & ~(kStandardFamily | kAdditionalFamily)) != 0;
}

int Result::Score() const
{
    const int bonus = symbology->IsStandard();
    switch (status)
    {
    case EError_Ok: return 8 + bonus;
    case EError_InvalidChecksum: return 6 + bonus;
    case EError_IncoherentBarSpaceThickness: return symbology->IsDataBar() ? 0 : 4 + bonus;
    case EError_InvalidNumberOfBars: return 2;
    case EError_UnrecognizedSignature: return bonus;
    default: return -1;
    }
}

DecodingList UniformResults(EError status)
{
    DecodingList list;
    for (const Symbology& symbology : AllSymbologies())
        list.push_back({&symbology, status});
    return list;
}

DecodingList Decode(std::vector<float> widths, const DecodingSettings& settings)
{
    const WidthThresholds thresholds(widths);
    DecodingList list = UniformResults(EError_SymbologyNotEnabled);
    for (const bool isReversed : {false, true})
    {
        for (Result& result : list)
        {
            if (!settings.IsEnabled(*result.symbology) || result.status == EError_Ok ||
                result.status == EError_InvalidChecksum)
                continue;
            Result attempt = Try(*result.symbology, widths, thresholds, settings);
            attempt.isReversed = isReversed && attempt.status == EError_Ok;
            if (!result.isMalformed || attempt.Score() > result.Score())
                result = std::move(attempt);
        }
        std::ranges::reverse(widths);
    }
    std::ranges::stable_sort(list, std::greater(), &Result::Score);
    return list;
}

} // namespace Veltrane::Ambrix::BarCodes

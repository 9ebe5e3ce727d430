#include "matrixcode/internal/reading/StableDecoder.h"

#include <bitset>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr size_t kMostOtherThresholds = 100;

/// The thresholds that each change at least one more module, the nearest first.
std::vector<int> OtherThresholds(const ModuleLevels& levels, int threshold)
{
    std::bitset<UINT8_MAX + 1> sampled;
    for (const float level : levels)
        if (level != kNotSampled)
            sampled.set(RoundToNearest(level));

    std::vector<int> thresholds;
    for (int distance = 1; distance <= UINT8_MAX; ++distance)
        for (const int level : {threshold - distance, threshold + distance})
            if (level >= 0 && level <= UINT8_MAX && sampled[level] && thresholds.size() < kMostOtherThresholds)
                thresholds.push_back(level < threshold ? level : level + 1);
    return thresholds;
}

} // namespace

Attempt StableDecoder::GetStableDecoding(const ModuleLevels& levels)
{
    m_context.CheckTimeOut();
    if (levels.empty() || !Classify(levels, m_hypothesis.readingThreshold))
        return std::nullopt;

    const bool isWeak = m_hypothesis.size == ELogicalSize_10x10 || m_hypothesis.size == ELogicalSize_12x12;
    if (isWeak && !m_decoder.Grid().CheckFinderAndClock())
        return std::nullopt;

    std::optional<std::string> text = DecodeGrid();
    if (!text || (isWeak && m_triedGrids && !IsConfirmed(*text)))
        return std::nullopt;
    if (m_decoder.CorrectedModules() > 0)
        text = Stabilise(levels, *text);
    if (!text || !FitsSymbol(m_hypothesis.size, *text))
        return std::nullopt;

    return DecodedSymbol{.text = std::move(*text),
                         .size = m_hypothesis.size,
                         .family = m_decoder.Family(),
                         .contrast = m_hypothesis.contrast,
                         .readingThreshold = m_hypothesis.readingThreshold,
                         .corners = {},
                         .grid = m_decoder.Grid(),
                         .errorsCorrected = m_decoder.CorrectedModules(),
                         .unusedErrorCorrection = m_decoder.UnusedErrorCorrection()};
}

bool StableDecoder::Classify(const ModuleLevels& levels, int threshold)
{
    const bool inkIsDark = m_hypothesis.contrast == EMatrixCodeContrastMode_BlackOnWhite;
    const Module dark = inkIsDark ? Module::Ink : Module::Background,
                 light = inkIsDark ? Module::Background : Module::Ink;

    m_decoder.SetLogicalSize(m_hypothesis.size);
    Module* modules = &m_decoder.Grid().At(0, 0);
    std::transform(levels.begin(), levels.end(), modules, modules, [=](float level, Module blank) {
        return level == kNotSampled ? blank : level < static_cast<float>(threshold) ? dark : light;
    });
    return !m_triedGrids || m_triedGrids->Insert(m_decoder.Grid());
}

std::optional<std::string> StableDecoder::DecodeGrid()
{
    std::string text;
    const bool decoded = m_decoder.ReadCodewords() == EError_Ok && m_decoder.DecodeCodewords(text) == EError_Ok;
    return decoded ? std::optional(std::move(text)) : std::nullopt;
}

bool StableDecoder::IsConfirmed(const std::string& text)
{
    m_recentTexts[m_nextRecentText] = text;
    m_nextRecentText = (m_nextRecentText + 1) % m_recentTexts.size();
    return std::count(m_recentTexts.begin(), m_recentTexts.end(), text) == std::ssize(m_recentTexts);
}

std::optional<std::string> StableDecoder::Stabilise(const ModuleLevels& levels, const std::string& text)
{
    ModuleGrid settled = m_decoder.Grid();
    int errors = m_decoder.CorrectedModules();
    for (const int threshold : OtherThresholds(levels, m_hypothesis.readingThreshold))
    {
        if (Classify(levels, threshold) && DecodeGrid() == text)
            errors -= settled.SettleCorrectedModules(m_decoder.Grid());
        if (errors == 0)
            break;
    }

    settled.RestoreSampledGrid();
    m_decoder.Grid() = std::move(settled);
    return DecodeGrid();
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

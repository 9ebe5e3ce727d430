#include "matching/EMatcher.h"

#include "core/Rounding.h"
#include "core/drawing/EDrawAdapter.h"
#include "core/engine/Checks.h"
#include "core/engine/WorkImage.h"
#include "imaging/filters/Convolution.h"
#include "matching/internal/PyramidSearch.h"
#include "matching/internal/Reductions.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <tuple>

namespace Veltrane::Ambrix
{

using namespace ZarnMatch;

namespace
{

constexpr float kCornerMarkSize = 10;

template <class Pixel>
constexpr bool kIsGrey = Pixel::kType == EImageType_BW8;

/// A scale is a ratio of sizes: a negative one would mirror the pattern, which no search does.
float CheckedScale(float scale)
{
    Check(scale > 0 && std::isfinite(scale), EError_Parameter1OutOfRange);
    return scale;
}

/// What a template file can carry past the setters.
void CheckSearchSettings(const EMatcherSettings& settings)
{
    const auto refuse = [](const std::string& message) { throw EException(EError_ParametersOutOfRange, message); };
    for (const auto& [low, high, axis] : {std::tuple{settings.minScaleX, settings.maxScaleX, "X"},
                                          std::tuple{settings.minScaleY, settings.maxScaleY, "Y"}})
    {
        if (!(low > 0 && high > 0 && std::isfinite(low) && std::isfinite(high)))
            refuse(std::string("The scales must be positive - Check SetMinScale") + axis + " and SetMaxScale" + axis);
        if (low > high)
            refuse(std::string("The minimum scale is above the maximum - Check SetMinScale") + axis +
                   " and SetMaxScale" + axis);
    }
    if (!std::isfinite(settings.minAngle) || !std::isfinite(settings.maxAngle))
        refuse("The angles must be finite - Check SetMinAngle and SetMaxAngle");
    if (std::isnan(settings.minScore) || std::isnan(settings.initialMinScore))
        refuse("The least score is not a number - Check SetMinScore and SetInitialMinScore");
    if (settings.correlationMode < CorrelationMode_Standard || settings.correlationMode > CorrelationMode_Normalized)
        refuse("Unknown correlation mode " + std::to_string(settings.correlationMode) + " - Use SetCorrelationMode");
    if (settings.contrastMode < EMatchContrastMode_Normal || settings.contrastMode > EMatchContrastMode_Any)
        refuse("Unknown contrast mode " + std::to_string(settings.contrastMode) + " - Use SetContrastMode");
}

/// The pattern itself and every halving that still has the least area.
uint32_t CountLevels(int width, int height, uint32_t minArea)
{
    uint32_t levels = 0;
    for (; int64_t{width} * height >= minArea; width = Halved(width), height = Halved(height))
        Check(++levels <= EMatcherSettings::kMaxLevels, EError_PatternTooLarge);
    Check(levels > 0, EError_PatternTooSmall);
    return levels;
}

/// The pattern's pixels, title and colour system in an image of their own, copied straight from its rows: the pattern
/// cannot be a ROI of an image that is made here.
template <class Pixel>
std::shared_ptr<EImage<Pixel>> CopyOfPattern(const EROI<Pixel>& pattern)
{
    auto copy = std::make_shared<EImage<Pixel>>(pattern.GetWidth(), pattern.GetHeight());
    copy->SetColorSystem(pattern.GetColorSystem());
    copy->SetTitle(pattern.GetTitle());
    if (!copy->IsVoid())
    {
        const PixelView from = CheckedView(&pattern), to(*copy);
        for (int y = 0; y < from.height; ++y)
            std::memcpy(to.Row(y), from.Row(y), from.RowBytes());
    }
    return copy;
}

/// The changes of pose that move the pixels of a pattern of this size by one pixel on average, the angle in `unit`.
EMatcher::PatternSteps StepsOfPattern(int patternWidth, int patternHeight, EAngleUnit unit)
{
    const double width = patternWidth, height = patternHeight, diagonal = std::hypot(width, height);
    const double meanRadius = width * width * std::log((height + diagonal) / width) / (12 * height) +
                              height * height * std::log((width + diagonal) / height) / (12 * width) + diagonal / 6;
    const auto step = static_cast<float>(1 / meanRadius);
    return {Zarn::FromRadians(step), float(4 / width), float(4 / height), step, unit};
}

/// The pixels of the halvings of a searched ROI, rows starting on cache lines. A code reader makes tens of thousands of
/// small searches, each of which would otherwise take its levels from the heap: those that need at most kKeptBytes
/// share one block kept on each thread. A larger search takes each level from the heap for itself alone, as scratch
/// pixels are taken elsewhere: one block of all its levels, freed again, moved the heap's threshold for mapping blocks
/// above that of the images around it, and raised the peak of a QR read of noise by 4 MB.
class ReducedTargets
{
public:
    ReducedTargets(const PixelView& target, uint32_t levels)
    {
        int64_t bytes = 0;
        int width = target.width, height = target.height;
        for (uint32_t level = 1; level < levels; ++level)
        {
            width = Halved(width);
            height = Halved(height);
            const int64_t rowBytes = (int64_t{width} * target.bitsPerPixel + 7) / 8;
            const int64_t pitch = (rowBytes + kCacheLine - 1) / kCacheLine * kCacheLine;
            Check(pitch <= std::numeric_limits<int>::max() / height, EError_ImageTooLarge);
            m_views[level] = {nullptr, width, height, static_cast<int>(pitch), target.bitsPerPixel};
            m_offsets[level] = bytes;
            bytes += pitch * height;
        }

        if (bytes > kKeptBytes)
        {
            for (uint32_t level = 1; level < levels; ++level)
            {
                m_large[level] = WorkImage(m_views[level].width, m_views[level].height, target.bitsPerPixel);
                m_views[level] = m_large[level].View();
            }
            return;
        }
        thread_local std::vector<uint8_t> kept; // grows to the largest search kept, at most kKeptBytes and a line
        if (kept.size() < size_t(bytes + kCacheLine))
            kept.resize(size_t(bytes + kCacheLine));
        const auto first = (reinterpret_cast<uintptr_t>(kept.data()) + kCacheLine - 1) / kCacheLine * kCacheLine;
        for (uint32_t level = 1; level < levels; ++level)
            m_views[level].pixels = reinterpret_cast<uint8_t*>(first + uintptr_t(m_offsets[level]));
    }

    const PixelView& Level(uint32_t level) const { return m_views[level]; }

private:
    static constexpr int64_t kCacheLine = 64;
    static constexpr int64_t kKeptBytes = 16 * 1024; // the levels of a window of some 160 pixels square

    std::array<PixelView, EMatcherSettings::kMaxLevels> m_views;
    std::array<int64_t, EMatcherSettings::kMaxLevels> m_offsets{};
    std::array<WorkImage, EMatcherSettings::kMaxLevels> m_large;
};

} // namespace

void EMatcher::SetMinReducedArea(uint32_t value)
{
    m_settings.minReducedArea = value;
    m_patternLearnt = false;
}

void EMatcher::SetFilteringMode(FilteringMode value)
{
    m_settings.filteringMode = value;
    if (value >= FilteringMode_Uniform && value <= FilteringMode_Gradient)
        m_settings.copyFirstImage = value == FilteringMode_Gradient;
    m_patternLearnt = false;
    m_planesPerPixel = 0;
}

void EMatcher::SetDontCareThreshold(uint32_t value)
{
    Check(value <= 255, EError_Parameter1OutOfRange);
    m_settings.dontCareThreshold = value;
}

void EMatcher::SetMinScale(float scale)
{
    m_settings.minScaleX = m_settings.minScaleY = CheckedScale(scale);
    m_settings.isotropicScale = true;
}

void EMatcher::SetMaxScale(float scale)
{
    m_settings.maxScaleX = m_settings.maxScaleY = CheckedScale(scale);
    m_settings.isotropicScale = true;
}

void EMatcher::SetMinScaleX(float scale)
{
    m_settings.minScaleX = CheckedScale(scale);
    m_settings.isotropicScale = false;
}

void EMatcher::SetMaxScaleX(float scale)
{
    m_settings.maxScaleX = CheckedScale(scale);
    m_settings.isotropicScale = false;
}

void EMatcher::SetMinScaleY(float scale)
{
    m_settings.minScaleY = CheckedScale(scale);
    m_settings.isotropicScale = false;
}

void EMatcher::SetMaxScaleY(float scale)
{
    m_settings.maxScaleY = CheckedScale(scale);
    m_settings.isotropicScale = false;
}

void EMatcher::SetMinAngle(float value)
{
    Check(std::isfinite(value), EError_Parameter1OutOfRange);
    m_settings.minAngle = value;
}

void EMatcher::SetMaxAngle(float value)
{
    Check(std::isfinite(value), EError_Parameter1OutOfRange);
    m_settings.maxAngle = value;
}

void EMatcher::SetMinScore(float value)
{
    Check(!std::isnan(value), EError_Parameter1OutOfRange);
    m_settings.minScore = value;
}

void EMatcher::SetInitialMinScore(float value)
{
    Check(!std::isnan(value), EError_Parameter1OutOfRange);
    m_settings.initialMinScore = value;
}

void EMatcher::SetCorrelationMode(CorrelationMode value)
{
    CheckRange(value, CorrelationMode_Standard, CorrelationMode_Normalized, EError_Parameter1OutOfRange);
    m_settings.correlationMode = value;
}

void EMatcher::SetContrastMode(EMatchContrastMode value)
{
    CheckRange(value, EMatchContrastMode_Normal, EMatchContrastMode_Any, EError_Parameter1OutOfRange);
    m_settings.contrastMode = value;
}

void EMatcher::SetMaxPositions(uint32_t value)
{
    m_positions.clear();
    m_settings.maxPositions = value;
}

void EMatcher::SetMaxInitialPositions(uint32_t value)
{
    m_positions.clear();
    m_settings.maxInitialPositions = value;
}

void EMatcher::GetPixelDimensions(float& width, float& height) const
{
    width = m_settings.pixelWidth;
    height = m_settings.pixelHeight;
}

void EMatcher::SetPixelDimensions(float width, float height)
{
    // A size of a pixel that is not positive would fold or flatten the drawn positions.
    Check(width > 0 && std::isfinite(width), EError_Parameter1OutOfRange);
    Check(height > 0 && std::isfinite(height), EError_Parameter2OutOfRange);
    m_settings.pixelWidth = width;
    m_settings.pixelHeight = height;
}

void EMatcher::LearnPattern(const EROIBW8* pattern)
{
    m_patternLearnt = false;
    if (pattern)
        Learn(*pattern, false);
}

void EMatcher::LearnPattern(const EROIC24* pattern)
{
    m_patternLearnt = false;
    if (pattern)
        Learn(*pattern, false);
}

/// A filtered pattern is level 0 already, as a template file holds it.
template <class Pixel>
void EMatcher::Learn(const EROI<Pixel>& pattern, bool isFiltered)
{
    Check(pattern.GetTopParent() != nullptr, EError_NoImageAncestor);
    uint32_t count = CountLevels(pattern.GetWidth(), pattern.GetHeight(), m_settings.minReducedArea);
    const FilteringMode mode = kIsGrey<Pixel> ? m_settings.filteringMode : FilteringMode_Uniform;
    CheckRange(mode, FilteringMode_Uniform, FilteringMode_Gradient, EError_InvalidFilteringModeToLearn);

    auto finest = CopyOfPattern(pattern);
    if (mode == FilteringMode_Gradient && !isFiltered)
        ZarnImage::ConvolGradient(&pattern, finest.get());

    std::vector<std::shared_ptr<const EBaseROI>> levels;
    levels.reserve(count);
    levels.push_back(std::move(finest));
    const uint32_t threshold = m_settings.dontCareThreshold;
    while (levels.size() < count)
    {
        const PixelView source(*levels.back());
        auto level = std::make_shared<EImage<Pixel>>(Halved(source.width), Halved(source.height));
        (mode == FilteringMode_LowPass ? ReduceLowPassMasked : ReduceUniformMasked)(source, PixelView(*level),
                                                                                    threshold);
        levels.push_back(std::move(level));
    }

    if constexpr (kIsGrey<Pixel>)
    {
        m_settings.limits = {};
        while (count > 0 && CountPixelsAtLeast(PixelView(*levels[count - 1]), threshold) < m_settings.minReducedArea)
            --count;
    }
    m_levels = std::move(levels);
    m_numReductions = count;
    m_planesPerPixel = pattern.GetPlanesPerPixel();
    m_patternLearnt = true;
    ComputePatternSteps();
}

template void EMatcher::Learn(const EROIBW8&, bool);
template void EMatcher::Learn(const EROIC24&, bool);

void EMatcher::ComputePatternSteps()
{
    if (m_levels.empty())
        return;

    // The steps follow from the size and the angle unit alone, and a code reader learns thousands of patterns of a
    // few sizes one after another: those of the last size learnt on this thread are kept.
    struct StepsOfSize
    {
        int width = -1, height = -1;
        PatternSteps steps;
    };
    thread_local StepsOfSize last;
    const int width = GetPatternWidth(), height = GetPatternHeight();
    const EAngleUnit unit = Zarn::GetAngleUnit();
    if (width != last.width || height != last.height || unit != last.steps.angleUnit)
        last = {width, height, StepsOfPattern(width, height, unit)};
    m_steps = last.steps;
}

EMatcher::PatternSteps EMatcher::GetPatternSteps() const
{
    PatternSteps steps = m_steps;
    steps.angleUnit = Zarn::GetAngleUnit();
    if (steps.angleUnit != m_steps.angleUnit)
    {
        const float radians = [&] {
            const AngleUnitPelk unitOfLearning(m_steps.angleUnit);
            return Zarn::ToRadians(m_steps.angle);
        }();
        steps.angle = Zarn::FromRadians(radians);
    }
    return steps;
}

const EBaseROI* EMatcher::GetPatternImage(uint32_t level) const
{
    Check(level < m_numReductions, EError_Parameter1OutOfRange);
    return m_levels[level].get();
}

EImageType EMatcher::GetPatternPixelType() const
{
    Check(m_patternLearnt, EError_NoPatternLearnt);
    return GetPatternImage(0)->GetType();
}

void EMatcher::Match(const EROIBW8* roi)
{
    SearchPyramid(roi);
}

void EMatcher::Match(const EROIC24* roi)
{
    SearchPyramid(roi);
}

template <class Pixel>
void EMatcher::SearchPyramid(const EROI<Pixel>* roi)
{
    Check(m_patternLearnt, EError_NoPatternLearnt);
    Check(m_levels[0]->GetType() == Pixel::kType,
          kIsGrey<Pixel> ? EError_GrayLevelImageExpected : EError_ColorImageExpected);
    Check(CheckNotNull(roi).GetTopParent() != nullptr, EError_NoImageAncestor);
    Check(m_numReductions > 0, EError_NoPatternLearnt);
    Check(!roi->IsEmpty(), EError_NoImageLearnt);
    CheckSearchSettings(m_settings);

    PixelView target = CheckedView(roi);
    EImage<Pixel> gradient;
    if (kIsGrey<Pixel> && m_settings.filteringMode == FilteringMode_Gradient)
    {
        gradient.SetSize(roi);
        ZarnImage::ConvolGradient(roi, &gradient);
        target = PixelView(gradient);
    }

    ReducedTargets reduced(target, m_numReductions);
    std::array<PyramidLevel, EMatcherSettings::kMaxLevels> pyramid;
    pyramid[0] = {PixelView(*m_levels[0]), target};
    for (uint32_t level = 1; level < m_numReductions; ++level)
    {
        const PixelView source = pyramid[level - 1].target;
        target = reduced.Level(level);
        if (!kIsGrey<Pixel>)
            ReduceUniformMasked(source, target, m_settings.dontCareThreshold);
        else if (m_settings.filteringMode == FilteringMode_LowPass)
            ReduceLowPassMasked(source, target, 0);
        else
            ReduceUniform(source, target);
        pyramid[level] = {PixelView(*m_levels[level]), target};
    }

    m_positions = FindPositions(std::span(pyramid.data(), m_numReductions), m_settings, GetPatternSteps());
    m_searchOrgX = roi->GetTotalOrgX();
    m_searchOrgY = roi->GetTotalOrgY();
}

EMatchPosition EMatcher::GetPosition(uint32_t index) const
{
    Check(index < m_positions.size(), EError_Parameter1OutOfRange);
    return m_positions[index];
}

void EMatcher::Draw(EDrawAdapter* adapter, uint32_t index, bool cornerMark, float zoomX, float zoomY, float panX,
                    float panY) const
{
    if (m_numReductions == 0)
        return;
    CheckNotNull(adapter);
    Check(index < m_positions.size(), EError_Parameter2OutOfRange);

    const EMatchPosition& position = m_positions[index];
    const LinearMap pose = ComputeAffine({position.Angle, position.ScaleX, position.ScaleY}, m_settings.pixelWidth,
                                         m_settings.pixelHeight);
    const ViewTransform view(zoomX, zoomY, position.CenterX + float(m_searchOrgX) + panX,
                             position.CenterY + float(m_searchOrgY) + panY);
    const auto toDevice = [&](float x, float y, float insetX = 0, float insetY = 0) {
        return DevicePoint{RoundToNearest(view.X(pose.X(x, y)) - insetX),
                           RoundToNearest(view.Y(pose.Y(x, y)) - insetY)};
    };
    const auto line = [&](DevicePoint from, DevicePoint to) { adapter->DrawLine(from.x, from.y, to.x, to.y); };

    const float right = float(GetPatternWidth()) / 2, bottom = float(GetPatternHeight()) / 2;
    const DevicePoint corners[] = {toDevice(-right, -bottom), toDevice(right, -bottom, 1, 0),
                                   toDevice(right, bottom, 1, 1), toDevice(-right, bottom, 0, 1)};
    for (int i = 0; i < 4; ++i)
        line(corners[i], corners[(i + 1) % 4]);
    if (cornerMark)
        line(toDevice(kCornerMarkSize - right, -bottom), toDevice(-right, kCornerMarkSize - bottom));
}

} // namespace Veltrane::Ambrix

#include "blob/coded/ECodedElement.h"

#include "blob/coded/ELayer.h"
#include "blob/coded/internal/LayerFeatureCache.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::Ambrix
{
namespace
{

/// Summarises every component of a layer at once: one pass over the runs in raster order reads them where they lie,
/// where following each chain would jump about the run table. The sums are exact integers, so the order is free.
PodArray<RunSummary> SummarizeComponents(const RunTable& table, const ComponentTable& components)
{
    struct TwiceSums
    {
        int64_t x;
        int64_t y;
    };
    PodArray<RunSummary> summaries;
    PodArray<TwiceSums> sums;
    summaries.Resize(components.components.size());
    sums.Resize(components.components.size());

    const std::span<const ERun> runs = table.GetRuns();
    const ComponentTable::Link* links = components.runs.data();
    for (size_t number = 0; number < runs.size(); ++number)
    {
        const ERun& run = runs[number];
        const uint32_t component = links[number].component, length = run.Length();
        RunSummary& summary = summaries[component];
        if (summary.area == 0)
        {
            // The first run of a component in raster order is the leftmost one of its top row.
            summary.limits = {run.start, run.row, run.end, run.row};
            summary.contourX = run.start;
        }
        summary.area += length;
        summary.largestRun = std::max(summary.largestRun, length);
        summary.limits.left = std::min(summary.limits.left, run.start);
        summary.limits.right = std::max(summary.limits.right, run.end);
        summary.limits.bottom = run.row;
        sums[component].x += length * (int64_t{run.start} + run.end + 1);
        sums[component].y += length * (int64_t{run.row} * 2 + 1);
    }

    for (size_t component = 0; component < summaries.size(); ++component)
    {
        RunSummary& summary = summaries[component];
        summary.gravityCenterX = static_cast<float>(static_cast<double>(sums[component].x) / (2.0 * summary.area));
        summary.gravityCenterY = static_cast<float>(static_cast<double>(sums[component].y) / (2.0 * summary.area));
    }
    return summaries;
}

double Power(double base, uint32_t exponent)
{
    double result = 1;
    for (; exponent != 0; exponent >>= 1, base *= base)
        if (exponent & 1)
            result *= base;
    return result;
}

/// The sum of (x + 0.5 - center)^p over the pixels of a run.
double RunXMoment(const ERun& run, double center, uint32_t p)
{
    // Taken about the middle of the run, the closed forms do not cancel: a single column has no spread at all.
    const double n = run.Length(), middle = run.start + n / 2 - center, spread = n * (n * n - 1) / 12;
    switch (p)
    {
    case 0: return n;
    case 1: return n * middle;
    case 2: return n * middle * middle + spread;
    case 3: return (n * middle * middle + 3 * spread) * middle;
    }
    double sum = 0;
    for (int x = run.start; x <= run.end; ++x)
        sum += Power(x + 0.5 - center, p);
    return sum;
}

double Normaliser(uint32_t area, uint32_t p, uint32_t q)
{
    return std::pow(area, (static_cast<double>(p) + q) / 2 + 1);
}

} // namespace

uint32_t ECodedElement::GetLayerIndex() const
{
    return m_layer->GetLayerIndex();
}

uint32_t ECodedElement::GetElementIndex() const
{
    return m_layer->ElementIndexOf(m_component);
}

uint32_t ECodedElement::GetOwnerObjectNumber() const
{
    return m_layer->GetOwnerObjectNumber();
}

RunChain ECodedElement::Runs() const
{
    return {*m_layer, *m_layer->m_components, m_component};
}

const LayerFeatureCache& ECodedElement::SummarizeLayer(const ELayer& layer)
{
    LayerFeatureCache& features = layer.Features();
    features.summaries = SummarizeComponents(layer, *layer.m_components);
    return features;
}

const RunSummary& ECodedElement::Summary() const
{
    // Read four times for each element in a plain measuring loop, so the common path stays short.
    const LayerFeatureCache* features = m_layer->m_features.get();
    if (features == nullptr || features->summaries.empty()) [[unlikely]]
        features = &SummarizeLayer(*m_layer);
    return features->summaries[m_component];
}

uint32_t ECodedElement::RunCount() const
{
    return m_layer->m_components->components[m_component].runCount;
}

uint32_t ECodedElement::Area() const
{
    return Summary().area;
}

uint32_t ECodedElement::LargestRun() const
{
    return Summary().largestRun;
}

ElementLimits ECodedElement::Limits() const
{
    return Summary().limits;
}

EPath ECodedElement::ContourPoint() const
{
    return {Summary().contourX, Limits().top};
}

float ECodedElement::GravityCenterX() const
{
    return Summary().gravityCenterX;
}

float ECodedElement::GravityCenterY() const
{
    return Summary().gravityCenterY;
}

FeatureBox ECodedElement::BoundingBox() const
{
    const auto [left, top, right, bottom] = Limits();
    return {.CenterX = static_cast<float>((left + 1.0 + right) / 2),
            .CenterY = static_cast<float>((top + 1.0 + bottom) / 2),
            .Width = static_cast<float>(right - left),
            .Height = static_cast<float>(bottom - top)};
}

bool ECodedElement::IsInsideRectangle(int x, int y, int width, int height) const
{
    const auto [left, top, right, bottom] = Limits();
    return left >= x && right < int64_t{x} + width && top >= y && bottom < int64_t{y} + height;
}

float ECodedElement::NormalizedCentralMoment(uint32_t p, uint32_t q) const
{
    const auto compute = [this](uint32_t powerX, uint32_t powerY) {
        const double centerX = GravityCenterX(), centerY = GravityCenterY();
        double sum = 0;
        for (const ERun& run : Runs())
            sum += RunXMoment(run, centerX, powerX) * Power(run.row + 0.5 - centerY, powerY);
        return static_cast<float>(sum / Normaliser(Area(), powerX, powerY));
    };
    const auto computeSecondOrder = [&] { return std::array{compute(0, 2), compute(1, 1), compute(2, 0)}; };

    switch (uint64_t{p} + q)
    {
    case 0: return 1;
    case 1: return 0;
    case 2: return m_layer->Features().secondMoments.Get(m_component, computeSecondOrder)[p];
    default: return compute(p, q);
    }
}

float ECodedElement::MomentNormaliser(uint32_t p, uint32_t q) const
{
    return static_cast<float>(Normaliser(Area(), p, q));
}

} // namespace Veltrane::Ambrix

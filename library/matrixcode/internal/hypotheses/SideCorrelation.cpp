#include "matrixcode/internal/hypotheses/BorderModel.h"
#include "matrixcode/internal/hypotheses/SizeHypothesis.h"

#include <cfloat>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr float kLeastModuleSize = 3;

/// A size is sampled on the coarsest level where its modules are this large.
constexpr float kAmpleModuleSize = 6;

int SamplingLevel(float moduleSize, int levelCount)
{
    int level = 0;
    while (level + 2 < levelCount && moduleSize >= std::ldexp(kAmpleModuleSize, level + 1))
        ++level;
    return level;
}

/// Walks against the sense of the corners, so that an orientation is the index of its first timing side.
BorderModel SampleBorder(const PixelView& image, int level, const Quad& outline, SideCounts counts)
{
    const Quad centres = ModuleCentreCorners(outline, counts);
    const float scale = std::ldexp(1.f, -level);
    const auto inner = [](int64_t value, int size) {
        return static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(value, size - 2)));
    };

    BorderModel border(counts);
    for (int walked = 0; walked < kNumSides; ++walked)
    {
        const int side = kNumSides - 1 - walked;
        const Pixel from = Rounded(centres[side + 1] * scale), to = Rounded(centres[side] * scale);
        const int64_t steps = counts[side] - 1;
        for (int step = 0; step < steps; ++step)
        {
            const int x = inner(((steps - step) * from.x + int64_t{step} * to.x) / steps, image.width);
            const int y = inner(((steps - step) * from.y + int64_t{step} * to.y) / steps, image.height);
            border.Add(walked, step, GreyAt(image, {x, y}));
        }
    }
    return border;
}

} // namespace

SizeHypothesis SideCorrelationHypothesis(const ImagePyramid& pyramid, const Quad& outline, const ReadContext& context)
{
    SizeHypothesis best{.score = FLT_MIN};
    for (const int32_t listed : context.params.LogicalSizes)
    {
        const auto size = static_cast<ELogicalSize>(listed);
        const SideCounts counts = SideCounts::Of(outline, SizeOf(size));
        const float moduleSize = outline.HalfPerimeter() / static_cast<float>(counts.even + counts.odd);
        if (moduleSize < kLeastModuleSize)
            continue;

        const int level = SamplingLevel(moduleSize, pyramid.LevelCount());
        const BorderModel border = SampleBorder(PixelView(pyramid.Level(level)), level, outline, counts);
        for (int orientation = 0; orientation < kNumSides; ++orientation)
        {
            const float correlation = border.Correlation(orientation);
            const EMatrixCodeContrastMode contrast = ContrastOf(correlation > 0);
            if (std::abs(correlation) >= best.score && context.WorkingContrast().value_or(contrast) == contrast)
                best = {size, orientation, contrast, border.Threshold(contrast), level, std::abs(correlation)};
        }
    }
    return best;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

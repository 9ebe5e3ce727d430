#include "core/engine/PeakFit.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/engine/PeakFit.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::Math::HWY_NAMESPACE
{
namespace
{

namespace hn = hwy::HWY_NAMESPACE;

/// to[i] := the parabola through from[i], from[i + count] and from[i + 2 count], with these weights of the three, or
/// the middle value where the least of them, taken as std::min takes it, is a gap.
void CollapseTriples(const float* from, float* to, int count, float before, float middle, float after, float noScore)
{
    int i = 0;
#if AMBRIX_SIMD
    const hn::ScalableTag<float> floats;
    const auto weightBefore = hn::Set(floats, before), weightMiddle = hn::Set(floats, middle);
    const auto weightAfter = hn::Set(floats, after), two = hn::Set(floats, 2.0f), gap = hn::Set(floats, noScore);
    for (const int lanes = int(hn::Lanes(floats)); i + lanes <= count; i += lanes)
    {
        const auto first = hn::LoadU(floats, from + i), second = hn::LoadU(floats, from + i + count);
        const auto third = hn::LoadU(floats, from + i + 2 * count);
        auto least = hn::IfThenElse(hn::Lt(second, first), second, first);
        least = hn::IfThenElse(hn::Lt(third, least), third, least);
        const auto value = hn::Add(hn::Sub(hn::Div(hn::Mul(weightBefore, first), two), hn::Mul(weightMiddle, second)),
                                   hn::Div(hn::Mul(weightAfter, third), two));
        hn::StoreU(hn::IfThenElse(hn::Le(least, gap), second, value), floats, to + i);
    }
#endif
    for (; i < count; ++i)
    {
        const float first = from[i], second = from[i + count], third = from[i + 2 * count];
        to[i] = std::min({first, second, third}) <= noScore ? second
                                                            : before * first / 2 - middle * second + after * third / 2;
    }
}

} // namespace
} // namespace Veltrane::Ambrix::Math::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix::Math
{
namespace
{

HWY_EXPORT(CollapseTriples);

constexpr int kRounds = 7;
constexpr int kStrides[Peak::kMaxAxes] = {1, 3, 9, 27, 81};

constexpr int kMostBlockValues = 243; // 3 to the power of kMaxAxes

/// Where the values of a sub-block lie around its centre: along an axis and the `others` axes that follow it, going
/// round, with the last of them running slowest, so that the three values that collapse along it lie in three runs of
/// the block, and the runs in turn along the one before.
struct SubBlock
{
    std::array<int, Peak::kMaxAxes> axes = {};
    int others = 0;
    int count = 1;
    std::array<int, kMostBlockValues> positions = {};

    SubBlock(int axis, int others, int axisCount) : others(others)
    {
        for (int k = 0; k <= others; ++k)
            axes[k] = (axis + k) % axisCount;
        for (int k = others; k >= 0; --k)
        {
            const int stride = kStrides[axes[k]];
            // Each position gives way to its three neighbours along the new axis; from the end, so none is overwritten
            // before it is read.
            for (int i = count - 1; i >= 0; --i)
                for (int step = 1; step >= -1; --step)
                    positions[3 * i + step + 1] = positions[i] + step * stride;
            count *= 3;
        }
    }
};

/// ParabolaValue at one t, for the many triples of a sub-block: the weights of the three values are worked out once,
/// as ParabolaValue works them out.
struct ParabolaAt
{
    float before, middle, after;

    explicit ParabolaAt(float t) : before((t - 1) * t), middle((t - 1) * (t + 1)), after(t * (t + 1)) {}
};

struct Block
{
    int axes;
    float noScore;
    Peak peak = {};

    /// The three values along the sub-block's first axis, each interpolated at the peak's offsets along the others,
    /// from the block's values in the sub-block's order. The sub-block is collapsed one axis at a time, from the one
    /// that runs slowest.
    std::array<float, 3> Line(const float* values, const SubBlock& block) const
    {
        std::array<float, kMostBlockValues / 3> collapsed, again;
        const float* from = values;
        float* to = collapsed.data();
        for (int k = block.others, count = block.count; k > 0; --k)
        {
            count /= 3;
            const ParabolaAt parabola(peak.offsets[block.axes[k]]);
            AMBRIX_DISPATCH(CollapseTriples)
            (from, to, count, parabola.before, parabola.middle, parabola.after, noScore);
            from = to;
            to = to == collapsed.data() ? again.data() : collapsed.data();
        }
        return {from[0], from[1], from[2]};
    }

    void FitAxis(const float* values, int axis, const SubBlock& block)
    {
        const std::array<float, 3> line = Line(values, block);
        peak.offsets[axis] = ParabolaVertex(line[0], line[1], line[2], noScore);
        peak.value = ParabolaValue(line[0], line[1], line[2], peak.offsets[axis], noScore);
    }
};

/// The values of a sub-block, in its order.
using SubBlockValues = std::array<float, kMostBlockValues>;

void Gather(const float* center, const SubBlock& block, SubBlockValues& values)
{
    for (int i = 0; i < block.count; ++i)
        values[size_t(i)] = center[block.positions[size_t(i)]];
}

} // namespace

float ParabolaVertex(float before, float middle, float after, float noScore)
{
    const float curvature = before - 2 * middle + after;
    if (std::min({before, middle, after}) <= noScore || curvature == 0)
        return 0;
    return std::clamp((before - after) / (2 * curvature), -1.0f, 1.0f);
}

float ParabolaValue(float before, float middle, float after, float t, float noScore)
{
    if (std::min({before, middle, after}) <= noScore)
        return middle;
    return (t - 1) * t * before / 2 - (t - 1) * (t + 1) * middle + t * (t + 1) * after / 2;
}

namespace
{

/// The sub-blocks of a fit: each axis alone, for the first round, and each axis with all the others.
struct SubBlocks
{
    std::vector<SubBlock> lines, blocks;

    explicit SubBlocks(int axes)
    {
        const auto count = static_cast<size_t>(std::max(axes, 0));
        lines.reserve(count);
        blocks.reserve(count);
        for (int axis = 0; axis < axes; ++axis)
        {
            lines.emplace_back(axis, 0, axes);
            blocks.emplace_back(axis, axes - 1, axes);
        }
    }
};

/// They depend on the number of axes alone, and a matcher fits a peak at the end of every climb: they are built once
/// for each number.
const SubBlocks& SubBlocksOf(int axes)
{
    static const std::array<SubBlocks, Peak::kMaxAxes + 1> kTables = [] {
        return [&]<size_t... axes>(std::index_sequence<axes...>)
        {
            return std::array<SubBlocks, Peak::kMaxAxes + 1>{SubBlocks(int(axes))...};
        }
        (std::make_index_sequence<Peak::kMaxAxes + 1>());
    }();
    return kTables[axes];
}

} // namespace

Peak FitPeak(std::span<const float> samples, int axes, float noScore)
{
    const float* center = &samples[samples.size() / 2];
    // A peak has at most kMaxAxes axes.
    axes = std::clamp(axes, 0, Peak::kMaxAxes);
    const SubBlocks& subBlocks = SubBlocksOf(axes);

    // The samples stay as they are through the rounds: each axis gathers its sub-blocks once. The whole block in the
    // first axis's order, that axis running fastest and the last slowest, is the block itself.
    int blockSize = 1;
    for (int axis = 0; axis < axes; ++axis)
        blockSize *= 3;
    std::array<SubBlockValues, Peak::kMaxAxes> lines, blocks;
    std::array<const float*, Peak::kMaxAxes> wholeBlocks{};
    for (int axis = 0; axis < axes; ++axis)
    {
        Gather(center, subBlocks.lines[axis], lines[axis]);
        if (axis == 0)
            wholeBlocks[axis] = center - blockSize / 2;
        else
        {
            Gather(center, subBlocks.blocks[axis], blocks[axis]);
            wholeBlocks[axis] = blocks[axis].data();
        }
    }

    Block block{axes, noScore};
    for (int round = 0; round <= kRounds; ++round)
    {
        const std::array<float, Peak::kMaxAxes> before = block.peak.offsets;
        for (int axis = 0; axis < axes; ++axis)
            block.FitAxis(round == 0 ? lines[axis].data() : wholeBlocks[axis], axis,
                          round == 0 ? subBlocks.lines[axis] : subBlocks.blocks[axis]);
        // After the first, every round is the same function of the offsets: one that leaves them as they were, to
        // the bit, would be repeated exactly by all the rounds after it.
        if (round > 0 && std::memcmp(before.data(), block.peak.offsets.data(), sizeof before) == 0)
            break;
    }
    return block.peak;
}

} // namespace Veltrane::Ambrix::Math
#endif

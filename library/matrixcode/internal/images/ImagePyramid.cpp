#include "matrixcode/internal/images/ImagePyramid.h"

#include "core/engine/Checks.h"

#include <algorithm>
#include <cstring>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

std::unique_ptr<EBaseROI> MakeImage(EImageType type)
{
    switch (type)
    {
    case EImageType_BW8: return std::make_unique<EImageBW8>();
    case EImageType_BW16: return std::make_unique<EImageBW16>();
    case EImageType_BW32: return std::make_unique<EImageBW32>();
    case EImageType_C24: return std::make_unique<EImageC24>();
    default: Throw(EError_InvalidImageType);
    }
}

/// A block that sticks out of the source takes its last row or column twice. The blocks before the first are left.
template <class Combine>
void ReduceBlocks(const PixelView& source, const PixelView& destination, Combine combine, ptrdiff_t first = 0)
{
    const ptrdiff_t wholeBlocks = source.width / 2;
    for (int y = 0; y < destination.RowCount(); ++y)
    {
        const uint8_t *upper = source.Row(2 * y), *lower = source.Row(std::min(2 * y + 1, source.height - 1));
        uint8_t* out = destination.Row(y);
        for (ptrdiff_t x = first; x < wholeBlocks; ++x)
            out[x] = combine(upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]);
        if (const int last = source.width - 1; destination.width > wholeBlocks)
            out[wholeBlocks] = combine(upper[last], upper[last], lower[last], lower[last]);
    }
}

/// The mean of each block, rounded down, eight blocks at a time: the pairs of both rows are summed in the 16-bit lanes
/// of a word, whose quarters are then packed into bytes.
void AverageBlocks(const PixelView& source, const PixelView& destination)
{
    constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FF;
    const auto pairSums = [](const uint8_t* pixels) {
        uint64_t eight;
        std::memcpy(&eight, pixels, sizeof eight);
        return (eight & kLowBytes) + (eight >> 8 & kLowBytes);
    };
    const auto quarters = [](uint64_t sums) { // four sums of at most 1020 to four bytes
        const uint64_t lanes = sums >> 2 & kLowBytes, packed = lanes | lanes >> 8;
        return (packed & 0xFFFF) | (packed >> 16 & 0xFFFF0000);
    };

    const ptrdiff_t wholeBlocks = source.width / 2, groups = wholeBlocks / 8 * 8;
    ReduceBlocks(
        source, destination, [](auto... pixels) { return static_cast<uint8_t>((pixels + ...) / 4); }, groups);
    for (int y = 0; y < destination.RowCount(); ++y)
    {
        const uint8_t *upper = source.Row(2 * y), *lower = source.Row(std::min(2 * y + 1, source.height - 1));
        uint8_t* out = destination.Row(y);
        for (ptrdiff_t x = 0; x < groups; x += 8)
        {
            const uint64_t first = quarters(pairSums(upper + 2 * x) + pairSums(lower + 2 * x));
            const uint64_t second = quarters(pairSums(upper + 2 * x + 8) + pairSums(lower + 2 * x + 8));
            const uint64_t eight = first | second << 32;
            std::memcpy(out + x, &eight, sizeof eight);
        }
    }
}

} // namespace

void ImagePyramid::SetLevels(int count, EImageType type)
{
    if (count == LevelCount() && (count == 0 || type == Level(0).GetType()))
        return;
    std::vector<std::unique_ptr<EBaseROI>> levels(count);
    std::generate(levels.begin(), levels.end(), [type] { return MakeImage(type); });
    m_levels = std::move(levels);
}

EBaseROI& ImagePyramid::Level(int index) const
{
    CheckRange(index, 0, LevelCount() - 1, EError_Parameter1OutOfRange);
    return *m_levels[index];
}

EROIBW8& ImagePyramid::GreyLevel(int index) const
{
    Check(Level(index).GetType() == EImageType_BW8, EError_InvalidImageType);
    return static_cast<EROIBW8&>(Level(index));
}

void ImagePyramid::Build()
{
    if (LevelCount() > 0)
        GreyLevel(0).CheckImageMemory();
    for (int index = 1; index < LevelCount(); ++index)
        Reduce(GreyLevel(index - 1), GreyLevel(index));
}

void ImagePyramid::Reduce(const EROIBW8& source, EROIBW8& destination) const
{
    const PixelView from = CheckedView(&source);
    const int remainder = m_roundDown ? 0 : 1;
    destination.SetSize((from.width + remainder) / 2, (from.height + remainder) / 2);
    if (destination.IsEmpty())
        return;

    const PixelView to = CheckedView(&destination);
    switch (m_reduction)
    {
    case PyramidReduction::Average: return AverageBlocks(from, to);
    case PyramidReduction::Minimum: return ReduceBlocks(from, to, [](auto... pixels) { return std::min({pixels...}); });
    case PyramidReduction::Maximum: return ReduceBlocks(from, to, [](auto... pixels) { return std::max({pixels...}); });
    }
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

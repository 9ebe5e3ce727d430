#include "gauging/internal/ProfileSampling.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace Veltrane::Ambrix
{
namespace
{

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

/// For a positive divisor.
int64_t FloorDiv(int64_t dividend, int64_t divisor)
{
    return dividend / divisor - (dividend % divisor < 0);
}

int64_t CeilDiv(int64_t dividend, int64_t divisor)
{
    return -FloorDiv(-dividend, divisor);
}

/// One coordinate of a segment.
struct Axis
{
    int start;
    int delta;
    int size;         ///< Of the image.
    ptrdiff_t stride; ///< Bytes from one pixel to the next.
};

/// Sample indices, both included.
struct SampleRange
{
    int64_t first;
    int64_t last;

    /// Keeps the indices k for which the exact position start + k x delta / steps lies between two bounds.
    void Confine(const Axis& axis, int steps, int64_t lowest, int64_t highest)
    {
        const int64_t low = (lowest - axis.start) * steps, high = (highest - axis.start) * steps;
        if (axis.delta != 0)
        {
            first = std::max(first, CeilDiv(axis.delta > 0 ? low : -high, std::abs(axis.delta)));
            last = std::min(last, FloorDiv(axis.delta > 0 ? high : -low, std::abs(axis.delta)));
        }
        else if (low > 0 || high < 0)
        {
            last = -1;
        }
    }

    /// Keeps the indices k for which start + k x step lies between two bounds.
    void ConfineLinear(int64_t start, int64_t step, int64_t lowest, int64_t highest)
    {
        if (step > 0)
        {
            first = std::max(first, CeilDiv(lowest - start, step));
            last = std::min(last, FloorDiv(highest - start, step));
        }
        else if (step < 0)
        {
            first = std::max(first, CeilDiv(start - highest, -step));
            last = std::min(last, FloorDiv(start - lowest, -step));
        }
        else if (start < lowest || start > highest)
        {
            last = -1;
        }
    }
};

void RepeatBeyond(ProfileVector& profile, int first, int last)
{
    std::fill(profile.begin(), profile.begin() + first, profile[first]);
    std::fill(profile.begin() + last + 1, profile.end(), profile[last]);
}

/// Walks the pixels that are nearest to a segment, and on beyond its end.
class BresenhamLine
{
public:
    explicit BresenhamLine(DeviceSegment ends)
    {
        const int dx = ends.x1 - ends.x0, dy = ends.y1 - ends.y0;
        m_major = std::max(std::abs(dx), std::abs(dy));
        m_minor = std::min(std::abs(dx), std::abs(dy));
        m_error = 2 * m_minor - m_major;
        m_diagonal = {Sign(dx), Sign(dy)};
        m_straight = std::abs(dx) >= std::abs(dy) ? DevicePoint{Sign(dx), 0} : DevicePoint{0, Sign(dy)};
    }

    int GetNumPoints() const { return m_major + 1; }

    void Advance(DevicePoint& point)
    {
        const bool isDiagonal = m_error >= 0;
        const DevicePoint step = isDiagonal ? m_diagonal : m_straight;
        m_error += 2 * (isDiagonal ? m_minor - m_major : m_minor);
        point = {point.x + step.x, point.y + step.y};
    }

private:
    int m_major;
    int m_minor;
    int m_error;
    DevicePoint m_diagonal;
    DevicePoint m_straight;
};

/// Lists the bytes from a pixel of the line to each pixel of its band: the line's own first steps, turned by a quarter
/// turn and taken to both sides, the outermost pair last. Returns the last of those steps.
DevicePoint ListBandOffsets(BresenhamLine line, int thickness, ptrdiff_t pitch, PodArray<ptrdiff_t>& offsets)
{
    offsets.Resize(thickness | 1);
    DevicePoint walked;
    for (int step = 1; step <= thickness / 2; ++step)
    {
        line.Advance(walked);
        offsets[2 * step] = std::abs(walked.x * pitch - walked.y);
        offsets[2 * step - 1] = -offsets[2 * step];
    }
    return {-walked.y, walked.x};
}

/// Twice the sum of a band around a pixel. An even band weighs its outermost pair by one half each, so that it lies
/// centred on the pixel. A band of a known count of offsets has them counted at compile time.
template <std::size_t kCount = std::dynamic_extent>
uint32_t SumBandTwice(const uint8_t* center, std::span<const ptrdiff_t, kCount> offsets, bool isEven)
{
    uint32_t inner = 0;
    for (const ptrdiff_t offset : offsets.first(offsets.size() - 2))
        inner += center[offset];
    const uint32_t outer = center[offsets[offsets.size() - 2]] + center[offsets.back()];
    return 2 * inner + (isEven ? outer : 2 * outer);
}

} // namespace

void SampleProfile(const PixelView& image, DeviceSegment ends, uint32_t thickness, ProfileVector& profile)
{
    Axis major{ends.x0, ends.x1 - ends.x0, image.width, 1};
    Axis minor{ends.y0, ends.y1 - ends.y0, image.height, image.pitch};
    if (std::abs(major.delta) < std::abs(minor.delta))
        std::swap(major, minor);
    const int steps = std::abs(major.delta);
    if (steps == 0)
        return;

    // Sample k lies on the segment itself, at minor coordinate start + k x delta / steps, and its band of T pixels is
    // centred there, also for an even T. Across the minor axis each pixel of the band is interpolated between its two
    // neighbours, so the sum takes the whole of T - 1 pixels and a share of the two outer ones. Positions are counted
    // in units of 1 / (2 steps), which holds the half pixel of an even band exactly.
    const int64_t unit = 2 * int64_t{steps};
    const int64_t bandStart = unit * minor.start - (int64_t{thickness} - 1) * steps;
    const int64_t bandStep = 2 * int64_t{minor.delta};

    // One pixel must be left between the band and the far border, which the outer share reads.
    SampleRange range{0, steps};
    range.Confine(major, steps, 0, major.size - 1);
    range.ConfineLinear(bandStart, bandStep, 0, unit * (minor.size - int64_t{thickness}) - 1);
    if (range.first >= range.last)
        return;

    const int first = static_cast<int>(range.first), last = static_cast<int>(range.last);
    const int64_t position = bandStart + range.first * bandStep;
    int64_t pixel = FloorDiv(position, unit), share = position - pixel * unit;
    const ptrdiff_t along = Sign(major.delta) * major.stride, across = minor.stride;
    ptrdiff_t band = major.start * major.stride + first * along + pixel * across;
    const ptrdiff_t outer = ptrdiff_t{thickness} * across;
    const double perUnit = 1.0 / static_cast<double>(unit);

    const uint8_t* pixels = image.pixels;
    profile.SetNumElements(steps + 1);
    for (EBW32& sample : std::span(profile).subspan(first, last - first + 1))
    {
        uint32_t inner = 0;
        for (ptrdiff_t offset = across; offset < outer; offset += across)
            inner += pixels[band + offset];
        const double near = pixels[band], far = pixels[band + outer];
        sample = inner + static_cast<uint32_t>(near + (far - near) * (static_cast<double>(share) * perUnit) + 0.5);

        band += along;
        share += bandStep;
        if (share >= unit)
        {
            share -= unit;
            band += across;
        }
        else if (share < 0)
        {
            share += unit;
            band -= across;
        }
    }
    RepeatBeyond(profile, first, last);
}

DevicePoint SampleRectangularProfile(const PixelView& image, DeviceSegment ends, uint32_t thickness,
                                     PodArray<ptrdiff_t>& offsets, ProfileVector& profile)
{
    if (thickness > static_cast<uint32_t>(std::max(image.width, image.height)))
        return {};

    BresenhamLine line(ends);
    const DevicePoint extent = ListBandOffsets(line, static_cast<int>(thickness), image.pitch, offsets);
    const int reachX = std::abs(extent.x), reachY = std::abs(extent.y);
    const bool isEven = thickness % 2 == 0;

    // The band's pattern of pixels moves along the segment itself: at sample k its centre lies at minor coordinate
    // start + k x delta / steps, between the pixel `minor` and the next one, `share` / steps of the way.
    const int dx = ends.x1 - ends.x0, dy = ends.y1 - ends.y0;
    const bool flat = std::abs(dx) >= std::abs(dy);
    const int steps = std::max(std::abs(dx), std::abs(dy)), rise = flat ? dy : dx;
    const DevicePoint along = flat ? DevicePoint{Sign(dx), 0} : DevicePoint{0, Sign(dy)};
    const DevicePoint across = flat ? DevicePoint{0, 1} : DevicePoint{1, 0};
    const ptrdiff_t nextPixel = flat ? image.pitch : 1;
    DevicePoint point{ends.x0, ends.y0};
    int share = 0;
    const auto advance = [&] {
        point = {point.x + along.x, point.y + along.y};
        share += rise;
        if (share >= steps && steps > 0)
            share -= steps, point = {point.x + across.x, point.y + across.y};
        else if (share < 0)
            share += steps, point = {point.x - across.x, point.y - across.y};
    };
    const auto isInside = [&] {
        const int farX = point.x + (rise != 0 ? across.x : 0), farY = point.y + (rise != 0 ? across.y : 0);
        return point.x >= reachX && farX < image.width - reachX && //
               point.y >= reachY && farY < image.height - reachY;
    };

    const int count = steps + 1;
    int first = 0;
    for (; first < count && !isInside(); ++first)
        advance();
    if (first == count)
        return extent;

    profile.SetNumElements(count);
    int k = first;
    const auto sampleAll = [&](auto band) {
        for (; k < count && isInside(); ++k, advance())
        {
            const uint8_t* center = &image.At(point.x, point.y);
            double twice = SumBandTwice(center, band, isEven);
            if (share != 0)
                twice += (SumBandTwice(center + nextPixel, band, isEven) - twice) * share / steps;
            profile[k] = static_cast<uint32_t>(twice * 0.5 + 0.5);
        }
    };
    // The thin bands of most gauges, two or three pixels, have three offsets.
    constexpr std::size_t kThinBand = 3;
    if (offsets.size() == kThinBand)
        sampleAll(std::span<const ptrdiff_t, kThinBand>(offsets.data(), kThinBand));
    else
        sampleAll(std::span<const ptrdiff_t>(offsets.data(), offsets.size()));
    RepeatBeyond(profile, first, k - 1);
    return extent;
}

} // namespace Veltrane::Ambrix

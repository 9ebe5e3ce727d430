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
/// turn and taken to both sides. Returns the last of those steps.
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

    // An even band has only the upper, or else the left, of its outermost two pixels.
    offsets.Resize(thickness);
    return {-walked.y, walked.x};
}

} // namespace

void SampleProfile(const PixelView& image, DeviceSegment ends, uint32_t thickness, ProfileVector& profile)
{
    Axis major{ends.x0, ends.x1 - ends.x0, image.width, 1};
    Axis minor{ends.y0, ends.y1 - ends.y0, image.height, image.pitch};
    if (std::abs(major.delta) < std::abs(minor.delta))
        std::swap(major, minor);

    // One pixel must be left between the band and the far border.
    const int steps = std::abs(major.delta), rise = std::abs(minor.delta);
    const int64_t before = thickness / 2;
    SampleRange range{0, steps};
    range.Confine(major, steps, 0, major.size - 1);
    range.Confine(minor, steps, before, minor.size - 1 + before - thickness);
    if (range.first >= range.last)
        return;

    const int first = static_cast<int>(range.first), last = static_cast<int>(range.last);
    const ptrdiff_t along = Sign(major.delta) * major.stride, across = Sign(minor.delta) * minor.stride;
    ptrdiff_t band = major.start * major.stride + (minor.start - before) * minor.stride + first * along +
                     range.first * rise / steps * across;
    int64_t error = range.first * rise % steps;

    const uint8_t* pixels = image.pixels;
    profile.SetNumElements(steps + 1);
    for (EBW32& sample : std::span(profile).subspan(first, last - first + 1))
    {
        uint32_t sum = pixels[band];
        for (ptrdiff_t pixel = 1; pixel < thickness; ++pixel)
            sum += pixels[band + pixel * minor.stride];
        sample = sum;

        band += along;
        error += rise;
        if (error >= steps)
        {
            error -= steps;
            band += across;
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
    DevicePoint point{ends.x0, ends.y0};
    const auto isInside = [&] {
        return point.x >= reachX && point.x < image.width - reachX && //
               point.y >= reachY && point.y < image.height - reachY;
    };

    const int count = line.GetNumPoints();
    int first = 0;
    for (; first < count && !isInside(); ++first)
        line.Advance(point);
    if (first == count)
        return extent;

    profile.SetNumElements(count);
    int k = first;
    for (; k < count && isInside(); ++k, line.Advance(point))
    {
        const uint8_t* center = &image.At(point.x, point.y);
        uint32_t sum = 0;
        for (const ptrdiff_t offset : offsets)
            sum += center[offset];
        profile[k] = sum;
    }
    RepeatBeyond(profile, first, k - 1);
    return extent;
}

} // namespace Veltrane::Ambrix

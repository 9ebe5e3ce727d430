#include "matching/internal/EMatcherPattern.h"

#include "matching/internal/GreySamples.h"

#include "core/Rounding.h"
#include "core/Zarn.h"
#include "core/engine/Checks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace Veltrane::Ambrix::ZarnMatch
{
namespace
{

/// Far beyond any pose that fits an image, and small enough for the products of the sampling.
constexpr double kLargestCoefficient = 1 << 24;

/// The nearest integer, halves away from zero, as std::llround gives it but without a call: a pose takes six.
int64_t ToFixed(double value)
{
    const double scaled = std::clamp(value, -kLargestCoefficient, kLargestCoefficient) * (1 << kFractionBits);
    if (!(std::abs(scaled) < 0x1p52))
        return std::llround(scaled); // NaN, which the clamp lets through
    // Below 2^52 the whole part and the fraction are exact.
    const auto whole = static_cast<int64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    return whole + (fraction >= 0.5) - (fraction <= -0.5);
}

/// a x b - c x d. The products cancel on a flat area, so they must be exact.
double CrossDifference(int64_t a, int64_t b, int64_t c, int64_t d)
{
    const __int128 difference = __int128{a} * b - __int128{c} * d;
    const auto small = static_cast<int64_t>(difference);
    return small == difference ? static_cast<double>(small) : static_cast<double>(difference);
}

struct Interval
{
    float low, high;
};

/// The values of offset + perX x + perY y at the centres of the pattern's pixels.
Interval Reach(const PixelView& pattern, float perX, float perY, float offset)
{
    const float alongX = perX * float(pattern.width - 1), alongY = perY * float(pattern.height - 1);
    return {std::min(alongX, 0.0f) + std::min(alongY, 0.0f) + offset,
            std::max(alongX, 0.0f) + std::max(alongY, 0.0f) + offset};
}

/// The whole numbers n at which 0 <= start + n x step < end, as first and last: empty if first > last.
struct Stretch
{
    int64_t first, last;
};

int64_t FloorDivide(int64_t dividend, int64_t divisor)
{
    const int64_t quotient = dividend / divisor;
    return quotient - ((dividend % divisor != 0) && ((dividend < 0) != (divisor < 0)));
}

/// floor((start + n x delta) / divisor) for n = 0, 1, 2 ... in turn, with one division to begin with and none after: a
/// small turned pattern crosses the rows in many short stretches, and four 64-bit divisions for each row are a
/// noticeable part of what its samples cost.
class SteppedQuotient
{
public:
    SteppedQuotient(int64_t start, int64_t delta, int64_t divisor)
        : m_divisor(divisor), m_quotient(FloorDivide(start, divisor)), m_remainder(start - m_quotient * divisor),
          m_deltaQuotient(FloorDivide(delta, divisor)), m_deltaRemainder(delta - m_deltaQuotient * divisor)
    {
    }

    int64_t Value() const { return m_quotient; }
    int64_t Remainder() const { return m_remainder; }

    void Next()
    {
        // Without a branch: along a turned row the carries come in no order that a prediction would follow.
        m_remainder += m_deltaRemainder;
        const bool carry = m_remainder >= m_divisor;
        m_quotient += m_deltaQuotient + carry;
        m_remainder -= carry ? m_divisor : 0;
    }

private:
    int64_t m_divisor;
    int64_t m_quotient;
    int64_t m_remainder; ///< In [0, divisor).
    int64_t m_deltaQuotient;
    int64_t m_deltaRemainder; ///< In [0, divisor).
};

/// Along one axis of the pattern, for the rows start + n x delta in turn (n = 0, 1, 2 ...): the whole numbers i at
/// which 0 <= row + i x step < end.
class AxisStretches
{
public:
    // With a negative step that holds where 0 <= (end - 1 - row) + i x |step| < end: counted from the other end, the
    // rows need no case of their own.
    AxisStretches(int64_t start, int64_t delta, int64_t step, int64_t end)
        : m_isFlat(step == 0), m_row(step < 0 ? end - 1 - start : start, step < 0 ? -delta : delta, Divisor(step)),
          m_lastQuotient(FloorDivide(end - 1, Divisor(step))), m_lastRemainder(end - 1 - m_lastQuotient * Divisor(step))
    {
    }

    /// Empty if first > last.
    Stretch Current() const
    {
        constexpr int64_t kAll = int64_t{1} << 62;
        const int64_t quotient = m_row.Value();
        if (m_isFlat) // then the quotient is the row itself
            return quotient >= 0 && quotient <= m_lastQuotient ? Stretch{-kAll, kAll} : Stretch{1, 0};
        // floor((end - 1 - row) / step), from row = q step + r and end - 1 = Q step + R with r, R in [0, step).
        return {-quotient, m_lastQuotient - quotient - (m_row.Remainder() > m_lastRemainder)};
    }

    void Next() { m_row.Next(); }

private:
    static int64_t Divisor(int64_t step) { return std::max<int64_t>(std::abs(step), 1); }

    bool m_isFlat;
    SteppedQuotient m_row;                   ///< Of row / |step|.
    int64_t m_lastQuotient, m_lastRemainder; ///< Of (end - 1) / |step|.
};

/// All the points must lie in the pattern.
template <int planes>
void SampleLine(const PixelView pattern, PatternPoint point, const PatternPoint step, int count, int16_t* samples)
{
    for (int i = 0; i < count; ++i, point = point.Plus(step, 1))
    {
        const uint8_t* pixel =
            pattern.pixels + (point.v >> kFractionBits) * pattern.pitch + (point.u >> kFractionBits) * planes;
        for (int plane = 0; plane < planes; ++plane)
            *samples++ = pixel[plane];
    }
}

/// Room for a few values on the stack, and for more on the heap. The values are not initialised.
template <class T, size_t kInline>
class Scratch
{
public:
    explicit Scratch(size_t size)
    {
        if (size > kInline)
            m_more.reset(new T[size]);
    }

    T* Data() { return m_more ? m_more.get() : m_inline; }

private:
    T m_inline[kInline];
    std::unique_ptr<T[]> m_more;
};

/// A mask of the samples that count, as SumCountedSamples writes it: bit i of the words, from the lowest bit of the
/// first, is set where sample i counts.
struct CountedBits
{
    /// The bits that one unaligned word read from the mask's bytes gives, whatever the first bit's place in its byte.
    static constexpr int kMostShortBits = 57;

    uint64_t* mask;

    /// 1 where sample `at` counts, else 0.
    size_t Bit(size_t at) const { return (mask[at / 64] >> (at % 64)) & 1; }

    /// The bits of `count` samples from `at`, from the lowest bit on.
    uint64_t Short(size_t at, int count) const
    {
        // The mask has room beyond the last sample's word, so the read never leaves it.
        uint64_t bits;
        std::memcpy(&bits, reinterpret_cast<const uint8_t*>(mask) + at / 8, sizeof bits);
        return (bits >> (at % 8)) & ((uint64_t{1} << count) - 1);
    }

    /// The first sample from `at` on, before `end`, that counts or, if not `counts`, does not; `end` if none.
    size_t Next(size_t at, size_t end, bool counts) const
    {
        if (at >= end)
            return end;
        const uint64_t flip = counts ? 0 : ~uint64_t{0};
        size_t word = at / 64;
        for (uint64_t bits = (mask[word] ^ flip) & (~uint64_t{0} << (at % 64));; bits = mask[word] ^ flip)
        {
            if (bits != 0)
                return std::min(word * 64 + static_cast<size_t>(std::countr_zero(bits)), end);
            if (++word * 64 >= end)
                return end;
        }
    }
};

} // namespace

LinearMap ComputeAffine(const Pose& pose, float pixelWidth, float pixelHeight)
{
    const float radians = Zarn::ToRadians(pose.angle), cosine = std::cos(radians), sine = std::sin(radians);
    return {cosine * pose.scaleX, -sine * pose.scaleY * pixelHeight / pixelWidth,
            sine * pose.scaleX * pixelWidth / pixelHeight, cosine * pose.scaleY};
}

double EstimateScanWork(const PyramidLevel& level, const Pose& pose)
{
    // Measured against the time of one value compared at a place inside the target, about a tenth of a nanosecond:
    // a place costs some 30 ns more whatever the pattern's size, and a place where the pattern sticks out, whose runs
    // are clipped and summed again, some 30 ns more for each of its rows.
    constexpr double kPlaceCost = 256, kClippedRowCost = 256;

    const LinearMap map = ComputeAffine(pose);
    const Interval columns = Reach(level.pattern, map.a, map.b, 0), rows = Reach(level.pattern, map.c, map.d, 0);
    const double width = double(columns.high) - columns.low + 1, height = double(rows.high) - rows.low + 1;
    const double roomX = level.target.width + 2.0 * level.extensionX,
                 roomY = level.target.height + 2.0 * level.extensionY;
    if (width > 2 * roomX + 1 || height > 2 * roomY + 1)
        return 0; // not even resampled

    const auto count = [](double room, double side) { return std::max(room - side + 1, 0.0); };
    const double places = count(roomX, width) * count(roomY, height);
    const double inside = count(level.target.width, width) * count(level.target.height, height);
    const double values = width * height * level.pattern.BytesPerPixel();
    return values + places * (values + kPlaceCost) + (places - inside) * height * kClippedRowCost;
}

EMatcherPattern::EMatcherPattern(const PyramidLevel& level, const Pose& pose, const EMatcherSettings& settings,
                                 Room room)
    : m_target(level.target), m_correlationMode(settings.correlationMode), m_contrastMode(settings.contrastMode),
      m_runs(std::move(room.runs)), m_samples(std::move(room.samples))
{
    m_runs.clear();
    m_samples.clear();
    Resample(level, ComputeAffine(pose), settings.dontCareThreshold);
    if (!m_bounds.IsEmpty())
        m_places = {-level.extensionX - m_bounds.left, -level.extensionY - m_bounds.top,
                    m_target.width + 2 * level.extensionX - m_bounds.width + 1,
                    m_target.height + 2 * level.extensionY - m_bounds.height + 1};
}

/// Gives each covered pixel of the target's grid the nearest pixel of the pattern.
void EMatcherPattern::Resample(const PyramidLevel& level, const LinearMap& map, uint32_t dontCareThreshold)
{
    const double determinant = map.d * map.a - map.c * map.b;
    Check(determinant != 0, EError_DivisionByZero);

    const PixelView& pattern = level.pattern;
    const float centerX = float(pattern.width) / 2, centerY = float(pattern.height) / 2;
    const float shiftX = centerX - map.X(centerX, centerY), shiftY = centerY - map.Y(centerX, centerY);
    const Interval columns = Reach(pattern, map.a, map.b, shiftX), rows = Reach(pattern, map.c, map.d, shiftY);

    // A pattern that is far too large for the target has no places, whatever its samples are.
    const bool mayFit = columns.high - columns.low <= 2.0f * float(m_target.width + 2 * level.extensionX) &&
                        rows.high - rows.low <= 2.0f * float(m_target.height + 2 * level.extensionY) &&
                        std::abs(map.a) + std::abs(map.b) + std::abs(map.c) + std::abs(map.d) <=
                            4.0f * float(m_target.width + m_target.height);
    if (!mayFit)
        return;

    const PatternPoint perX{ToFixed(map.d / determinant), ToFixed(-map.c / determinant)};
    const PatternPoint perY{ToFixed(-map.b / determinant), ToFixed(map.a / determinant)};
    const PatternPoint atOrigin{ToFixed((map.b * shiftY - map.d * shiftX) / determinant + 0.5),
                                ToFixed((map.c * shiftX - map.a * shiftY) / determinant + 0.5)};

    const float halfPixel = (std::abs(map.a) + std::abs(map.b)) / 2;
    const int firstX = FloorToInt(columns.low - halfPixel), lastX = Math::CeilToInt(columns.high + halfPixel);
    const int firstY = Math::CeilToInt(rows.low), lastY = FloorToInt(rows.high);
    const int planes = pattern.BytesPerPixel();
    // The stretch of each row that lies in the pattern comes first, so that the samples take only the room that they
    // fill: the bounding box of a long thin turned pattern is many times its area. Where every pixel counts, the
    // stretches are the runs.
    const size_t rowCount = size_t(std::max(lastY - firstY + 1, 0));
    constexpr size_t kRowsOnStack = 256; // 6 kB
    Scratch<SampleRun, kRowsOnStack> stretchRoom(dontCareThreshold == 0 ? 0 : rowCount);
    if (dontCareThreshold == 0)
        m_runs.resize(rowCount);
    SampleRun* const stretches = dontCareThreshold == 0 ? m_runs.data() : stretchRoom.Data();
    size_t stretchCount = 0, sampleCount = 0;
    // The columns of each row whose points lie in the pattern: the pattern is convex, so they are one stretch.
    const PatternPoint firstRow = atOrigin.Plus(perY, firstY);
    AxisStretches alongU(firstRow.u, perY.u, perX.u, int64_t{pattern.width} << kFractionBits);
    AxisStretches alongV(firstRow.v, perY.v, perX.v, int64_t{pattern.height} << kFractionBits);
    for (int y = firstY; y <= lastY; ++y, alongU.Next(), alongV.Next())
    {
        // Narrowed to the target's columns in 64 bits: a row may cross the pattern far beyond the range of an int.
        const Stretch u = alongU.Current(), v = alongV.Current();
        const Stretch inside{std::max(u.first, v.first), std::min(u.last, v.last)};
        const Stretch columns{std::max<int64_t>(firstX, inside.first), std::min<int64_t>(lastX, inside.last)};
        if (columns.first > columns.last)
            continue;
        const int first = static_cast<int>(columns.first), count = static_cast<int>(columns.last) - first + 1;
        stretches[stretchCount++] = {first * planes, y, count * planes, sampleCount};
        sampleCount += size_t(count * planes);
    }
    if (dontCareThreshold == 0)
        m_runs.resize(stretchCount);
    // The bounds come after, apart from the loop, which has enough to keep in its registers.
    if (stretchCount > 0)
    {
        int left = INT32_MAX, right = INT32_MIN;
        for (const SampleRun& stretch : std::span(stretches, stretchCount))
        {
            left = std::min(left, stretch.x);
            right = std::max(right, stretch.x + stretch.length);
        }
        const int top = stretches[0].y, bottom = stretches[stretchCount - 1].y;
        m_bounds = {left / planes, top, (right - left) / planes, bottom - top + 1};
    }

    m_samples.resize(sampleCount);
    const std::span<const SampleRun> stretchList(stretches, stretchCount);
    if (planes == 1)
    {
        SampleGreyStretches(pattern, atOrigin, perX, perY, stretchList, m_samples.data());
        AddGreyRuns(stretchList, dontCareThreshold);
    }
    else
    {
        for (const SampleRun& stretch : stretchList)
            SampleLine<3>(pattern, atOrigin.Plus(perY, stretch.y).Plus(perX, stretch.x / 3), perX, stretch.length / 3,
                          &m_samples[stretch.first]);
        if (dontCareThreshold != 0)
            for (const SampleRun& stretch : stretchList)
                AddRuns(stretch, planes, dontCareThreshold);
        m_sums = SumSamples(m_runs);
    }
}

/// Finds the runs of the samples of a grey pattern that count, and their sums.
void EMatcherPattern::AddGreyRuns(std::span<const SampleRun> stretches, uint32_t dontCareThreshold)
{
    if (dontCareThreshold == 0)
    {
        const SampleSums sums = SumCountedSamples(m_samples, 0, nullptr);
        m_sums = {int64_t(m_samples.size()), sums.p, sums.pp};
    }
    else
    {
        // A few stretches at a time, of at most kBlockSamples samples unless one stretch alone has more: the masks of a
        // block lie on the stack, where those of a large pattern's samples would add to the memory that they take.
        m_sums = {};
        for (size_t begin = 0; begin < stretches.size();)
        {
            size_t end = begin + 1;
            while (end < stretches.size() &&
                   stretches[end].first + size_t(stretches[end].length) <= stretches[begin].first + kBlockSamples)
                ++end;
            const PatternSums block = AddCountedRuns(stretches.subspan(begin, end - begin), dontCareThreshold);
            m_sums.n += block.n;
            m_sums.p += block.p;
            m_sums.pp += block.pp;
            begin = end;
        }
    }
    m_sums.spread = CrossDifference(m_sums.n, m_sums.pp, m_sums.p, m_sums.p);
}

/// Adds the runs of the samples that count in consecutive stretches, and gives their sums without the spread.
EMatcherPattern::PatternSums EMatcherPattern::AddCountedRuns(std::span<const SampleRun> stretches,
                                                             uint32_t dontCareThreshold)
{
    const size_t first = stretches.front().first;
    const std::span<const int16_t> samples(m_samples.data() + first,
                                           stretches.back().first + size_t(stretches.back().length) - first);
    Scratch<uint64_t, CountedMaskWords(kBlockSamples)> maskRoom(CountedMaskWords(samples.size())); // 8 kB
    const CountedBits counts{maskRoom.Data()};
    const SampleSums sums = SumCountedSamples(samples, dontCareThreshold, counts.mask);

    // The slots of the runs are made first, as many as there are: every run begins where a sample counts and the one
    // before does not, or where a stretch begins with a sample that counts after one that counts.
    const size_t usedWords = (samples.size() + 63) / 64;
    size_t runCount = 0;
    for (size_t word = 0; word < usedWords; ++word)
        runCount += static_cast<size_t>(std::popcount(
            counts.mask[word] & ~(counts.mask[word] << 1 | (word > 0 ? counts.mask[word - 1] >> 63 : 0))));
    for (const SampleRun& stretch : stretches.subspan(1))
    {
        const size_t at = stretch.first - first;
        runCount += counts.Bit(at) & counts.Bit(at - 1);
    }
    // One more, which a stretch without a run writes and leaves to the next.
    size_t used = m_runs.size();
    m_runs.reserve(used + runCount + 1); // no more: a large pattern adds the runs of its blocks in turn
    m_runs.resize(used + runCount + 1);

    int64_t counted = 0;
    for (const SampleRun& stretch : stretches)
    {
        const size_t at = stretch.first - first;
        // Most stretches of a drawn pattern are short and hold one run or none, which they write without a branch:
        // the runs between don't-care pixels come in no order that a prediction would follow.
        if (stretch.length <= CountedBits::kMostShortBits)
        {
            const uint64_t bits = counts.Short(at, stretch.length);
            if ((bits & (bits + (bits & (~bits + 1)))) == 0) // no two runs
            {
                // Without a population count, which the baseline instructions lack: 0 where no sample counts.
                const int start = std::countr_zero(bits),
                          length = std::max(static_cast<int>(std::bit_width(bits)) - start, 0);
                SampleRun& run = m_runs[used];
                run.x = stretch.x + start;
                run.y = stretch.y;
                run.length = length;
                run.first = stretch.first + size_t(start);
                used += bits != 0;
                counted += length;
                continue;
            }
            // Two runs or more: each is where the lowest bits that count begin, as long as they go on.
            for (uint64_t rest = bits; rest != 0;)
            {
                const int start = std::countr_zero(rest), length = std::countr_zero(~(rest >> start));
                SampleRun& run = m_runs[used++];
                run.x = stretch.x + start;
                run.y = stretch.y;
                run.length = length;
                run.first = stretch.first + size_t(start);
                counted += length;
                rest &= ~uint64_t{0} << (start + length); // start + length <= kMostShortBits
            }
            continue;
        }
        for (size_t start = counts.Next(at, at + size_t(stretch.length), true); start < at + size_t(stretch.length);)
        {
            const size_t end = counts.Next(start, at + size_t(stretch.length), false);
            SampleRun& run = m_runs[used++];
            run.x = stretch.x + static_cast<int>(start - at);
            run.y = stretch.y;
            run.length = static_cast<int>(end - start);
            run.first = first + start;
            counted += run.length;
            start = counts.Next(end, at + size_t(stretch.length), true);
        }
    }
    m_runs.resize(used);
    return {counted, sums.p, sums.pp};
}

/// Adds the parts of a stretch of samples whose pixels count.
void EMatcherPattern::AddRuns(const SampleRun& stretch, int planes, uint32_t dontCareThreshold)
{
    const int16_t* samples = &m_samples[stretch.first];
    // A colour pixel counts by its first channel.
    for (int end = 0; end < stretch.length; end += planes)
    {
        const int start = end;
        while (end < stretch.length && static_cast<uint32_t>(samples[end]) >= dontCareThreshold)
            end += planes;
        if (end > start)
            m_runs.push_back({stretch.x + start, stretch.y, end - start, stretch.first + start});
    }
}

EMatcherPattern::PatternSums EMatcherPattern::SumSamples(std::span<const SampleRun> runs) const
{
    // Samples are bytes, so this many squares add up in 32 bits.
    constexpr size_t kMostInt32Squares = 32768;
    PatternSums sums;
    for (const SampleRun& run : runs)
    {
        sums.n += run.length;
        const std::span<const int16_t> samples = std::span(m_samples).subspan(run.first, run.length);
        for (size_t start = 0; start < samples.size(); start += kMostInt32Squares)
        {
            int32_t p = 0, pp = 0;
            for (const int16_t sample : samples.subspan(start, std::min(kMostInt32Squares, samples.size() - start)))
            {
                p += sample;
                pp += sample * sample;
            }
            sums.p += p;
            sums.pp += pp;
        }
    }
    sums.spread = CrossDifference(sums.n, sums.pp, sums.p, sums.p);
    return sums;
}

bool EMatcherPattern::SticksOut(int x, int y) const
{
    return x + m_bounds.left < 0 || y + m_bounds.top < 0 || x + m_bounds.Right() > m_target.width ||
           y + m_bounds.Bottom() > m_target.height;
}

/// The parts of the runs that lie in the target, relative to its first pixel.
std::vector<SampleRun> EMatcherPattern::ClipRuns(int x, int y) const
{
    std::vector<SampleRun> clipped;
    for (const SampleRun& run : m_runs)
    {
        const int start = x * m_target.BytesPerPixel() + run.x, row = y + run.y;
        const int first = std::max(start, 0), end = std::min(start + run.length, m_target.RowBytes());
        if (row >= 0 && row < m_target.height && first < end)
            clipped.push_back({first, row, end - first, run.first + (first - start)});
    }
    return clipped;
}

Score EMatcherPattern::ScoreAt(int x, int y) const
{
    if (x < m_places.left || y < m_places.top || x >= m_places.Right() || y >= m_places.Bottom())
        return {};
    if (!SticksOut(x, y))
    {
        const uint8_t* origin = m_target.Part(x, y, 1, 1).pixels;
        // The steps of a large pattern of long runs would save less than a tenth of its time, and take a byte for
        // each sample while the pose lives. Short runs share vectors in steps, which save most of their time from
        // the first place on, and take about as much room as the runs.
        constexpr size_t kMostSamplesInSteps = 4096;
        constexpr int64_t kShortRun = 16;
        if (!m_steps &&
            ((m_scoredInside && m_samples.size() <= kMostSamplesInSteps) || m_sums.n <= kShortRun * std::ssize(m_runs)))
            m_steps.emplace();
        m_scoredInside = true;
        const uint8_t* end = m_target.Row(m_target.height - 1) + m_target.RowBytes();
        return {Correlate(m_steps ? SumSteps(*m_steps, m_runs, m_samples.data(), origin, m_target.pitch, end - origin)
                                  : SumRuns(m_runs, m_samples.data(), origin, m_target.pitch),
                          m_sums)};
    }

    const std::vector<SampleRun> runs = ClipRuns(x, y);
    const PatternSums visible = SumSamples(runs);
    return {Correlate(SumRuns(runs, m_samples.data(), m_target.pixels, m_target.pitch), visible),
            m_sums.n == 0 ? 1 : float(visible.n) / float(m_sums.n)};
}

void EMatcherPattern::ScoreRow(int y, std::vector<Score>& scores, std::vector<ImageSums>& sums) const
{
    // The places that do not stick out are summed together.
    const int firstInside = -m_bounds.left, planes = m_target.BytesPerPixel();
    sums.clear();
    if (!SticksOut(firstInside, y) && m_samples.size() <= kMostSamplesAlongRow)
    {
        sums.resize((m_target.width - m_bounds.width) * planes + 1);
        const uint8_t* origin = m_target.Part(firstInside, y, 1, 1).pixels;
        const uint8_t* end = m_target.Row(m_target.height - 1) + m_target.RowBytes();
        SumRunsAlongRow(m_runs, m_samples.data(), origin, m_target.pitch, end - origin, sums);
    }

    scores.resize(std::max(m_places.width, 0));
    // The correlation coefficients of the places summed together are vectors too, in a few strides of the stack.
    const int summed = sums.empty() ? 0 : (static_cast<int>(sums.size()) - 1) / planes + 1;
    // One or two places are not worth the call.
    constexpr int kFewestPlacesInVectors = 3;
    const bool inVectors = m_correlationMode == CorrelationMode_Normalized && summed >= kFewestPlacesInVectors;
    if (inVectors)
    {
        const Contrast contrast = m_contrastMode == EMatchContrastMode_Inverse ? Contrast::Inverted
                                  : m_contrastMode == EMatchContrastMode_Any   ? Contrast::Absolute
                                                                               : Contrast::Kept;
        std::array<float, 64> stride;
        for (int start = 0; start < summed; start += std::ssize(stride))
        {
            const int count = std::min<int>(std::ssize(stride), summed - start);
            CorrelateAlongRow(std::span(sums).subspan(size_t(start) * planes), planes,
                              {m_sums.n, m_sums.p, m_sums.spread}, contrast, std::span(stride).first(count));
            for (int place = 0; place < count; ++place)
                scores[firstInside + start + place - m_places.left] = {stride[place]};
        }
    }
    for (int x = m_places.left; x < m_places.Right(); ++x)
    {
        const int index = (x - firstInside) * planes;
        if (index >= 0 && index < std::ssize(sums))
        {
            if (!inVectors)
                scores[x - m_places.left] = {Correlate(sums[index], m_sums)};
        }
        else
            scores[x - m_places.left] = ScoreAt(x, y);
    }
}

float EMatcherPattern::Correlate(const ImageSums& image, const PatternSums& pattern) const
{
    // n² times the two variances and the covariance.
    const double imageSpread = CrossDifference(pattern.n, image.ii, image.i, image.i);
    const double patternSpread = pattern.spread;
    const double jointSpread = CrossDifference(pattern.n, image.ip, image.i, pattern.p);
    const bool isDefined = m_correlationMode == CorrelationMode_Standard ? image.ii + pattern.pp > 0
                                                                         : imageSpread > 0 && patternSpread > 0;
    if (!isDefined)
        return kUndefinedScore;

    double score = 0;
    switch (m_correlationMode)
    {
    case CorrelationMode_Standard: score = 2 * double(image.ip) / double(image.ii + pattern.pp); break;
    case CorrelationMode_OffsetNormalized: score = 2 * jointSpread / (imageSpread + patternSpread); break;
    case CorrelationMode_GainNormalized:
        score = 2 * std::sqrt(imageSpread * patternSpread) * double(image.ip) /
                (double(image.ii) * patternSpread + imageSpread * double(pattern.pp));
        break;
    case CorrelationMode_Normalized: score = jointSpread / std::sqrt(imageSpread * patternSpread); break;
    default: return kUndefinedScore;
    }

    if (m_contrastMode == EMatchContrastMode_Inverse || (m_contrastMode == EMatchContrastMode_Any && score < 0))
        score = -score;
    return static_cast<float>(score);
}

} // namespace Veltrane::Ambrix::ZarnMatch

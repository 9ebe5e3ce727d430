#include "core/engine/PeakFit.h"

#include "support/Images.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Veltrane::Ambrix;

namespace
{

constexpr float kNoScore = -2;

/// The samples at -1, 0 and 1 along each axis, the first running fastest, of a peak that is a parabola along each.
std::vector<float> SampledPeak(const std::vector<float>& offsets, float top)
{
    size_t count = 1;
    for (size_t axis = 0; axis < offsets.size(); ++axis)
        count *= 3;
    std::vector<float> samples(count);
    for (size_t index = 0; index < count; ++index)
    {
        float value = top;
        for (size_t axis = 0, rest = index; axis < offsets.size(); ++axis, rest /= 3)
        {
            const float step = float(rest % 3) - 1, curvature = 0.05f * float(axis + 1);
            value -= curvature * (step - offsets[axis]) * (step - offsets[axis]);
        }
        samples[index] = value;
    }
    return samples;
}

} // namespace

TEST(PeakFit, FindsTheTopOfAParabolaAlongEachAxis)
{
    // Distinct offsets, so that an offset given to the wrong axis shows.
    const std::vector<float> offsets = {0.3f, -0.45f, 0.1f, -0.2f, 0.6f};
    for (size_t axes = 1; axes <= offsets.size(); ++axes)
    {
        SCOPED_TRACE(testing::Message() << axes << " axes");
        const std::vector<float> wanted(offsets.begin(), offsets.begin() + ptrdiff_t(axes));
        const Math::Peak peak = Math::FitPeak(SampledPeak(wanted, 0.9f), int(axes), kNoScore);
        for (size_t axis = 0; axis < axes; ++axis)
            EXPECT_NEAR(peak.offsets[axis], wanted[axis], 1e-5) << "axis " << axis;
        EXPECT_NEAR(peak.value, 0.9f, 1e-5);
    }
}

TEST(PeakFit, LeavesAnAxisWithAGapAtItsMiddleSample)
{
    std::vector<float> samples = SampledPeak({0.3f, -0.45f}, 0.9f);
    samples[3] = kNoScore; // x = -1 on the middle row: no parabola along x there
    const Math::Peak peak = Math::FitPeak(samples, 2, kNoScore);
    EXPECT_EQ(peak.offsets[0], 0);
    EXPECT_NEAR(peak.offsets[1], -0.45f, 1e-5);
}

TEST(PeakFit, FitsToTheBitAlikeOnEveryInstructionSet)
{
    // Five axes, samples off the parabola and a few gaps: every instruction set takes another share of each line of
    // the block in vectors, and each must give the offsets and the value that the others give.
    std::vector<float> samples = SampledPeak({0.3f, -0.45f, 0.1f, -0.2f, 0.6f}, 0.9f);
    for (size_t index = 0; index < samples.size(); ++index)
        samples[index] += 0.01f * std::sin(float(index) * 1.7f);
    for (const size_t gap : {5u, 40u, 200u})
        samples[gap] = kNoScore;

    std::vector<Math::Peak> peaks;
    Veltrane::Testing::ForEachInstructionSet([&] { peaks.push_back(Math::FitPeak(samples, 5, kNoScore)); });
    ASSERT_FALSE(peaks.empty());
    for (const Math::Peak& peak : peaks)
    {
        EXPECT_EQ(peak.offsets, peaks[0].offsets);
        EXPECT_EQ(std::memcmp(&peak.value, &peaks[0].value, sizeof peak.value), 0);
    }
}

#include "qrcode/internal/locator/EdgeProbe.h"

#include "core/Zarn.h"
#include "gauging/RoiCompatibleGauges.h"
#include "support/Images.h"

#include <random>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnQRCode;
using namespace Veltrane::Testing;

namespace
{

/// Dark and light blocks of several sizes under noise: clean edges, and runs of slopes that split and tie.
EImageBW8 Scene()
{
    std::mt19937 random(5);
    return MakeImage<EBW8>(400, 300, [&](int x, int y) {
        const bool light = (x / 9 + y / 6 + (x + y) / 17) % 2 != 0;
        return static_cast<int>(std::clamp((light ? 190 : 60) + int(random() % 61) - 30, 0, 255));
    });
}

/// The point gauge on the ROI that the probe stands for.
std::optional<EPoint> GaugeMeasure(const EROIBW8& roi, const EPoint& from, const EPoint& to, bool rising)
{
    const ELine search(from, to);
    ERoiCompatiblePointGauge gauge(&roi);
    gauge.SetTransitionChoice(ETransitionChoice_LargestAmplitude);
    gauge.SetTransitionType(rising ? ETransitionType_Bw : ETransitionType_Wb);
    gauge.SetCenter(search);
    gauge.SetTolerances(search.GetHalfLength(), search.GetAngle());
    gauge.Measure(&roi);
    return gauge.HasValidPoint() ? std::optional(gauge.GetMeasuredPoint()) : std::nullopt;
}

} // namespace

// Searches of every length and direction, inside the image and across its border, on a ROI with an origin of its own
// and in two angle units: the probe finds what the gauge finds, to the bit.
TEST(EdgeProbe, FindsWhatThePointGaugeFinds)
{
    EImageBW8 image = Scene();
    EROIBW8 roi;
    roi.Attach(&image, 23, 11, 360, 280);

    for (const EAngleUnit unit : {EAngleUnit_Degrees, EAngleUnit_Radians})
    {
        const AngleUnitPelk angleUnit(unit);
        EdgeProbe probe(roi);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> place(-40, 400), offset(-45, 45);
        int found = 0, searches = 0;
        for (; searches < 4000; ++searches)
        {
            const bool rising = searches % 2 == 0;
            EPoint from(place(random), place(random));
            // Most are short, as across a pattern; some are longer than the probe keeps at hand.
            const float reach = searches % 10 == 0 ? 2.5f : searches % 5 == 0 ? 1 : 0.15f;
            EPoint to = from + EPoint(offset(random), offset(random)) * reach;
            // Some end on half pixels or next to them, where the rounding of the gauge's angle decides.
            const auto halfPixel = [&](const EPoint& p) {
                const auto near = [&](float v) {
                    return std::nextafter(std::round(v) + 0.5f, float(searches % 3) - 1);
                };
                return EPoint(near(p.X), near(p.Y));
            };
            if (searches % 7 == 0)
                std::tie(from, to) = std::pair(halfPixel(from), halfPixel(to));
            probe.SetRising(rising);
            const std::optional<EPoint> expected = GaugeMeasure(roi, from, to, rising),
                                        actual = probe.Measure(from, to);
            ASSERT_EQ(actual.has_value(), expected.has_value()) << searches;
            if (!expected)
                continue;
            ++found;
            ASSERT_EQ(actual->X, expected->X) << searches;
            ASSERT_EQ(actual->Y, expected->Y) << searches;
        }
        EXPECT_GT(found, searches / 5);

        // Along the last columns and rows of the image, where the gauge samples no pixel but one inside, and along
        // the first.
        const EPoint org(23, 11);
        for (const int line : {0, 1, 2})
            for (const bool rising : {true, false})
            {
                probe.SetRising(rising);
                const float column = line == 0 ? 0.0f : 397.0f + line, row = line == 0 ? 0.0f : 297.0f + line;
                const std::pair<EPoint, EPoint> down(EPoint(column, 3) - org, EPoint(column, 160) - org),
                    across(EPoint(3, row) - org, EPoint(190, row) - org);
                for (const auto& [from, to] : {down, across})
                    EXPECT_EQ(probe.Measure(from, to), GaugeMeasure(roi, from, to, rising)) << column << ", " << row;
            }
    }
}

TEST(EdgeProbe, NeedsAnAttachedRoi)
{
    const EROIBW8 detached;
    EXPECT_ERROR(EdgeProbe{detached}, EError_NoImageAncestor);
}

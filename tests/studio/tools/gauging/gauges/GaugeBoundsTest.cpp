// Values that a field takes but after which the gauge could not be measured or drawn in reasonable time: the window
// refuses each with one warning and keeps what the gauge had.
#include "GaugeFixture.h"

using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;

namespace
{

struct RunawayEdit
{
    const char* name;
    WindowKind kind;
    const char* page;
    const char* field;
    const char* text;
};

const RunawayEdit kEdits[] = {
    {"LineStep", WindowKind::LineGauge, "Fitting", "Sampling Step", "0.00001"},
    {"LineTolerance", WindowKind::LineGauge, "Position", "Position > Tolerance", "1000000"},
    {"CircleThickness", WindowKind::CircleGauge, "Measurement", "Measurement > Thickness", "100000000"},
    {"RectangleSize", WindowKind::RectangleGauge, "Position", "Position > Size X", "100000000"},
    // In degrees: an arc wound round 28,000 times.
    {"WedgeAmplitude", WindowKind::WedgeGauge, "Position", "Position > Amplitude", "10000000"},
    {"PointTolerance", WindowKind::PointGauge, "Position", "Position > Tolerance", "1000000"},
};

class GaugeBoundsTest : public GaugeTest, public testing::WithParamInterface<RunawayEdit>
{
};

TEST_P(GaugeBoundsTest, AnEditThatWouldRunAwayIsRefusedAndTheGaugeKeepsItsValue)
{
    const RunawayEdit& edit = GetParam();
    OpenCalibration(Ring(256, 256, 40, 60));
    auto& window = OpenGauge(edit.kind);
    SelectPage(window, edit.page);
    const std::string kept = TextOf(window, edit.field);
    studio.TakeMessages();

    Enter(window, edit.field, edit.text);
    EXPECT_EQ(studio.TakeMessages().size(), 1u);
    EXPECT_EQ(TextOf(window, edit.field), kept);

    // What Execute records and measures is what the gauge kept.
    NewStatements();
    Click(window, "Execute");
    EXPECT_TRUE(studio.TakeMessages().empty());
    for (const std::string& line : NewStatements())
        EXPECT_EQ(line.find(edit.text), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(GaugeWindows, GaugeBoundsTest, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<RunawayEdit>& info) { return info.param.name; });

} // namespace

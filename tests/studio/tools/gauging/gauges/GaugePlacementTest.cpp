#include "GaugeFixture.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;

namespace
{

struct PlacementCase
{
    const char* name;
    int width, height;
    float resolution; ///< Pixels per world unit; the world is calibrated unless it is 1.
    const char* centerX;
    const char* centerY;
    const char* size;
};

// The size is the nice value nearest a quarter of the field's shorter side, the field being in world units.
const PlacementCase kPlacements[] = {
    {"WideRawField", 1000, 300, 1, "500", "150", "100"},     // a quarter of 300 is 75
    {"LargeRawField", 2048, 2048, 1, "1024", "1024", "500"}, // and of 2048 is 512
    {"CalibratedField", 640, 480, 2, "0", "0", "50"},        // 320 x 240 world units, at the world's origin
};

class GaugePlacementTest : public GaugeTest, public testing::WithParamInterface<PlacementCase>
{
};

TEST_P(GaugePlacementTest, ANewGaugeOrFrameShapeFitsTheFieldOfItsWorld)
{
    const PlacementCase& placement = GetParam();
    OpenCalibration(MakeImage(placement.width, placement.height, [](int, int) { return 128; }));
    if (placement.resolution != 1)
    {
        EWorldShape& shape = world->GetSheet().GetWorldShape();
        shape.SetResolution(placement.resolution);
        shape.SetCalibrationModes(ECalibrationMode_Scaled);
    }

    auto& gauge = OpenGauge(WindowKind::LineGauge);
    EXPECT_EQ(TextOf(gauge, "Position > X"), placement.centerX);
    EXPECT_EQ(TextOf(gauge, "Position > Y"), placement.centerY);
    EXPECT_EQ(TextOf(gauge, "Position > Length"), placement.size);

    auto& frame = studio.Open<PkvEFrameShapeFrame>(WindowKind::FrameShape);
    EXPECT_EQ(TextOf(frame, "Position > X"), placement.centerX);
    EXPECT_EQ(TextOf(frame, "Position > Y"), placement.centerY);
    EXPECT_EQ(TextOf(frame, "Axis > Length X"), placement.size);
}

INSTANTIATE_TEST_SUITE_P(Fields, GaugePlacementTest, testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

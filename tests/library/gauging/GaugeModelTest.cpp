#include "Scenes.h"
#include "core/Zarn.h"
#include "support/TemporaryFolder.h"

#include <chrono>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

/// A disc with a plate below it.
EImageBW8 RenderWorkpiece(double x, double y)
{
    return Render(200, 220, Either(Disc(x, y, 40), Plate(x, y + 100, 100, 60)));
}

/// A gauge that its mother owns, as after loading.
template <class Gauge>
Gauge& Add(EShape& mother)
{
    Gauge& gauge = *new Gauge;
    gauge.Attach(&mother);
    gauge.SetLibraryCreated(true);
    return gauge;
}

/// Gauges for the workpiece at (100, 60), none of them with its default settings.
void BuildModel(EWorldShape& world)
{
    auto& circle = Add<ECircleGauge>(world);
    circle.SetCircle(ECircle({100, 60}, 80));
    circle.SetInnerFilteringThreshold(0.2f);
    circle.SetSamplingStep(3);

    auto& line = Add<ELineGauge>(circle);
    line.SetLine(ELine({-40, 70}, {40, 71}));
    line.SetTolerance(4);
    line.SetThickness(3);
    line.SetFilteringThreshold(1.5);
    line.SetNumFilteringPasses(1);

    auto& rectangle = Add<ERectangleGauge>(circle);
    rectangle.SetRectangle(ERectangle({0, 100}, 96, 56, 1));
    rectangle.SetActiveEdges(EDragHandle_Edge_x | EDragHandle_Edge_X | EDragHandle_Edge_Y);
    rectangle.SetSmoothing(2);

    auto& point = Add<EPointGauge>(rectangle);
    point.SetCenterXY(47, 0);
    point.SetTolerances(8, 20);
    point.SetHVConstraint(true);
    point.SetTransitionChoice(ETransitionChoice_Closest);

    auto& wedge = Add<EWedgeGauge>(world);
    wedge.SetWedge(EWedge({100, 60}, 80, -15, 200, 120));
    wedge.SetActiveEdges(EDragHandle_Edge_r);
    wedge.SetTolerance(9);
    wedge.SetTransitionType(ETransitionType_Wb);
}

/// The position and the angle that each gauge of a tree has measured.
std::vector<float> Results(EShape& mother)
{
    std::vector<float> results;
    for (EShape* gauge : mother.GetDaughters())
    {
        EXPECT_TRUE(gauge->IsMeasured()) << gauge->GetType();
        results.insert(results.end(), {gauge->GetFrame().X, gauge->GetFrame().Y, gauge->GetFrame().GetAngle()});
        std::ranges::copy(Results(*gauge), std::back_inserter(results));
    }
    return results;
}

TEST(GaugeModel, ALineGaugeBelowACircleGaugeFollowsThePart)
{
    EWorldShape world;
    BuildModel(world);
    auto& line = dynamic_cast<ELineGauge&>(*world.GetDaughter(0)->GetDaughter(0));
    for (const EPoint& part : {EPoint(100, 66.5), EPoint(104.3, 54), EPoint(95, 65.2)})
    {
        const EImageBW8 image = RenderWorkpiece(part.X, part.Y);
        world.Process(&image);
        EXPECT_TRUE(line.IsMeasured());
        EXPECT_NEAR(line.LocalToSensor({}).Y, part.Y + 70, 0.2);
        EXPECT_NEAR(line.GetMeasuredLine().Y, 70, 0.3);
    }

    const EImageBW8 blank = Render(200, 220, Disc(0, 0, 0));
    world.Process(&blank);
    EXPECT_THAT(line.LocalToSensor({}), IsAt(100, 130.5));
}

TEST(GaugeModel, ResultsComeInWorldUnitsAndInTheCurrentAngleUnit)
{
    const EImageBW8 image = RenderWorkpiece(102, 63);
    EWorldShape world;
    BuildModel(world);
    world.SetResolution(10, 10);
    world.SetCenterXY(20, 10);
    world.SetCalibrationModes(ECalibrationMode_Scaled | ECalibrationMode_Inverse);
    world.Scale(0.1f, true);
    auto& circle = dynamic_cast<ECircleGauge&>(*world.GetDaughter(0));
    circle.SetCenterXY(8, 5);

    const AngleUnitPelk unit(EAngleUnit_Revolutions);
    world.Process(&image);
    EXPECT_EQ(circle.GetNumSamples(), 84);
    EXPECT_THAT(circle.GetMeasuredCircle(), IsAt(8.2, 5.3, 0.015));
    EXPECT_NEAR(circle.GetMeasuredCircle().GetRadius(), 4, 0.025);
    EXPECT_NEAR(dynamic_cast<ERectangleGauge&>(*circle.GetDaughter(1)).GetMeasuredRectangle().GetSizeX(), 10, 0.02);
}

TEST(GaugeModel, ALoadedOrClonedWorldMeasuresTheSame)
{
    const EImageBW8 image = RenderWorkpiece(102.3, 62.6);
    const TemporaryFolder folder;
    EWorldShape world, loaded;
    BuildModel(world);
    world.Process(&image);
    const std::vector<float> expected = Results(world);

    world.Save(folder.File("model.GGE"));
    EXPECT_FALSE(world.GetDaughter(0)->IsMeasured());
    const std::string bytes = ModelBytes(world);
    loaded.Load(folder.File("model.GGE"));
    EXPECT_TRUE(ModelBytes(loaded) == bytes);
    loaded.Process(&image);
    EXPECT_EQ(Results(loaded), expected);

    const std::unique_ptr<EShape> clone(world.Clone());
    clone->Process(&image);
    EXPECT_EQ(Results(*clone), expected);
    EXPECT_TRUE(clone->GetDaughter(0)->GetDaughter(1)->IsLibraryCreated());
    EXPECT_TRUE(ModelBytes(world) == bytes);
}

TEST(GaugeModel, AFileReplacedWhileItLoadsGivesOneWholeFileOrLeavesTheGaugeAsItWas)
{
    // Whole files of two gauges, and one cut short, each put in place in one step while the gauge loads it.
    const TemporaryFolder folder;
    const auto saved = [&](float x, float length) {
        ELineGauge gauge;
        gauge.SetCenterXY(x, 20);
        gauge.SetLength(length);
        gauge.Save(folder.File("made.gge"));
        return ReadFile(folder.File("made.gge"));
    };
    const std::string first = saved(10, 30), second = saved(70, 90);
    const std::string path = folder.File("line.gge");
    const ReplacingWriter writer(path, {first, second, second.substr(0, second.size() - 9)});
    int loaded = 0, refused = 0;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
         std::chrono::steady_clock::now() < end;)
    {
        ELineGauge gauge;
        gauge.SetCenterXY(-5, 20);
        gauge.SetLength(7);
        const EError error = ErrorOf([&] { gauge.Load(path); });
        const std::pair geometry(gauge.GetCenterX(), gauge.GetLength());
        if (error == EError_Ok)
        {
            ++loaded;
            ASSERT_TRUE(geometry == std::pair(10.0f, 30.0f) || geometry == std::pair(70.0f, 90.0f));
        }
        else
        {
            ++refused;
            ASSERT_EQ(geometry, std::pair(-5.0f, 7.0f)) << error;
        }
    }
    EXPECT_GT(writer.Replacements(), 10);
    EXPECT_GT(loaded, 0);
}

TEST(GaugeModel, DamagedFilesAreRefusedOrCanBeMeasuredAndDrawn)
{
    const EImageBW8 image = RenderWorkpiece(100, 60);
    EWorldShape world;
    BuildModel(world);
    const std::string bytes = ModelBytes(world);
    int numRefused = 0;
    for (size_t offset = 0; offset + 4 <= bytes.size(); ++offset)
        for (const char* word : {"\xFF\xFF\xFF\xFF", "\0\0\0\0", "\xFF\xFF\x7F\x7F"})
            numRefused += EError_Ok != ErrorOf([&] {
                              EWorldShape damaged;
                              EMemorySerializer reader(std::string(bytes).replace(offset, 4, word, 4));
                              damaged.SerializeModelFile(reader);
                              damaged.Process(&image);
                              RecordingAdapter adapter;
                              damaged.Draw(&adapter, EDrawingMode_Nominal, true);
                              damaged.Draw(&adapter, EDrawingMode_Actual, true);
                          });
    EXPECT_GT(numRefused, 0);
}

template <class Gauge>
class EachFittingGauge : public testing::Test
{
};

using FittingGauges = testing::Types<ELineGauge, ECircleGauge, ERectangleGauge, EWedgeGauge>;
TYPED_TEST_SUITE(EachFittingGauge, FittingGauges);

TYPED_TEST(EachFittingGauge, AStepThatIsNoLengthGivesOnePositionOnEachEdge)
{
    const EImageBW8 image(20, 20);
    TypeParam gauge;
    gauge.SetSamplingStep(FLT_MAX);
    const int numEdges = gauge.GetNumSamples();
    for (const float step : {0.0f, -1000.0f, NAN, INFINITY})
    {
        gauge.SetSamplingStep(step);
        gauge.Measure(&image);
        EXPECT_EQ(gauge.GetSamples().GetNumElements(), numEdges) << step;
    }
    EXPECT_LE(numEdges, 4);

    gauge.SetSamplingStep(1e-20f);
    EXPECT_ERROR(gauge.Measure(&image), EError_TooManyGaugeSamples);
}

template <class Gauge>
class EachGauge : public testing::Test
{
};

using Gauges = testing::Types<EPointGauge, ELineGauge, ECircleGauge, ERectangleGauge, EWedgeGauge>;
TYPED_TEST_SUITE(EachGauge, Gauges);

TYPED_TEST(EachGauge, RefusesANegativeTolerance)
{
    TypeParam gauge;
    gauge.SetTolerance(3);
    EXPECT_ERROR(gauge.SetTolerance(-5), EError_Parameter1OutOfRange);
    EXPECT_ERROR(gauge.SetTolerances(-0.5f, 0), EError_Parameter1OutOfRange);
    EXPECT_ERROR(gauge.SetTolerances(NAN, 0), EError_Parameter1OutOfRange);
    EXPECT_EQ(gauge.GetTolerance(), 3);
    gauge.SetTolerance(0);
    EXPECT_EQ(gauge.GetTolerance(), 0);
}

TYPED_TEST(EachFittingGauge, ReadsRecordsOfEarlierFormatsAndRefusesLaterOnes)
{
    TypeParam gauge;
    gauge.SetThreshold(33);
    gauge.SetRectangularSamplingArea(false);
    gauge.SetNumFilteringPasses(2);
    LoadFitSettings(gauge, {9, 9, 9, 9, 2, 1, 5, 6});
    for (const int version : {3, 4, 16})
    {
        EMemorySerializer writer;
        gauge.Serialize(writer, version);
        EMemorySerializer reader(writer.GetBytes());
        TypeParam read;
        read.Serialize(reader, version);
        EXPECT_EQ(reader.GetBytesLeft(), 0u);
        EXPECT_EQ(read.GetThreshold(), 33u);
        EXPECT_EQ(read.GetNumFilteringPasses(), 2u);
        EXPECT_EQ(read.GetRectangularSamplingArea(), version == 3);
        EXPECT_EQ(read.GetBaseGauge().m_impl.GetRanges().size(), version == 3 ? 0u : 1u);
    }

    std::string bytes = ModelBytes(gauge);
    bytes[kGaugeVersionOffset] = 17;
    EXPECT_ERROR(ReadModel(gauge, bytes), EError_UnsupportedShapeVersion);
}

} // namespace
} // namespace Veltrane::Testing

// A calibration takes no number without a meaning, from a setter or from a file, and names what it refuses.

#include "calibration/EWorld.h"
#include "shapes/EWorldShape.h"
#include "support/Images.h"
#include "support/Refusals.h"
#include "support/TemporaryFolder.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// A world in which every parameter counts and has a value of its own.
EWorld TiltedWorld()
{
    EWorld world;
    world.SetCalibrationModes(ECalibrationMode_Scaled);
    world.SetSensorSize(64, 48);
    world.SetResolution(3.25f, 3.5f);
    world.SetAngle(5);
    world.SetPerspective(2, 3, 0.001f);
    world.SetDistortion(1e-6f);
    world.SetCenterXY(30, 20);
    return world;
}

/// What the mapping gives for a few points: the world's observable state.
std::vector<EPoint> Mapped(const EWorld& world)
{
    std::vector<EPoint> points;
    for (const EPoint& point : {EPoint(0, 0), EPoint(5, -3), EPoint(-7, 9)})
        points.push_back(world.WorldToSensor(point));
    return points;
}

TEST(Misuse, TheWorldsSettersRefuseNumbersWithoutAMeaningAndChangeNothing)
{
    EWorld world = TiltedWorld();
    const std::vector<EPoint> before = Mapped(world);
    const int modes = world.GetCalibrationModes();
    EImageBW8 dots = RandomImage(32, 32);

    std::vector<Refusal> refusals;
    for (const float nonsense : {kNaN, kInfinity, -kInfinity, 0.0f, -1.0f})
    {
        const std::string value = std::to_string(nonsense);
        const auto add = [&](const std::string& call, std::function<void()> run, EError error) {
            refusals.push_back({call + " of " + value, std::move(run), error});
        };
        add(
            "SetScale", [&world, nonsense] { world.SetScale(nonsense); }, EError_Parameter1OutOfRange);
        add(
            "SetResolution x", [&world, nonsense] { world.SetResolution(nonsense, 4); }, EError_Parameter1OutOfRange);
        add(
            "SetFieldSize width", [&world, nonsense] { world.SetFieldSize(nonsense, 10); },
            EError_Parameter1OutOfRange);
        add(
            "IndexDotGrid pitch x", [&world, nonsense] { world.IndexDotGrid(nonsense, 1); },
            EError_Parameter1OutOfRange);
        add(
            "AutoCalibrateDotGrid pitch y",
            [&world, &dots, nonsense] { world.AutoCalibrateDotGrid(&dots, 1, nonsense); }, EError_Parameter3OutOfRange);
        if (nonsense == 0 || !std::isfinite(nonsense))
            add(
                "SetRatio", [&world, nonsense] { world.SetRatio(nonsense); }, EError_Parameter1OutOfRange);
        if (std::isfinite(nonsense))
            continue;
        // 0 and negative numbers are a valid angle, tilt, distortion, centre, and Y resolution or field height.
        add(
            "SetResolution y", [&world, nonsense] { world.SetResolution(4, nonsense); }, EError_Parameter2OutOfRange);
        add(
            "SetFieldSize height", [&world, nonsense] { world.SetFieldSize(10, nonsense); },
            EError_Parameter2OutOfRange);
        add(
            "SetAngle", [&world, nonsense] { world.SetAngle(nonsense); }, EError_Parameter1OutOfRange);
        add(
            "SetPerspective tilt x", [&world, nonsense] { world.SetPerspective(nonsense, 0, 0); },
            EError_Parameter1OutOfRange);
        add(
            "SetPerspective tilt y", [&world, nonsense] { world.SetPerspective(0, nonsense, 0); },
            EError_Parameter2OutOfRange);
        add(
            "SetPerspective strength", [&world, nonsense] { world.SetPerspective(1, 1, nonsense); },
            EError_Parameter3OutOfRange);
        add(
            "SetDistortion", [&world, nonsense] { world.SetDistortion(nonsense); }, EError_Parameter1OutOfRange);
        add(
            "SetDistortion second", [&world, nonsense] { world.SetDistortion(0, nonsense); },
            EError_Parameter2OutOfRange);
        add(
            "SetCenterXY x", [&world, nonsense] { world.SetCenterXY(nonsense, 0); }, EError_Parameter1OutOfRange);
        add(
            "SetCenter y",
            [&world, nonsense] {
                world.SetCenter({0, nonsense});
            },
            EError_Parameter2OutOfRange);
        add(
            "AddLandmark sensor",
            [&world, nonsense] {
                world.AddLandmark({nonsense, 0}, {});
            },
            EError_Parameter1OutOfRange);
        add(
            "AddLandmark world",
            [&world, nonsense] {
                world.AddLandmark({}, {0, nonsense});
            },
            EError_Parameter2OutOfRange);
        add(
            "AddDotLandmark",
            [&world, nonsense] {
                world.AddDotLandmark({0, nonsense});
            },
            EError_Parameter1OutOfRange);
        add(
            "IndexDotGrid origin",
            [&world, nonsense] {
                world.IndexDotGrid(1, 1, ELandmark::kNone, {nonsense, 0});
            },
            EError_Parameter4OutOfRange);
    }
    refusals.push_back({"SetSensorSize(-1, 48)", [&] { world.SetSensorSize(-1, 48); }, EError_Parameter1OutOfRange});
    refusals.push_back({"SetSensorSize(64, 0)", [&] { world.SetSensorSize(64, 0); }, EError_Parameter2OutOfRange});
    // The sizes are fine, but the resolutions they give are not a float.
    refusals.push_back(
        {"SetFieldSize(1e-40, 10)", [&] { world.SetFieldSize(1e-40f, 10); }, EError_Parameter1OutOfRange});
    refusals.push_back(
        {"SetFieldSize(10, 1e-40)", [&] { world.SetFieldSize(10, 1e-40f); }, EError_Parameter2OutOfRange});
    refusals.push_back(
        {"SetResolution(1e-30, 1e30)", [&] { world.SetResolution(1e-30f, 1e30f); }, EError_Parameter2OutOfRange});
    ExpectRefusals(refusals);

    EXPECT_EQ(world.GetCalibrationModes(), modes);
    EXPECT_EQ(world.GetNumLandmarks(), 0);
    EXPECT_EQ(world.GetSensorWidth(), 64);
    EXPECT_EQ(Mapped(world), before);
}

TEST(Misuse, AnUnwarpingTableNamesTheSourceThatItWasNotMadeFor)
{
    const EWorld world = TiltedWorld();
    EImageBW8 grey(64, 48), result;
    EImageC24 color(64, 48), colorResult;
    EUnwarpingLut table;
    ExpectRefusals({{"Unwarp through a table never set up", [&] { world.Unwarp(&table, &grey, &result); },
                     EError_ImageSizeMismatch, "never set up"}});
    world.SetupUnwarp(&table, &grey);
    ExpectRefusals({
        {"Unwarp of colour through a grey table", [&] { world.Unwarp(&table, &color, &colorResult); },
         EError_WrongPixelType, "8-bit images, not colour ones"},
        {"Unwarp without interpolation through one with it", [&] { world.Unwarp(&table, &grey, &result, false); },
         EError_Parameter4OutOfRange, "with interpolation"},
    });
    EXPECT_EQ(colorResult.GetWidth(), 0);
}

/// The bytes of a world file with one float or int field replaced: the first of its value's bytes.
template <class Value>
std::string Replaced(const std::string& file, Value found, Value replacement)
{
    char foundBytes[sizeof(Value)], replacementBytes[sizeof(Value)];
    std::memcpy(foundBytes, &found, sizeof(Value));
    std::memcpy(replacementBytes, &replacement, sizeof(Value));
    const size_t at = file.find(std::string(foundBytes, sizeof(Value)));
    EXPECT_NE(at, std::string::npos);
    std::string changed = file;
    changed.replace(at, sizeof(Value), replacementBytes, sizeof(Value));
    return changed;
}

TEST(Misuse, AWorldFileThatBringsANumberWithoutAMeaningIsRefusedAtLoading)
{
    TemporaryFolder folder;
    EWorldShape saved;
    saved.SetSensorSize(777, 555);
    saved.SetResolution(3.25f, 3.5f);
    saved.SetDistortion(1.5e-6f);
    saved.SetPerspective(0, 0, 0.125f);
    saved.GetWorld().SetCenterXY(12.75f, 13.25f);
    saved.Save(folder.File("good.CAL"));
    const std::string good = ReadFile(folder.File("good.CAL"));
    const float ratio = 3.5f / 3.25f;

    struct Damage
    {
        const char* field;
        std::string bytes;
    };
    const Damage damages[] = {
        {"scale", Replaced(good, 3.25f, kNaN)},        {"scale", Replaced(good, 3.25f, -3.25f)},
        {"ratio", Replaced(good, ratio, 0.0f)},        {"ratio", Replaced(good, ratio, kInfinity)},
        {"centre", Replaced(good, 12.75f, kNaN)},      {"distortion", Replaced(good, 1.5e-6f, -kInfinity)},
        {"perspective", Replaced(good, 0.125f, kNaN)}, {"sensor size", Replaced(good, 777, -5)},
        {"sensor size", Replaced(good, 555, 0)},
    };
    std::vector<Refusal> refusals;
    EWorldShape loaded;
    loaded.SetResolution(2, 2);
    for (size_t i = 0; i < std::size(damages); ++i)
    {
        const std::string path = folder.File("damaged" + std::to_string(i) + ".CAL");
        WriteFile(path, damages[i].bytes);
        refusals.push_back({damages[i].field, [&loaded, path] { loaded.Load(path); }, EError_BadFileFormat,
                            std::string("world's ") + damages[i].field});
    }
    ExpectRefusals(refusals);
    EXPECT_EQ(loaded.GetResolutionX(), 2);
    EXPECT_EQ(loaded.GetSensorWidth(), 512);

    loaded.Load(folder.File("good.CAL"));
    EXPECT_EQ(loaded.GetResolutionX(), 3.25f);
    EXPECT_EQ(loaded.GetSensorWidth(), 777);
}

} // namespace
} // namespace Veltrane::Testing

#include "Benchmark.h"

#include "calibration/EWorld.h"

namespace Veltrane::Benchmarks
{
namespace
{

using namespace Ambrix;

enum class Way
{
    Table,
    Direct
};

/// The whole destination comes from inside the source.
EWorld MakeWorld(int size)
{
    EWorld world;
    world.SetCalibrationModes(ECalibrationMode_Scaled);
    world.SetSensorSize(size, size);
    world.SetCenter(world.GetOpticalCenter());
    world.SetResolution(10, 10);
    world.SetAngle(2);
    world.SetPerspective(10, -8, 0.0003f);
    world.SetDistortion(-7e-8f);
    return world;
}

cv::Mat MapPositions(const EWorld& world, int size)
{
    cv::Mat positions(size, size, CV_32FC2);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const EPoint sensor = world.WorldToSensor((EPoint(x, y) - world.GetOpticalCenter()) / world.GetScale());
            positions.at<cv::Point2f>(y, x) = {sensor.X, sensor.Y};
        }
    return positions;
}

/// The peer always has its table, in its fastest form. Its positions have 5 fractional bits, where ours have 8. So the
/// direct case weighs our mapping of every pixel through the camera model against the peer's reading of a table.
template <class Image>
void Unwarp(Bench& bench, const Image& source, Way way, bool interpolate)
{
    const EWorld world = MakeWorld(source.GetWidth());
    EUnwarpingLut table;
    world.SetupUnwarp(&table, &source, interpolate);

    cv::Mat positions = MapPositions(world, source.GetWidth()), whole, fractions, theirs;
    if (!interpolate) // The peer would round halves to even.
        for (float& coordinate : cv::Mat_<float>(positions.reshape(1)))
            coordinate = static_cast<float>(std::floor(coordinate + 0.5));
    cv::convertMaps(positions, {}, whole, fractions, CV_16SC2, !interpolate);

    auto ours = bench.Output<Image>();
    bench.Compare(
        [&] {
            way == Way::Table ? world.Unwarp(&table, &source, &ours, interpolate)
                              : world.Unwarp(&source, &ours, interpolate);
        },
        [&] { cv::remap(AsMat(source), theirs, whole, fractions, interpolate ? cv::INTER_LINEAR : cv::INTER_NEAREST); },
        [&] { return LargestDifference(ours, theirs) <= (interpolate ? 8 : 0); });
}

const Cases cases = {
    {"unwarp/table", [](Bench& bench) { Unwarp(bench, bench.grey, Way::Table, true); }},
    {"unwarp/table-nearest", [](Bench& bench) { Unwarp(bench, bench.grey, Way::Table, false); }},
    {"unwarp/color-table", [](Bench& bench) { Unwarp(bench, bench.color, Way::Table, true); }},
    {"unwarp/color-table-nearest", [](Bench& bench) { Unwarp(bench, bench.color, Way::Table, false); }},
    {"unwarp/direct-computes-model", [](Bench& bench) { Unwarp(bench, bench.grey, Way::Direct, true); }},
};

} // namespace
} // namespace Veltrane::Benchmarks

// Times each gauge on a small and on a 64-megapixel image, and counts what a repeated measurement allocates.
// Fails if a gauge finds nothing, or allocates.

#include "gauging/Gauging.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace Veltrane::Ambrix;

namespace
{

size_t numAllocations = 0;

/// A ring of radii 60 and 100 around (150, 150), and a plate of 200 x 120 around (150, 400).
EImageBW8 MakeScene(int size)
{
    EImageBW8 image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const int squared = (x - 150) * (x - 150) + (y - 150) * (y - 150);
            const bool isRing = squared > 60 * 60 && squared < 100 * 100;
            const bool isPlate = std::abs(x - 150) < 100 && std::abs(y - 400) < 60;
            *image.PixelAt(x, y) = isRing || isPlate ? 200 : 50;
        }
    return image;
}

/// The best of several rounds.
double MicrosecondsPerMeasurement(EShape& gauge, const EImageBW8& image)
{
    constexpr int kRounds = 30, kCallsPerRound = 100;
    double best = DBL_MAX;
    for (int round = 0; round < kRounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int call = 0; call < kCallsPerRound; ++call)
            gauge.Process(&image, false);
        const std::chrono::duration<double, std::micro> time = std::chrono::steady_clock::now() - start;
        best = std::min(best, time.count() / kCallsPerRound);
    }
    return best;
}

bool Report(const char* name, EShape& gauge, int numSamples)
{
    static const EImageBW8 small = MakeScene(512), large = MakeScene(8192);
    gauge.Process(&small, false);

    const size_t before = numAllocations;
    const double onSmall = MicrosecondsPerMeasurement(gauge, small), onLarge = MicrosecondsPerMeasurement(gauge, large);
    const size_t allocated = numAllocations - before;
    std::printf("%-14s %8d %12.2f %12.2f %12zu%s\n", name, numSamples, onSmall, onLarge, allocated,
                gauge.IsMeasured() ? "" : "  found nothing");
    return gauge.IsMeasured() && allocated == 0;
}

} // namespace

void* operator new(size_t size)
{
    ++numAllocations;
    if (void* memory = std::malloc(size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept
{
    std::free(memory);
}

int main()
{
    std::printf("%-14s %8s %12s %12s %12s\n", "gauge", "samples", "0.26 MP, us", "64 MP, us", "allocations");

    EPointGauge point;
    point.SetCenterXY(248, 150);
    bool allRight = Report("point", point, 1);

    ELineGauge line;
    line.SetLine(ELine({55, 342}, {245, 339}));
    allRight &= Report("line", line, line.GetNumSamples());
    line.SetThickness(5);
    line.SetSmoothing(3);
    allRight &= Report("line, thick", line, line.GetNumSamples());

    ECircleGauge circle;
    circle.SetCircle(ECircle({152, 149}, 200));
    circle.SetNumFilteringPasses(2);
    allRight &= Report("circle", circle, circle.GetNumSamples());

    ERectangleGauge rectangle;
    rectangle.SetRectangle(ERectangle({152, 399}, 196, 116, 1));
    allRight &= Report("rectangle", rectangle, rectangle.GetNumSamples());

    EWedgeGauge wedge;
    wedge.SetWedge(EWedge({152, 149}, 124, 36));
    allRight &= Report("wedge", wedge, wedge.GetNumSamples());
    return allRight ? EXIT_SUCCESS : EXIT_FAILURE;
}

// A pattern finder's model file, then a search with what it holds on a small image made of the same bytes. The file
// may hold any range, extension, count or extent that the setters take; they are brought within bounds that keep a
// search to a fraction of a second and still reach every edge of it: a full turn, scales down to nothing, an instance
// sticking out of the image on every side, and local searches wider than the coarser levels.

#include "finding/EPatternFinder.h"
#include "support/FuzzInput.h"

#include <algorithm>
#include <cmath>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;

namespace
{

constexpr int kSide = 48;

/// The last bytes of the input, which in a model file are the learnt image, row after row, repeated when too few.
EImageBW8 MakeScene(std::span<const uint8_t> bytes)
{
    EImageBW8 image(kSide, kSide);
    const size_t count = std::min<size_t>(bytes.size(), kSide * kSide);
    for (int i = 0; i < kSide * kSide; ++i)
        *image.PixelAt(i % kSide, i / kSide) = count == 0 ? 0 : bytes[bytes.size() - count + size_t(i) % count];
    return image;
}

float Within(float value, float lowest, float highest)
{
    return std::isfinite(value) ? std::clamp(value, lowest, highest) : highest;
}

void BoundSearch(EPatternFinder& finder)
{
    finder.SetAngleBias(Within(finder.GetAngleBias(), -360, 360));
    finder.SetAngleTolerance(Within(finder.GetAngleTolerance(), 0, 180));
    finder.SetScaleBias(Within(finder.GetScaleBias(), 1e-3f, 4));
    finder.SetScaleTolerance(Within(finder.GetScaleTolerance(), 0, 0.5f));
    finder.SetFindExtension(std::min(finder.GetFindExtension(), kSide / 2));
    finder.SetMaxInstances(std::min<uint32_t>(finder.GetMaxInstances(), 4));

    // A file may hold even extents, which the setters refuse: only those beyond the bound are set.
    const int widest = 9, deepest = 5;
    if (finder.GetXSearchExtent() > widest)
        finder.SetXSearchExtent(widest);
    if (finder.GetYSearchExtent() > widest)
        finder.SetYSearchExtent(widest);
    if (finder.GetAngleSearchExtent() > deepest)
        finder.SetAngleSearchExtent(deepest);
    if (finder.GetScaleSearchExtent() > deepest)
        finder.SetScaleSearchExtent(deepest);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = AsFile({data, size});
    EPatternFinder finder;
    Refusing([&] { finder.Load(path); });
    if (!finder.LearningDone())
        return 0;

    BoundSearch(finder);
    const EImageBW8 scene = MakeScene({data, size});
    Refusing([&] {
        for (const EFoundPattern& found : finder.Find(&scene))
            if (!(found.Score <= 1))
                std::abort();
    });
    return 0;
}

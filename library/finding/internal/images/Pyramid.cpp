#include "finding/internal/images/Pyramid.h"

#include "core/engine/Checks.h"
#include "core/engine/IPPEngine.h"
#include "finding/internal/images/Gradients.h"
#include "finding/internal/images/Smoothing.h"

#include <climits>

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

PixelView InsideMargin(const EBaseROI& image, int margin)
{
    return {image, margin, margin, image.GetWidth() - 2 * margin, image.GetHeight() - 2 * margin};
}

Pyramid StartWith(const EROIBW8& source, FirstLevel first)
{
    Pyramid pyramid(1);
    if (first == FirstLevel::Source)
        pyramid[0].Source = &source;
    else
        pyramid[0].SearchImage = EImageBW8(source);
    return pyramid;
}

int LimitReductions(const Pyramid& pyramid, int reductions)
{
    const EROIBW8& last = pyramid.back().Grey();
    return std::min(reductions, CountPossibleReductions(last.GetWidth(), last.GetHeight()));
}

/// Adds a black level of half the size of the last.
PixelView AddLevel(Pyramid& pyramid)
{
    const PixelView last(pyramid.back().Grey());
    EImageBW8& next = pyramid.emplace_back().SearchImage;
    next.SetSize(Halved(last.width), Halved(last.height));
    return PixelView(next);
}

/// Adds a level of half the size of the last, whose every pixel the caller then writes. It takes over the memory of the
/// spare level at its place, and keeps its pixels where they have the size.
PixelView AddLevelToFill(Pyramid& pyramid, Pyramid* spare)
{
    const PixelView last(pyramid.back().Grey());
    const size_t index = pyramid.size();
    PyramidLevel& next = pyramid.emplace_back();
    if (spare && index < spare->size())
        next.SearchImage = std::move((*spare)[index].SearchImage);
    if (next.SearchImage.GetWidth() != Halved(last.width) || next.SearchImage.GetHeight() != Halved(last.height))
        next.SearchImage.SetSize(Halved(last.width), Halved(last.height));
    return PixelView(next.SearchImage);
}

/// One more level of an extended pyramid, still without margins. A smoothed level that is too small stays black.
void AddExtendedLevel(Pyramid& pyramid, PatternType kind)
{
    const size_t level = pyramid.size();
    if (kind != PatternType_ConsistentEdges)
    {
        const PixelView next = AddLevel(pyramid);
        ReduceByTwo(PixelView(pyramid[level - 1].Grey()), next, BlockValue::Mean);
    }
    else if (LimitReductions(pyramid, 1) == 0)
        AddLevel(pyramid);
    else if (level <= kLastGaussLevel)
        BuildGaussPyramidBW8(pyramid, 1);
    else
        BuildWaveletPyramidBW8(pyramid, 1);
}

void AddMargin(PyramidLevel& level, int margin)
{
    const PixelView inner(level.Grey());
    Check(margin <= (INT_MAX - std::max(inner.width, inner.height)) / 2, EError_ImageTooLarge);
    EImageBW8 extended(inner.width + 2 * margin, inner.height + 2 * margin);
    IPPEngine::CopyBlock(inner, InsideMargin(extended, margin));
    level.SearchImage = std::move(extended);
    level.Source = nullptr;
    level.BorderWidth = margin;
}

} // namespace

void PyramidLevel::ComputeGradients()
{
    GradientImage.SetSize(Grey().GetWidth(), Grey().GetHeight());
    ComputeGradientImage(InsideMargin(Grey(), BorderWidth), InsideMargin(GradientImage, BorderWidth));
}

int CountPossibleReductions(int width, int height)
{
    constexpr int kSmallestSide = 4;
    int reductions = 0;
    for (int side = Halved(std::min(width, height)); side >= kSmallestSide; side = Halved(side))
        ++reductions;
    return reductions;
}

void BuildGaussPyramidBW8(Pyramid& pyramid, int reductions, Pyramid* spare)
{
    std::vector<PixelView> levels = {PixelView(pyramid.back().Grey())};
    for (int left = LimitReductions(pyramid, reductions); left > 0; --left)
        levels.push_back(AddLevelToFill(pyramid, spare));
    PyrDownGauss5x5BW8(levels);
}

void BuildFilterPyramidBW8(Pyramid& pyramid, int reductions, std::span<const float> taps)
{
    int left = LimitReductions(pyramid, reductions);
    if (left <= 0)
        return;
    for (WorkImage floats = ToFloats(pyramid.back().Grey()); left > 0; --left)
    {
        floats = FilterFloats(floats, taps, 2);
        pyramid.emplace_back().SearchImage = ToGrey(floats);
    }
}

void BuildWaveletPyramidBW8(Pyramid& pyramid, int reductions)
{
    BuildFilterPyramidBW8(pyramid, reductions, WaveletLowPassKernel);
}

Pyramid BuildPyramidEdges(const EROIBW8& source, int reductions, FirstLevel first, Pyramid* spare)
{
    Pyramid pyramid = StartWith(source, first);
    BuildGaussPyramidBW8(pyramid, std::min(reductions, kLastGaussLevel), spare);
    BuildWaveletPyramidBW8(pyramid, reductions - kLastGaussLevel);
    return pyramid;
}

Pyramid BuildPyramidThin(const EROIBW8& source, int reductions, BlockValue value, FirstLevel first, Pyramid* spare)
{
    Pyramid pyramid = StartWith(source, first);
    for (int left = LimitReductions(pyramid, reductions); left > 0; --left)
    {
        const PixelView next = AddLevelToFill(pyramid, spare);
        ReduceByTwo(PixelView(pyramid.end()[-2].Grey()), next, value);
    }
    return pyramid;
}

Pyramid BuildPyramidExtended(const EROIBW8& source, int reductions, int extension, PatternType kind)
{
    // Every level gets a margin, and so its own image.
    Pyramid pyramid = StartWith(source, FirstLevel::Source);
    while (std::ssize(pyramid) <= reductions)
        AddExtendedLevel(pyramid, kind);
    for (PyramidLevel& level : pyramid)
    {
        AddMargin(level, extension);
        extension = Halved(extension);
    }
    return pyramid;
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

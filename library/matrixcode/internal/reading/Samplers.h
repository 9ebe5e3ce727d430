#pragma once

#include "matrixcode/internal/geometry/Quad.h"

#include <vector>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// The grey of each module, in the order of a ModuleGrid.
using ModuleLevels = std::vector<float>;

/// The level of a module that could not be sampled.
constexpr float kNotSampled = -1;

/// The pixels at bilinear positions between the centres of the corner modules. These are in grid order and in the
/// pixels of level 0, and the image is the given level of the pyramid.
ModuleLevels SampleGridFromCorners(const PixelView& image, int level, const Quad& centres, const SymbolSize& size);

/// The side of a box that stays inside a module however that is turned.
int SamplingBoxSide(const Quad& centres, const SymbolSize& size);

/// The mean grey of a box, or kNotSampled unless it lies before the last row and column of the image.
float BoxMean(const PixelView& image, Pixel centre, int side);

/// As SampleGridFromCorners on level 0, but the means of such boxes.
ModuleLevels SampleGridBilinear(const PixelView& image, const Quad& centres, const SymbolSize& size);

/// The modules along a timing side, from the one at M. Module j lies at distances[j] times the step: in a regular
/// lattice the step is one module, and in a measured one it is one pixel.
struct TimingAxis
{
    std::vector<float> distances;
    Point step;

    int Count() const { return static_cast<int>(distances.size()); }
    Point Offset(int module) const { return step * distances[module]; }
};

/// The pixels nearest to the points of a lattice that starts at the centre of the module at M.
ModuleLevels SampleGridOnLattice(const PixelView& image, Point origin, const TimingAxis& columns,
                                 const TimingAxis& rows);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

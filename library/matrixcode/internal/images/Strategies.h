#pragma once

#include "matrixcode/MatrixCodeSearchParams.h"
#include "matrixcode/MatrixCodeSettings.h"
#include "matrixcode/internal/images/ImagePyramid.h"

// The nine strategies of the search, which the search parameters call preprocessing modes.

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// What becomes of the ROI before the pyramid is built on it.
enum class Preparation
{
    Copy,
    Logarithm,      ///< Spreads the dark levels.
    Binary,         ///< Against the local mean: light ink stands out.
    InvertedBinary, ///< Dark ink stands out, and is light afterwards.
    GreyBand,       ///< Only a band of levels is light. The band sweeps over the whole range.
    Morphology      ///< Opened and closed in turn, ever more: dots grow together.
};

/// Whether the prepared image holds only 0 and 255.
constexpr bool IsBinary(Preparation preparation)
{
    return preparation == Preparation::Binary || preparation == Preparation::InvertedBinary ||
           preparation == Preparation::GreyBand;
}

/// What the blobs of a pyramid level are made of.
enum class Segmentation
{
    Gradient,      ///< Above its threshold of least residue.
    LocalGradient, ///< Above its local mean.
    Grey,          ///< Above its threshold of least residue.
    Binary
};

/// The values of a strategy's parameter, one for each pass.
struct Sweep
{
    int first = 0;
    int step = 1;
    int last = 0;
};

struct Strategy
{
    Preparation preparation;
    Segmentation segmentation;
    Sweep sweep = {};

    /// Also blobs at the border become candidates, and each is the rectangle that encloses its blob.
    bool enclosesEveryBlob = false;
};

/// The mode must exist.
const Strategy& StrategyOf(int32_t mode);

/// The listed modes and then, unless there are nine or more, the missing ones.
std::vector<int32_t> StrategyOrder(const MatrixCodeSearchParams& params);

/// Binarises against the local mean, so that ink of this contrast becomes 255 and the rest 0.
void BinarizeInk(const EROIBW8& source, EROIBW8& destination, EMatrixCodeContrastMode contrast,
                 const MatrixCodeSettings& settings);

/// Fills the pyramid, whose level 0 has the size of the ROI, for one pass of a strategy.
void PreparePyramid(ImagePyramid& pyramid, const EROIBW8& roi, Preparation preparation, int parameter,
                    const MatrixCodeSettings& settings);

/// The bands in which the candidates of one pass of Preparation::GreyBand are read: their lowest levels.
Sweep ReadingBands(int parameter);

/// Builds the pyramid on the image of one such band, without closing its gaps.
void PrepareReadingBand(ImagePyramid& pyramid, const EROIBW8& roi, int lowestLevel);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

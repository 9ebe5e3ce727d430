#include "matrixcode/internal/hypotheses/BorderModel.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

/// The modules of ink on the walk: all of the two solid sides, and every other one of the two timing sides.
int InkModules(SideCounts counts)
{
    return 3 * (counts.even + counts.odd) / 2 - 3;
}

} // namespace

BorderModel::BorderModel(SideCounts counts)
    : m_hasInkAtM(counts.even % 2 != 0), m_modules(2 * (counts.even + counts.odd) - 4), m_inkModules(InkModules(counts))
{
}

float BorderModel::Correlation(int firstTimingSide) const
{
    constexpr double kFlat = 1e-12;
    const double spreads = GreySpread() * IdealSpread();
    if (spreads <= kFlat)
        return 0;
    const double inkSum = m_sum - m_sums[firstTimingSide][1] - m_sums[Cyclic(firstTimingSide + 1)][m_hasInkAtM];
    return static_cast<float>((m_modules * inkSum - m_sum * m_inkModules) / spreads);
}

int BorderModel::Threshold(EMatrixCodeContrastMode contrast) const
{
    const double inkOverBackground =
        GreySpread() / IdealSpread() * (contrast == EMatrixCodeContrastMode_WhiteOnBlack ? 1 : -1);
    const double background = (m_sum - m_inkModules * inkOverBackground) / m_modules;
    const int threshold = TruncateToInt(background + inkOverBackground / 2);
    return threshold >= 0 && threshold <= UINT8_MAX ? threshold : 0;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#pragma once

#include "matrixcode/internal/geometry/Quad.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// Compares the grey of the modules around a quadrilateral with the two levels of an ideal border.
///
/// The sides are walked in turn, in either sense, each from its first module to its last but one.
class BorderModel
{
public:
    explicit BorderModel(SideCounts counts);

    void Add(int side, int position, double grey)
    {
        m_sums[side][position % 2] += grey;
        m_sum += grey;
        m_squares += grey * grey;
    }

    /// With a border of light ink whose timing sides are this side and the next: -1 to 1, and 0 if all greys are equal.
    float Correlation(int firstTimingSide) const;

    /// Halfway between the two levels, were the border ideal. 0 if that is no grey level.
    int Threshold(EMatrixCodeContrastMode contrast) const;

private:
    double GreySpread() const { return std::sqrt(std::max(0.0, m_modules * m_squares - m_sum * m_sum)); }
    double IdealSpread() const { return std::sqrt(m_inkModules * (m_modules - m_inkModules)); }

    bool m_hasInkAtM;
    double m_modules;
    double m_inkModules;

    /// For each side, of the even and of the odd positions.
    std::array<std::array<double, 2>, kNumSides> m_sums{};
    double m_sum = 0;
    double m_squares = 0;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#include "finding/internal/images/Spectrum.h"

#include "finding/internal/images/Reductions.h"

#include <complex>
#include <numbers>

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

using Line = std::vector<std::complex<double>>;

Line RootsOfUnity(int count)
{
    Line roots(count);
    for (int k = 0; k < count; ++k)
        roots[k] = std::polar(1.0, -2 * std::numbers::pi * k / count);
    return roots;
}

std::complex<double> FourierTerm(const Line& samples, const Line& roots, size_t frequency)
{
    std::complex<double> sum;
    size_t phase = 0;
    for (const std::complex<double>& sample : samples)
    {
        sum += sample * roots[phase];
        phase += frequency;
        phase -= phase >= roots.size() ? roots.size() : 0;
    }
    return sum;
}

} // namespace

std::vector<std::vector<double>> SpectrumPower(const PixelView& grey)
{
    const Line rowRoots = RootsOfUnity(grey.width), columnRoots = RootsOfUnity(grey.height);
    std::vector<Line> columns(Halved(grey.width), Line(grey.height));
    Line row(grey.width);
    for (int y = 0; y < grey.height; ++y)
    {
        // Taking off a constant changes the constant term alone, and leaves a flat image no rounding errors.
        for (int x = 0; x < grey.width; ++x)
            row[x] = grey.At(x, y) - grey.At(0, 0);
        for (size_t u = 0; u < columns.size(); ++u)
            columns[u][y] = FourierTerm(row, rowRoots, u);
    }

    std::vector<std::vector<double>> magnitudes(Halved(grey.height));
    for (size_t v = 0; v < magnitudes.size(); ++v)
        for (size_t u = 0; u < columns.size(); ++u)
            magnitudes[v].push_back(u + v == 0 ? 0 : std::abs(FourierTerm(columns[u], columnRoots, v)));
    return magnitudes;
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

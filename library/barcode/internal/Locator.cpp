#include "barcode/internal/Locator.h"

#include "barcode/internal/Bars.h"
#include "core/Rounding.h"
#include "core/Zarn.h"
#include "core/engine/Checks.h"
#include "gauging/ETransition.h"
#include "geometry/Angles.h"
#include "imaging/transforms/Resampling.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <span>

namespace Veltrane::Ambrix::BarCodes
{
namespace
{

/// A symbol has more edges than this, and more elements.
constexpr size_t kTooFew = 7;

using Widths = std::span<const float>;

EPoint Direction(float angle)
{
    return {std::cos(angle), std::sin(angle)};
}

float Sum(Widths widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0.0f);
}

/// The line of least squares through the centres of the bars.
BarCodeCandidate FitLine(const std::vector<Bar>& bars)
{
    const auto count = static_cast<float>(bars.size());
    BarCodeCandidate line;
    for (const Bar& bar : bars)
    {
        line.center = line.center + EPoint(bar.x, bar.y) * (1 / count);
        line.barLength += bar.length / count;
    }

    double xx = 0, xy = 0, yy = 0;
    for (const Bar& bar : bars)
    {
        const double x = bar.x - line.center.X, y = bar.y - line.center.Y;
        xx += x * x;
        xy += x * y;
        yy += y * y;
    }
    line.angle = FoldAngle(ArcTangent(-2 * xy, yy - xx) / 2 + kQuarterTurn);
    return line;
}

/// Lets the line run from border to border, in a whole number of pixels.
void ExtendAcross(BarCodeCandidate& line, const EROIBW8& roi)
{
    const EPoint direction = Direction(line.angle);
    float begin = std::numeric_limits<float>::lowest(), end = std::numeric_limits<float>::max();
    const auto clip = [&](float position, float step, int size) {
        if (step == 0)
            return;
        const float first = -position / step, second = (static_cast<float>(size) - position) / step;
        begin = std::max(begin, std::min(first, second));
        end = std::min(end, std::max(first, second));
    };
    clip(line.center.X, direction.X, roi.GetWidth());
    clip(line.center.Y, direction.Y, roi.GetHeight());
    line.center = line.center + direction * ((begin + end) / 2);
    line.extent = std::round(end - begin);
}

/// Turns the strip along a line upright, and measures from its first dark element to its last. However narrow the light
/// margins are, they are not part of a symbol. Without widths if there are too few edges.
BarCodeCandidate MeasureStrip(BarCodeCandidate line, const EROIBW8& roi)
{
    const int width = RoundToNearest(line.extent), height = RoundToNearest(line.barLength);
    if (width < 2 || height < 2)
        return {};
    EImageBW8 strip(width, height);
    ZarnImage::ScaleRotate(&roi, line.center.X, line.center.Y, line.extent / 2, static_cast<float>(height) / 2, 1, 1,
                           line.angle, &strip);

    ETransition edges;
    edges.SetTransitionChoice(ETransitionChoice_All);
    edges.SetThickness(height - 1);
    edges.Measure(&strip, 0, height / 2, width - 1, height / 2);
    if (static_cast<size_t>(edges.GetNumMeasuredPoints()) <= kTooFew)
        return {};

    const int count = edges.GetNumMeasuredPoints();
    std::vector<float> bounds;
    if (edges.GetMeasuredPeak(0).area > 0)
        bounds.push_back(0);
    for (int i = 0; i < count; ++i)
        bounds.push_back(edges.GetMeasuredPeak(i).center + 0.5f);
    if (edges.GetMeasuredPeak(count - 1).area < 0)
        bounds.push_back(line.extent);

    for (size_t i = 1; i < bounds.size(); ++i)
        line.widths.push_back(bounds[i] - bounds[i - 1]);
    line.center = line.center + Direction(line.angle) * ((bounds.front() + bounds.back() - line.extent) / 2);
    line.extent = bounds.back() - bounds.front();
    return line;
}

/// From left to right.
std::vector<Widths> Cut(Widths all, float widestRatio)
{
    std::vector<Widths> pieces, pending{all};
    while (!pending.empty())
    {
        const Widths piece = pending.back();
        pending.pop_back();
        if (piece.size() <= kTooFew)
            continue;
        const auto widest = std::ranges::max_element(piece);
        if (*widest > widestRatio * std::ranges::min(piece))
            pending.insert(pending.end(), {Widths(widest + 1, piece.end()), Widths(piece.begin(), widest)});
        else
            pieces.push_back(piece);
    }
    return pieces;
}

/// A grating has bars of one width and spaces of one width.
bool HasNarrowAndWide(const BarCodeCandidate& candidate)
{
    const std::vector<float>& widths = candidate.widths;
    for (const size_t first : {0, 1})
    {
        float narrowest = widths[first], widest = narrowest;
        for (size_t i = first; i < widths.size(); i += 2)
        {
            narrowest = std::min(narrowest, widths[i]);
            widest = std::max(widest, widths[i]);
        }
        if (widest >= 2 * narrowest)
            return true;
    }
    return false;
}

} // namespace

std::vector<BarCodeCandidate> LocateBarCode(const EROIBW8& roi)
{
    const PixelView pixels = CheckedView(&roi);
    const AngleUnitPelk radians(EAngleUnit_Radians);
    std::vector<BarCodeCandidate> scans;
    for (const std::vector<Bar>& bars :
         GroupBars(FindBars(roi), static_cast<float>(std::hypot(pixels.width, pixels.height))))
    {
        BarCodeCandidate line = FitLine(bars);
        ExtendAcross(line, roi);
        if (BarCodeCandidate scan = MeasureStrip(line, roi); !scan.widths.empty())
            scans.push_back(std::move(scan));
    }
    return scans;
}

std::vector<BarCodeCandidate> CutAtQuietZones(const std::vector<BarCodeCandidate>& scans, float widestRatio)
{
    std::vector<BarCodeCandidate> candidates;
    for (const BarCodeCandidate& scan : scans)
        for (const Widths piece : Cut(scan.widths, widestRatio))
        {
            const float extent = Sum(piece),
                        shift = Sum({scan.widths.data(), piece.data()}) + (extent - scan.extent) / 2;
            candidates.push_back({scan.center + Direction(scan.angle) * shift,
                                  scan.angle,
                                  extent,
                                  scan.barLength,
                                  {piece.begin(), piece.end()},
                                  (piece.data() - scan.widths.data()) % 2 == 0});
        }
    std::ranges::stable_sort(candidates, std::greater(), [](const BarCodeCandidate& candidate) {
        return std::pair(HasNarrowAndWide(candidate), candidate.extent * candidate.barLength);
    });
    return candidates;
}

} // namespace Veltrane::Ambrix::BarCodes

// The plot and the pictogram of a transition.

#include "core/Rounding.h"
#include "core/drawing/EDrawAdapter.h"
#include "core/engine/Checks.h"
#include "gauging/ETransition.h"
#include "gauging/internal/GaugeDrawing.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

/// A threshold may lie far beyond its graph.
int ToPixel(float coordinate)
{
    constexpr int kLimit = 1 << 29;
    return std::clamp(RoundToNearest(coordinate), -kLimit, kLimit);
}

} // namespace

void ETransition::Plot(EDrawAdapter* adapter, int items, float width, float height, float orgX, float orgY)
{
    CheckNotNull(adapter);
    if (items & EPlotItem_Profile)
    {
        m_profile.DrawGraph(adapter, width, height, orgX, orgY, m_profileScale);
        m_plottedProfileLast = true;
    }
    if ((items & EPlotItem_Derivative) && SeeksEdges())
    {
        const int halfRange = TruncateToInt((double(m_threshold) + m_minAmplitude) * m_profileScale);
        m_derivative.DrawGraph(adapter, width, height, orgX, orgY, m_profileScale, halfRange);
        m_plottedProfileLast = false;
    }
    if (m_profile.empty())
        return;

    if (items & EPlotItem_Thresholds)
        PlotThresholds(*adapter);
    if (items & EPlotItem_Peaks)
    {
        const GraphMapping& graph =
            (SeeksEdges() && !m_plottedProfileLast ? m_derivative : m_profile).GetGraphMapping();
        for (const int index : GetChosenPeaks())
        {
            const int x = ToPixel(graph.X(m_peaks[index].center));
            adapter->DrawLine(x, ToPixel(graph.top), x, ToPixel(graph.bottom));
        }
    }
}

void ETransition::PlotThresholds(EDrawAdapter& adapter) const
{
    const EBW32Vector& values = SeeksEdges() ? m_derivative : m_profile;
    const GraphMapping& graph = values.GetGraphMapping();
    const auto drawLevel = [&](double level) {
        const int y = ToPixel(graph.Y(static_cast<float>(level * m_profileScale)));
        adapter.DrawLine(ToPixel(graph.X(0)), y, ToPixel(graph.X(static_cast<float>(values.GetNumElements() - 1))), y);
    };
    const auto drawLimits = [&](double threshold, double towardsPeaks) {
        drawLevel(threshold);
        if (m_minAmplitude != 0)
            drawLevel(threshold + towardsPeaks * m_minAmplitude);
    };

    if (m_type == ETransitionType_Bw || m_type == ETransitionType_BwOrWb || m_type == ETransitionType_Bwb)
        drawLimits(m_threshold, 1);
    if (m_type == ETransitionType_Wb || m_type == ETransitionType_BwOrWb)
        drawLimits(-double(m_threshold), -1);
    if (m_type == ETransitionType_Wbw)
        drawLimits(m_threshold, -1);
}

void ETransition::DrawTypeIcon(EDrawAdapter* adapter, int x0, int y0, int x1, int y1) const
{
    constexpr ERGBColor kRed{255, 0, 0};
    DrawPictogram(CheckNotNull(adapter), {x0, y0, x1, y1}, m_thickness, m_type, kRed);
}

} // namespace Veltrane::Ambrix

#pragma once

#include "finding/internal/FinderModel.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// What the regions alone say of a position.
struct RegionDetails
{
    float contrast = 0;
    float contrastAgreement = -1; ///< 1 if every region lies on its own side of the contrast.
    float consistency = 0;        ///< 1 if the regions of each class are alike. Not measured without agreement.
};

/// Scores one level of a contrasting-regions model on an image. A position is that of the pattern's top left.
class RegionScorer
{
public:
    RegionScorer(const FinderModel& model, int level, const EROIBW8& image);

    PixelBox Positions(int margin) const { return m_level.Box.PositionsIn(m_pixels, margin); }

    /// Bright minus dark; 0 where the pattern leaves the image.
    float RegionContrast(int x, int y);
    RegionDetails MeasureDetails(int x, int y);

    /// On the finest level it takes in the transition gauges. -1 if the regions speak against the position.
    float RegionScore(int x, int y);

    GaugeLevels GaugeThresholds(float contrast) const;

private:
    /// A class at the last position.
    struct Measured
    {
        float mean = 0;
        std::vector<float> regionMeans;
    };

    const FinderModel& m_model;
    const RegionLevel& m_level;
    const EROIBW8& m_image;
    PixelView m_pixels;
    bool m_hasGauges;
    Measured m_dark;
    Measured m_bright;
};

} // namespace Veltrane::Ambrix::ZarnFind_Internals

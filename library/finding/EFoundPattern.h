#pragma once

#include "core/PodArray.h"
#include "finding/EPatternFinderSettings.h"
#include "geometry/EPoint.h"

namespace Veltrane::Ambrix
{

class EDrawAdapter;

/// An instance that EPatternFinder found. Positions are pixel indices in the searched ROI.
class EFoundPattern
{
public:
    EPoint Center;   ///< Where the point (width / 2, height / 2) of the pattern lies.
    float Angle = 0; ///< Within half a turn of 0, in the angle unit that was current at Find.
    float Scale = 0; ///< 1 is the learnt size.
    float Score = 0; ///< From -1 to 1.

    /// The points of the model, placed on the instance. For contrasting regions: the outline, relative to the centre.
    PodArray<EPoint> FeaturePoints;

    /// Of the pattern's rectangle, clockwise from its top left.
    PodArray<EPoint> Corners;

    /// The origin of the searched ROI in its top image.
    float RoiOffsetX = 0;
    float RoiOffsetY = 0;

    /// The kind of model that found it.
    Ambrix::PatternType PatternType = PatternType_ConsistentEdges;

    /// What Draw draws: the box, a cross at the centre, and the feature points.
    bool DrawBox = true;
    bool DrawCenter = true;
    bool DrawFeaturePoints = false;

    /// Draws what the three flags ask for, with the current pen. A point of the top image appears at (point + pan) x
    /// zoom, and a zoomY of 0 means zoomX. Throws EError_NullPointer for a null adapter, and
    /// EError_Parameter1OutOfRange for a box without four corners.
    void Draw(EDrawAdapter* adapter, float zoomX = 1, float zoomY = 0, float panX = 0, float panY = 0) const;

    /// Tells its observers when the instance is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix

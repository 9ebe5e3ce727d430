#include "blob/selection/internal/ElementFeatures.h"

#include "core/Zarn.h"
#include "core/engine/Checks.h"

namespace Veltrane::Ambrix
{
namespace
{

float MeanMoment(const ECodedElement& element, uint32_t p, uint32_t q)
{
    return element.NormalizedCentralMoment(p, q) * element.MomentNormaliser(p, q) / static_cast<float>(element.Area());
}

/// An axis of the ellipse of inertia is four standard deviations long.
float VarianceAlong(float axis)
{
    return axis * axis / 16;
}

} // namespace

double ElementFeature(const ECodedElement& element, EFeature feature)
{
    switch (feature)
    {
    case EFeature_ElementIndex: return element.GetElementIndex();
    case EFeature_LayerIndex: return element.GetLayerIndex();
    case EFeature_RunCount: return element.RunCount();
    case EFeature_Area: return element.Area();
    case EFeature_LargestRun: return element.LargestRun();
    case EFeature_ContourX: return element.ContourPoint().X;
    case EFeature_ContourY: return element.ContourPoint().Y;
    case EFeature_LeftLimit: return element.Limits().left;
    case EFeature_RightLimit: return element.Limits().right;
    case EFeature_TopLimit: return element.Limits().top;
    case EFeature_BottomLimit: return element.Limits().bottom;
    case EFeature_GravityCenterX: return element.GravityCenterX();
    case EFeature_GravityCenterY: return element.GravityCenterY();
    case EFeature_BoundingBoxCenterX: return element.BoundingBox().CenterX;
    case EFeature_BoundingBoxCenterY: return element.BoundingBox().CenterY;
    case EFeature_BoundingBoxWidth: return element.BoundingBox().Width;
    case EFeature_BoundingBoxHeight: return element.BoundingBox().Height;
    case EFeature_FeretBox22CenterX: return element.FeretBox22().CenterX;
    case EFeature_FeretBox22CenterY: return element.FeretBox22().CenterY;
    case EFeature_FeretBox22Width: return element.FeretBox22().Width;
    case EFeature_FeretBox22Height: return element.FeretBox22().Height;
    case EFeature_FeretBox45CenterX: return element.FeretBox45().CenterX;
    case EFeature_FeretBox45CenterY: return element.FeretBox45().CenterY;
    case EFeature_FeretBox45Width: return element.FeretBox45().Width;
    case EFeature_FeretBox45Height: return element.FeretBox45().Height;
    case EFeature_FeretBox68CenterX: return element.FeretBox68().CenterX;
    case EFeature_FeretBox68CenterY: return element.FeretBox68().CenterY;
    case EFeature_FeretBox68Width: return element.FeretBox68().Width;
    case EFeature_FeretBox68Height: return element.FeretBox68().Height;
    case EFeature_MinimumEnclosingRectangleCenterX: return element.MinimumEnclosingRectangle().CenterX;
    case EFeature_MinimumEnclosingRectangleCenterY: return element.MinimumEnclosingRectangle().CenterY;
    case EFeature_MinimumEnclosingRectangleWidth: return element.MinimumEnclosingRectangle().Width;
    case EFeature_MinimumEnclosingRectangleHeight: return element.MinimumEnclosingRectangle().Height;
    case EFeature_MinimumEnclosingRectangleAngle: return Zarn::FromRadians(element.MinimumEnclosingRectangle().Angle);
    case EFeature_SigmaX: return MeanMoment(element, 0, 2);
    case EFeature_SigmaY: return MeanMoment(element, 2, 0);
    case EFeature_SigmaXX: return VarianceAlong(element.Ellipse().width);
    case EFeature_SigmaXY: return MeanMoment(element, 1, 1);
    case EFeature_SigmaYY: return VarianceAlong(element.Ellipse().height);
    case EFeature_EllipseWidth: return element.Ellipse().width;
    case EFeature_EllipseHeight: return element.Ellipse().height;
    case EFeature_EllipseAngle: return Zarn::FromRadians(element.Ellipse().angle);
    case EFeature_Eccentricity: return element.Eccentricity();
    default: Throw(EError_UnknownFeature);
    }
}

} // namespace Veltrane::Ambrix

#pragma once

#include "blob/coded/ComponentTable.h"
#include "blob/coded/FeatureBox.h"
#include "core/EImage.h"
#include "core/EVector.h"

namespace Veltrane::Ambrix
{

class ELayer;
struct LayerFeatureCache;
struct RunSummary;

/// What ECodedElement::DrawFeature draws.
enum EDrawableFeature : int
{
    EDrawableFeature_BoundingBox = 0,
    EDrawableFeature_ConvexHull = 1,
    EDrawableFeature_Ellipse = 2,
    EDrawableFeature_FeretBox22 = 3,
    EDrawableFeature_FeretBox45 = 4,
    EDrawableFeature_FeretBox68 = 5,
    EDrawableFeature_GravityCenter = 6,
    EDrawableFeature_MinimumEnclosingRectangle = 7,
    EDrawableFeature_FeretBox = 8,             ///< At the Feret angle of a selection.
    EDrawableFeature_WeightedGravityCenter = 9 ///< Over the image attached to a selection.
};

/// The outermost columns and rows that hold a pixel.
struct ElementLimits
{
    int left;
    int top;
    int right;
    int bottom;

    friend constexpr bool operator==(ElementLimits, ElementLimits) = default;
};

/// The ellipse that has an element's second moments.
struct InertiaEllipse
{
    float width;  ///< The whole major axis.
    float height; ///< The whole minor axis.
    float angle;  ///< Of the major axis: in radians, clockwise on the screen, within half a turn.
};

/// An object or a hole. It belongs to a coded image, and lives until that is encoded again or destroyed.
///
/// Coordinates are those of the encoded ROI, in which pixel (x, y) has its centre at (x + 0.5, y + 0.5). Features are
/// computed when they are first read and then kept in the layer, so even reading is for one thread at a time.
class ECodedElement
{
public:
    ECodedElement(const ELayer& layer, uint32_t component) : m_layer(&layer), m_component(component) {}

    /// @name Identity
    /// @{

    /// A hole lies in a layer of its own, which belongs to its object.
    const ELayer* GetLayer() const { return m_layer; }

    /// For a hole, that of its object.
    uint32_t GetLayerIndex() const;

    /// Among the objects of the layer, or among the holes of the object.
    uint32_t GetElementIndex() const;

    /// 0 for an object; for a hole, the element index of its object plus 1.
    uint32_t GetOwnerObjectNumber() const;
    bool IsHole() const { return GetOwnerObjectNumber() != 0; }

    /// Tells its listener when the element is destroyed.
    DestroyNotifier& GetDestroyNotifier() const { return m_destroyNotifier; }
    /// @}

    /// @name Size and position
    /// @{

    /// Its runs, from the last in raster order back to the first; their number; its pixels; the length of its longest
    /// run, in pixels; and its limits, in columns and rows.
    RunChain Runs() const;
    uint32_t RunCount() const;
    uint32_t Area() const;
    uint32_t LargestRun() const;
    ElementLimits Limits() const;

    /// The leftmost pixel of the top row.
    EPath ContourPoint() const;

    /// The mean of the pixels' centres.
    float GravityCenterX() const;
    float GravityCenterY() const;
    EPoint GetGravityCenter() const { return {GravityCenterX(), GravityCenterY()}; }

    /// A single pixel has a box of 0 x 0.
    FeatureBox BoundingBox() const;
    float BoundingBoxCenterX() const { return BoundingBox().CenterX; }
    float BoundingBoxCenterY() const { return BoundingBox().CenterY; }

    /// True if every pixel lies in the rectangle.
    bool IsInsideRectangle(int x, int y, int width, int height) const;
    /// @}

    /// @name Shape
    /// @{

    /// The sum of dx^p dy^q over the pixels, taken from the gravity centre and divided by the normaliser.
    float NormalizedCentralMoment(uint32_t p, uint32_t q) const;

    /// The area to the power (p + q) / 2 + 1.
    float MomentNormaliser(uint32_t p, uint32_t q) const;

    /// In pixels, and the angle in radians.
    InertiaEllipse Ellipse() const;

    /// From 0 for a disc or a single pixel to 1 for a line.
    float Eccentricity() const;

    /// The bounding box in a frame that is turned by an angle: in radians, or for FeretBoxAt in the current unit.
    FeatureBox FeretBox(float radians) const;
    FeatureBox FeretBoxAt(float angle) const;
    FeatureBox FeretBox22() const;
    FeatureBox FeretBox45() const;
    FeatureBox FeretBox68() const;

    /// The box of least area, at an angle below a quarter turn.
    FeatureBox MinimumEnclosingRectangle() const;

    /// The vertices around the centres of the pixels, anticlockwise on the screen. A pixel has one, a line two.
    std::vector<EPoint> ConvexHull() const;

    /// The pixels at those vertices, as a closed path.
    void HullPath(EPathVector& path) const;
    /// @}

    /// @name Grey levels under the element
    /// All throw EError_ImageSizeMismatch unless the image covers the whole layer.
    /// @{
    uint8_t PixelMin(const EROIBW8& image) const;
    uint8_t PixelMax(const EROIBW8& image) const;
    float PixelGrayAverage(const EROIBW8& image) const;
    float PixelGrayVariance(const EROIBW8& image) const;

    /// The plain gravity centre if all the pixels are black.
    EPoint WeightedGravityCenter(const EROIBW8& image) const;
    /// @}

    /// @name Drawing, with the current pen
    /// An element that is not visible is skipped without an error.
    /// @{

    /// False outside the clip box, and for an element that is narrower or lower than a display pixel.
    bool IsVisible(const DeviceRect& clip, const ViewTransform& view) const;

    /// Returns IsVisible.
    bool DrawPixels(EDrawAdapter& adapter, const DeviceRect& clip, const ViewTransform& view) const;

    /// With diagonals, an ellipse shows its axes. Throws EError_FeatureNeedsSelection or EError_FeatureNotDrawable.
    void DrawFeature(EDrawAdapter& adapter, const DeviceRect& clip, EDrawableFeature feature, const ViewTransform& view,
                     bool diagonals) const;

    /// The angle is in the current unit.
    void DrawFeretBoxAt(EDrawAdapter& adapter, const DeviceRect& clip, float angle, const ViewTransform& view,
                        bool diagonals) const;
    void DrawWeightedGravityCenter(EDrawAdapter& adapter, const DeviceRect& clip, const EROIBW8& image,
                                   const ViewTransform& view) const;
    /// @}

private:
    const RunSummary& Summary() const;

    /// Fills the summaries of the whole layer.
    [[gnu::noinline]] static const LayerFeatureCache& SummarizeLayer(const ELayer& layer);

    const ELayer* m_layer;
    uint32_t m_component;
    mutable DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix

#pragma once

#include "calibration/EWorld.h"
#include "shapes/Axes.h"
#include "shapes/ShapeOf.h"

namespace Veltrane::Ambrix
{

/// The root of a tree of shapes. It holds what they share: the calibration, the zoom and pan of the display, and the
/// choice of shapes that are drawn. It shows itself as the axes of the world, and has no handles.
class EWorldShape : public ShapeOf<EWorld>
{
public:
    /// Without a mother, and not calibrated.
    EWorldShape() = default;

    /// The mother of every shape that has been given no other. It lasts as long as the process.
    static EWorldShape& GetDefault();

    EShapeType GetType() const override { return EShapeType_WorldShape; }
    uint32_t GetSignature() const override { return MakeSignature(ModelClass::WorldShape); }

    /// Like every copy, it leaves the target with zoom 1, no pan and its own filter.
    EWorldShape* CopyTo(EWorldShape* target, bool daughters) const { return AssignTo(target, daughters); }

    /// The shapes follow a change of the calibration at once.
    EWorld& GetWorld() { return m_geometry; }
    const EWorld& GetWorld() const { return m_geometry; }

    /// @name The calibration's operations, as in EWorld
    /// @{
    int GetSensorWidth() const { return m_geometry.GetSensorWidth(); }
    int GetSensorHeight() const { return m_geometry.GetSensorHeight(); }
    float GetFieldWidth() const { return m_geometry.GetFieldWidth(); }
    float GetFieldHeight() const { return m_geometry.GetFieldHeight(); }
    float GetResolutionX() const { return m_geometry.GetResolutionX(); }
    float GetResolutionY() const { return m_geometry.GetResolutionY(); }
    float GetRatio() const { return m_geometry.GetRatio(); }
    float GetTiltXAngle() const { return m_geometry.GetTiltXAngle(); }
    float GetTiltYAngle() const { return m_geometry.GetTiltYAngle(); }
    float GetPerspectiveStrength() const { return m_geometry.GetPerspectiveStrength(); }
    float GetDistortionStrength() const { return m_geometry.GetDistortionStrength(); }
    int GetCalibrationModes() const { return m_geometry.GetCalibrationModes(); }
    bool IsMirrored() const { return m_geometry.IsMirrored(); }

    void SetSensorSize(int width, int height) { m_geometry.SetSensorSize(width, height); }
    void SetFieldSize(float width, float height = 0) { m_geometry.SetFieldSize(width, height); }
    void SetResolution(float x, float y = 0) { m_geometry.SetResolution(x, y); }
    void SetRatio(float ratio) { m_geometry.SetRatio(ratio); }
    void SetPerspective(float tiltX, float tiltY, float strength) { m_geometry.SetPerspective(tiltX, tiltY, strength); }
    void SetDistortion(float strength, float secondStrength = 0) { m_geometry.SetDistortion(strength, secondStrength); }
    void SetCalibrationModes(int modes) { m_geometry.SetCalibrationModes(modes); }

    int GetNumLandmarks() const { return m_geometry.GetNumLandmarks(); }
    void AddLandmark(const EPoint& sensor, const EPoint& world) { m_geometry.AddLandmark(sensor, world); }

    /// These two keep the selection on its landmark, or drop it with it.
    void RemoveLandmark(int index);
    void EmptyLandmarks();

    void Calibrate(int modes) { m_geometry.Calibrate(modes); }
    int AutoCalibrateLandmarks(bool includeQuadratic = false);

    /// Also drops the selection of a landmark.
    int AutoCalibrateDotGrid(const EROIBW8* image, float pitchX, float pitchY, bool includeQuadratic = false);

    template <class Pixel>
    void SetupUnwarp(EUnwarpingLut* table, const EROI<Pixel>* source, bool interpolate = true) const
    {
        m_geometry.SetupUnwarp(table, source, interpolate);
    }

    template <class Pixel>
    void Unwarp(const EUnwarpingLut* table, const EROI<Pixel>* source, EROI<Pixel>* destination,
                bool interpolate = true) const
    {
        m_geometry.Unwarp(table, source, destination, interpolate);
    }

    template <class Pixel>
    void Unwarp(const EROI<Pixel>* source, EROI<Pixel>* destination, bool interpolate = true) const
    {
        m_geometry.Unwarp(source, destination, interpolate);
    }
    /// @}

    /// @name Landmarks on the display
    /// @{

    /// A black cross with a handle at each sensor point.
    void DrawLandmarks(EDrawAdapter* adapter) const;

    /// Draws, with the current pen, the links of a dot grid that can be followed from its origin.
    void DrawLandmarkLinks(EDrawAdapter* adapter) const;

    /// Selects the first landmark under the cursor of StartHitTest, or none.
    void HitTestLandmarks();

    /// Its index, or ELandmark::kNone.
    int GetSelectedLandmark() const { return m_selectedLandmark; }

    /// Moves the selected landmark, if there is one, to a display position.
    void MoveSelectedLandmark(int x, int y);
    /// @}

    /// The lengths of the drawn axes, in world units. A Y length of 0 means the X length.
    float GetSizeX() const { return m_axes.sizeX; }
    float GetSizeY() const { return m_axes.sizeY; }
    void SetSize(float sizeX, float sizeY = 0) { m_axes.SetSize(sizeX, sizeY); }

    /// The view of the window that shows the tree: display pixels per sensor pixel, and the pan in sensor pixels. It
    /// is neither copied nor stored.
    float GetZoomX() const override { return m_display.view.zoomX; }
    float GetZoomY() const override { return m_display.view.zoomY; }
    float GetPanX() const override { return m_display.view.panX; }
    float GetPanY() const override { return m_display.view.panY; }
    void SetZoom(float zoomX, float zoomY = 0) override { m_display.view = {zoomX, zoomY, GetPanX(), GetPanY()}; }
    void SetPan(float panX, float panY) override { m_display.view = {GetZoomX(), GetZoomY(), panX, panY}; }

    /// The EShapeType mask of the shapes that are drawn, grabbed and searched.
    uint32_t GetDrawnTypes() const { return m_drawnTypes; }
    void SetDrawnTypes(uint32_t mask) override { m_drawnTypes = mask; }
    void GetFilter(uint32_t& mask, uint32_t& value) const override;
    void SetFilter(uint32_t mask, uint32_t value) override;

    /// Marks the corners of a grid of world cells with crosses. With no cells along an axis, it marks the first value.
    void DrawCrossGrid(EDrawAdapter* adapter, float x0, float x1, float y0, float y1, int numCellsX,
                       int numCellsY) const;

    /// Scales the daughters only.
    void Scale(float factor, bool daughters = false) override { ScaleDaughters(factor, daughters); }

    /// Reading sets the zoom to 1 and the pan to 0.
    void Serialize(ESerializer& serializer, int version, bool daughters = true) override;

protected:
    std::unique_ptr<EShape> Duplicate() const override;
    void DrawShape(EDrawAdapter& adapter, EDrawingMode mode) override;
    Handles GetHandles() const override { return {}; }
    void MoveHandle(EDragHandle, const EPoint&) override {}
    float GetDistanceToOutline(const EPoint& point) const override { return m_axes.Distance(point); }

private:
    /// What belongs to the window that shows the tree, and is never taken from another world.
    struct Display
    {
        ViewTransform view;
        uint32_t filterMask = 0;
        uint32_t filterValue = ~0u;

        Display() = default;
        Display(const Display&) {}
        Display& operator=(const Display& other);
    };

    Axes m_axes;
    Display m_display;
    uint32_t m_drawnTypes = kAllTypes;
    int m_selectedLandmark = ELandmark::kNone;
};

} // namespace Veltrane::Ambrix

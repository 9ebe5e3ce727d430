#pragma once

#include "core/VectorTemplate.h"
#include "geometry/EFrame.h"
#include "geometry/calibration/ELandmark.h"

namespace Veltrane::Ambrix
{

/// The bits that choose a camera model. Raw, Bilinear and Quadratic each stand alone; the others combine.
enum ECalibrationMode : int
{
    ECalibrationMode_Raw = 0x1,         ///< World coordinates are sensor coordinates.
    ECalibrationMode_Inverse = 0x2,     ///< World Y runs down the rows, as the sensor's does.
    ECalibrationMode_Scaled = 0x4,      ///< The scale applies.
    ECalibrationMode_Anisotropic = 0x8, ///< The pixels are not square.
    ECalibrationMode_Skewed = 0x10,     ///< The angle applies.
    ECalibrationMode_Tilted = 0x20,     ///< The tilts and the perspective apply.
    ECalibrationMode_Radial = 0x40,     ///< The distortion applies.
    ECalibrationMode_Bilinear = 0x100,
    ECalibrationMode_Quadratic = 0x200
};

/// The camera model, which converts between sensor coordinates (pixels) and world coordinates (calibrated units on the
/// observed plane).
///
/// As a frame, its centre is the sensor position of the world origin, its angle the rotation of the world axes and its
/// scale the pixels per world unit along X. The first mapping after a change prepares the model, so threads that share
/// a world must not be the first to use it at once.
class EWorld : public EFrame
{
public:
    /// A Raw world, on a sensor of 512 x 512 pixels.
    EWorld() = default;

    std::unique_ptr<EPoint> Clone() const override;
    EWorld* CopyTo(EWorld* target) const { return CopyValue(*this, target); }

    /// @name Sensor and scale
    /// @{
    int GetSensorWidth() const { return m_sensorWidth; }
    int GetSensorHeight() const { return m_sensorHeight; }
    EPoint GetOpticalCenter() const { return m_opticalCenter; }

    /// Also puts the optical centre in the middle of the sensor.
    void SetSensorSize(int width, int height);

    /// The field of view, in world units.
    float GetFieldWidth() const;
    float GetFieldHeight() const;

    /// Sets the scale and the ratio. A height of 0 gives square pixels with world Y up.
    void SetFieldSize(float width, float height = 0);

    /// In pixels per world unit.
    float GetResolutionX() const { return GetScale(); }
    float GetResolutionY() const { return GetScale() * std::abs(m_ratio); }

    /// Sets the scale and the ratio. A Y resolution of 0 gives square pixels with world Y up.
    void SetResolution(float x, float y = 0);

    void SetScale(float scale);
    void SetCenter(const EPoint& center) override;
    /// @}

    /// @name Parameters whose setters also switch the modes that use them on or off
    /// @{

    /// Switches Skewed.
    void SetAngle(float angle);

    /// The Y scale over the X scale: negative when world Y runs up the image. Switches Anisotropic and Inverse.
    float GetRatio() const { return m_ratio; }
    void SetRatio(float ratio);

    /// The strength weighs the distance from the camera, per world unit. The tilts switch Tilted.
    float GetTiltXAngle() const;
    float GetTiltYAngle() const;
    float GetPerspectiveStrength() const { return m_perspectiveStrength; }
    void SetPerspective(float tiltX, float tiltY, float strength);

    /// The radial coefficient, per squared pixel. Either strength switches Radial, but no mapping uses the second.
    float GetDistortionStrength() const { return m_distortionStrength; }
    float GetSecondDistortionStrength() const { return m_secondDistortionStrength; }
    void SetDistortion(float strength, float secondStrength = 0);
    /// @}

    /// ECalibrationMode bits. The setters above leave Raw set, and a world stays the identity while it is.
    int GetCalibrationModes() const { return m_modes; }

    /// Throws EError_IncompatibleCalibrationModes unless the bits are of exactly one category.
    void SetCalibrationModes(int modes);

    const VectorTemplate<ELandmark>& GetLandmarks() const { return m_landmarks; }
    VectorTemplate<ELandmark>& GetLandmarks() { return m_landmarks; }

    /// @name Mapping
    /// A Skewed or Tilted model that cannot be inverted throws EError_DivisionByZero, and a distortion that cannot be
    /// removed EError_SingularSystem.
    /// @{
    EPoint WorldToSensor(const EPoint& point) const;
    EPoint SensorToWorld(const EPoint& point) const;

    /// Also gives the partial derivatives of the sensor's x and y with respect to the world's X and Y.
    EPoint WorldToSensorWithDerivatives(const EPoint& point, float& dxdX, float& dxdY, float& dydX, float& dydY) const;

    /// True if the mapping reverses the sense of rotation at the world origin.
    bool IsMirrored() const;
    /// @}

    /// The record holds the model, and no landmarks.
    void Serialize(ESerializer& serializer, int version = kModelVersion) override;

private:
    // Hidden, because a change must reach the prepared terms.
    using EFrame::SetAngleRadians;
    using EPoint::X;
    using EPoint::Y;

    /// The form that the terms are evaluated in. Distortion comes on top of Affine and Projective.
    enum class Form
    {
        Identity,
        Diagonal,
        Affine,
        Projective,
        Bilinear,
        Quadratic
    };

    /// One coordinate of a mapped point (x, y): x * linearX + y * linearY + constant + x² * xx + x y * xy + y² * yy.
    struct Polynomial
    {
        float linearX = 0;
        float linearY = 0;
        float constant = 0;
        float xx = 0;
        float xy = 0;
        float yy = 0;
    };

    /// One direction of the mapping. The projective form divides by x * denominatorX + y * denominatorY + 1.
    struct Terms
    {
        Polynomial x{1, 0};
        Polynomial y{0, 1};
        float denominatorX = 0;
        float denominatorY = 0;

        EPoint Evaluate(Form form, const EPoint& point) const;
        Matrix Differentiate(Form form, const EPoint& point) const;
    };

    /// Throws EError_IncompatibleCalibrationModes.
    static void CheckOneCategory(int modes);

    bool HasMode(int bits) const { return (m_modes & bits) != 0; }
    void SwitchMode(ECalibrationMode mode, bool on);

    /// Makes the next mapping prepare the model again.
    void Arm() { m_isPrepared = false; }
    void Prepare() const;
    Form ChooseForm() const;
    void PrepareForwardTerms() const;
    void PrepareInverseTerms() const;

    /// Between the sensor and the ideal image, whose origin is the optical centre and whose pixels are square.
    EPoint Distort(const EPoint& ideal) const;
    EPoint Undistort(const EPoint& sensor) const;

    void SerializeCoefficients(ESerializer& serializer);

    VectorTemplate<ELandmark> m_landmarks;

    int m_modes = ECalibrationMode_Raw;
    int m_sensorWidth = 512;
    int m_sensorHeight = 512;
    EPoint m_opticalCenter{256, 256};
    float m_ratio = 1;
    float m_tiltX = 0; ///< Radians.
    float m_tiltY = 0;
    float m_perspectiveStrength = 0;
    float m_distortionStrength = 0;
    float m_secondDistortionStrength = 0;

    // Prepared from the parameters above, except in the polynomial models, where the terms are the model.
    mutable Terms m_forward;
    mutable Terms m_inverse;
    mutable Form m_form = Form::Identity;
    mutable bool m_isDistorted = false;
    mutable bool m_isPrepared = true;
};

} // namespace Veltrane::Ambrix

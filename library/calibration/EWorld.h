#pragma once

#include "calibration/ELandmark.h"
#include "calibration/EUnwarpingLut.h"
#include "core/VectorTemplate.h"
#include "geometry/EFrame.h"

#include <span>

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
    /// In pixels; the optical centre in sensor coordinates.
    int GetSensorWidth() const { return m_sensorWidth; }
    int GetSensorHeight() const { return m_sensorHeight; }
    EPoint GetOpticalCenter() const { return m_opticalCenter; }

    /// Also puts the optical centre in the middle of the sensor. A size below 1 throws the out-of-range error of its
    /// parameter.
    void SetSensorSize(int width, int height);

    /// The field of view, in world units.
    float GetFieldWidth() const;
    float GetFieldHeight() const;

    /// Sets the scale and the ratio. A height of 0 gives square pixels with world Y up, and a negative one a ratio
    /// below 0. A width that is not positive and finite, or a height that is not finite, throws the out-of-range error
    /// of its parameter, as does one that gives a resolution beyond a float.
    void SetFieldSize(float width, float height = 0);

    /// In pixels per world unit.
    float GetResolutionX() const { return GetScale(); }
    float GetResolutionY() const { return GetScale() * std::abs(m_ratio); }

    /// Sets the scale and the ratio. A Y resolution of 0 gives square pixels with world Y up, and a negative one a
    /// ratio below 0. It throws as SetFieldSize does.
    void SetResolution(float x, float y = 0);

    /// The scale is the X resolution, in pixels per world unit; the centre is the sensor position of the world origin.
    /// A scale that is not positive and finite, or a coordinate of the centre that is not finite, throws the
    /// out-of-range error of its parameter.
    void SetScale(float scale);
    void SetCenter(const EPoint& center) override;
    /// @}

    /// @name Parameters whose setters also switch the modes that use them on or off
    /// A value that is not finite throws the out-of-range error of its parameter, and changes nothing.
    /// @{

    /// Switches Skewed.
    void SetAngle(float angle);

    /// The Y scale over the X scale: negative when world Y runs up the image. Switches Anisotropic and Inverse. A ratio
    /// of 0 throws EError_Parameter1OutOfRange.
    float GetRatio() const { return m_ratio; }
    void SetRatio(float ratio);

    /// The tilts are in the current angle unit, and switch Tilted. The strength weighs the distance from the camera,
    /// per world unit.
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

    /// @name Landmarks
    /// An index that names none throws EError_Parameter1OutOfRange.
    /// @{
    /// The landmarks in the order they were added.
    const VectorTemplate<ELandmark>& GetLandmarks() const { return m_landmarks; }
    int GetNumLandmarks() const { return m_landmarks.GetNumElements(); }
    const ELandmark& GetLandmark(int index) const { return m_landmarks.At(index); }
    ELandmark& GetLandmark(int index) { return m_landmarks.At(index); }

    /// A sensor point, in pixels, and the world point it shows, in world units. A point with a coordinate that is not
    /// finite throws the out-of-range error of its parameter.
    void AddLandmark(const EPoint& sensorPoint, const EPoint& worldPoint);

    /// It takes no part in a calibration until IndexDotGrid has given it a world point.
    void AddDotLandmark(const EPoint& sensorPoint);

    /// The later landmarks move down, and keep their links.
    void RemoveLandmark(int index);

    /// Removes them all.
    void EmptyLandmarks();

    /// The mean of the sensor points; (0, 0) if there are none.
    EPoint ComputeLandmarkCentroid() const;
    /// @}

    /// @name Calibration from landmarks
    /// Set the sensor size first: the tilts and the distortion refer to the optical centre. A failure leaves the model
    /// as it was.
    /// @{

    /// Fits one model by least squares. A physical model always gets Scaled, and loses Tilted if the landmarks show no
    /// perspective; Inverse is set as they demand. Throws EError_RawCalibrationMode, EError_NotEnoughLandmarks (it
    /// takes four), EError_IncompatibleCalibrationModes, EError_BadLandmarkLayout, or EError_SingularSystem if they
    /// leave a tilt or the distortion open.
    void Calibrate(int modes);

    /// Tries ten physical models, then on request the quadratic one, and keeps the first with the smallest residuals.
    /// Returns its modes. If none can be fitted, it throws what Calibrate threw for the simplest.
    int AutoCalibrateLandmarks(bool includeQuadratic = false);

    /// Takes the squared distances, in the world, from each landmark's world point to its mapped sensor point.
    /// Landmarks whose two points are equal are left out.
    void ComputeResidualStatistics();

    /// Those of the last automatic calibration, or as last computed. A copy of the world does not take them over.
    float GetMeanSquaredResidual() const { return m_history.residuals.mean; }
    float GetLargestSquaredResidual() const { return m_history.residuals.largest; }
    /// @}

    /// @name Calibration from a grid of dots
    /// The pitches are the distances between the columns and between the rows, in world units. One that is not positive
    /// and finite throws the out-of-range error of its parameter before anything changes.
    /// @{

    /// Replaces the landmarks by the dots of the ROI, in its own coordinates, indexes them from the central one with
    /// world Y up, and returns AutoCalibrateDotGridModes. Throws what ECodedImage::BuildObjects and the steps below
    /// throw, or EError_NoObjectSelected if there is no dot. Dots that were found stay after a failure.
    int AutoCalibrateDotGrid(const EROIBW8* image, float pitchX, float pitchY, bool includeQuadratic = false);

    /// Walks the grid that the landmarks form, links those that it reaches and gives them world points; the others
    /// lose theirs. The start, which lies at the origin, is for ELandmark::kNone the one nearest to the centroid. With
    /// the flip, world Y runs up the image. Returns the number reached. Throws EError_BadLandmarkLayout if the
    /// landmarks lie on one line, or the out-of-range error of a pitch, of the start or of an origin that is not
    /// finite.
    int IndexDotGrid(float pitchX, float pitchY, int start = ELandmark::kNone, const EPoint& origin = {},
                     bool flip = true);

    /// As AutoCalibrateLandmarks, but with the statistics below.
    int AutoCalibrateDotGridModes(bool includeQuadratic = false);

    /// As ComputeResidualStatistics, but in cells of the grid. True if the residuals are within 5% of the pitch on
    /// average and 10% at most. It computes nothing without a calibrated grid, and is then true only after
    /// AutoCalibrateLandmarks.
    bool ComputeDotGridStatistics();

    /// Where the walk started, or ELandmark::kNone, and how many it reached.
    int GetGridOriginLandmark() const { return m_grid.origin; }
    int GetNumIndexedLandmarks() const { return m_grid.numIndexed; }
    /// @}

    /// @name Unwarping
    /// The destination shows the world with the scale on both axes, its origin at the optical centre and its Y axis as
    /// the ratio says. Positions are relative to the ROIs, which may overlap, and what lies outside the source is
    /// black. They throw EError_NullPointer, EError_NoImageAncestor, EError_NoImageMemory, EError_RoiOutsideImage, and
    /// what the mapping throws.
    /// @{

    /// Throws EError_ImageSizeMismatch unless both have one size.
    void Unwarp(const EROIBW8* source, EROIBW8* destination, bool interpolate = true) const;
    void Unwarp(const EROIC24* source, EROIC24* destination, bool interpolate = true) const;

    /// Stores the mapping for sources of this one's size, pixel type and row pitch.
    void SetupUnwarp(EUnwarpingLut* table, const EROIBW8* source, bool interpolate = true) const;
    void SetupUnwarp(EUnwarpingLut* table, const EROIC24* source, bool interpolate = true) const;

    /// The same pixels as without a table, but faster. Gives the destination the size of the source. Throws, with a
    /// message that names the difference, EError_ImageSizeMismatch for a table never set up or set up for a source of
    /// another size or row pitch, EError_WrongPixelType for one of another pixel type and EError_Parameter4OutOfRange
    /// for the other interpolation.
    void Unwarp(const EUnwarpingLut* table, const EROIBW8* source, EROIBW8* destination, bool interpolate = true) const;
    void Unwarp(const EUnwarpingLut* table, const EROIC24* source, EROIC24* destination, bool interpolate = true) const;
    /// @}

    /// @name Mapping
    /// A Skewed or Tilted model that cannot be inverted throws EError_DivisionByZero, and a distortion that cannot be
    /// removed EError_SingularSystem.
    /// @{
    EPoint WorldToSensor(const EPoint& point) const;
    EPoint SensorToWorld(const EPoint& point) const;

    /// Many points at once, in place and several times as fast. Both spans have the same length.
    void WorldToSensor(std::span<float> xs, std::span<float> ys) const;

    /// Also gives the partial derivatives of the sensor's x and y with respect to the world's X and Y.
    EPoint WorldToSensorWithDerivatives(const EPoint& point, float& dxdX, float& dxdY, float& dydX, float& dydY) const;

    /// True if the mapping reverses the sense of rotation at the world origin.
    bool IsMirrored() const;
    /// @}

    /// The record holds the model, and no landmarks. Reading throws EError_BadFileFormat, with a message that names the
    /// field, for a model that the setters would refuse.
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

    struct Grid
    {
        int origin = ELandmark::kNone;
        int numIndexed = 0;
        float pitchX = 0;
        float pitchY = 0;
    };

    /// Squared distances.
    struct Residuals
    {
        float mean = 0;
        float largest = 0;
    };

    enum class CalibrationSource
    {
        None,
        Landmarks,
        DotGrid
    };

    /// What this very object has been through. It stays with it: a copy starts afresh.
    struct History
    {
        CalibrationSource source = CalibrationSource::None;
        bool isCalibrated = false;
        Residuals residuals;

        History() = default;
        History(const History&) {}
        History& operator=(const History&) { return *this; }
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

    /// Throws EError_BadFileFormat for a value that was read and has no meaning.
    void CheckModel();

    void CalibrateWithBestModel(bool includeQuadratic);
    Residuals MeasureResiduals() const;

    VectorTemplate<ELandmark> m_landmarks;
    Grid m_grid;
    History m_history;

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

#include "calibration/EWorld.h"

#include "calibration/internal/CalibrationModes.h"
#include "core/Zarn.h"
#include "core/engine/Checks.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Veltrane::Ambrix
{
namespace
{

constexpr float kUprightSquareRatio = -1;
constexpr int kVersionWithRatioInFrame = 1;
constexpr int kFirstVersionWithBilinearTerms = 3;

void CheckFinite(float value, EError error)
{
    Check(std::isfinite(value), error);
}

/// A scale, a resolution or a size: a model of 0 pixels per unit, or of a negative number, maps nothing.
void CheckPositive(float value, EError error)
{
    Check(value > 0 && std::isfinite(value), error);
}

/// Names the field of a record that holds a value that no model can have.
void CheckStored(bool condition, const char* field)
{
    if (!condition)
        throw EException(EError_BadFileFormat,
                         std::string("The world's ") + field + " in the file has no meaning - Check file source");
}

} // namespace

std::unique_ptr<EPoint> EWorld::Clone() const
{
    return std::make_unique<EWorld>(*this);
}

void EWorld::SetSensorSize(int width, int height)
{
    Check(width > 0, EError_Parameter1OutOfRange);
    Check(height > 0, EError_Parameter2OutOfRange);
    m_sensorWidth = width;
    m_sensorHeight = height;
    m_opticalCenter = EPoint(static_cast<float>(width) - 1, static_cast<float>(height) - 1) / 2;
    Arm();
}

float EWorld::GetFieldWidth() const
{
    return static_cast<float>(m_sensorWidth) / GetScale();
}

float EWorld::GetFieldHeight() const
{
    return static_cast<float>(m_sensorHeight) / std::abs(m_ratio * GetScale());
}

void EWorld::SetFieldSize(float width, float height)
{
    CheckPositive(width, EError_Parameter1OutOfRange);
    CheckFinite(height, EError_Parameter2OutOfRange);
    // A width or a height so small that the resolution is beyond a float is refused as the size it comes from.
    const float x = static_cast<float>(m_sensorWidth) / width;
    const float y = height != 0 ? static_cast<float>(m_sensorHeight) / height : 0;
    CheckPositive(x, EError_Parameter1OutOfRange);
    CheckFinite(y, EError_Parameter2OutOfRange);
    Check(y == 0 || (std::isfinite(y / x) && y / x != 0), EError_Parameter2OutOfRange);
    SetResolution(x, y);
}

void EWorld::SetResolution(float x, float y)
{
    CheckPositive(x, EError_Parameter1OutOfRange);
    CheckFinite(y, EError_Parameter2OutOfRange);
    const float ratio = y != 0 ? y / x : kUprightSquareRatio;
    Check(std::isfinite(ratio) && ratio != 0, EError_Parameter2OutOfRange);
    SetScale(x);
    SetRatio(ratio);
}

void EWorld::SetScale(float scale)
{
    CheckPositive(scale, EError_Parameter1OutOfRange);
    EFrame::SetScale(scale);
    Arm();
}

void EWorld::SetCenter(const EPoint& center)
{
    CheckFinite(center.X, EError_Parameter1OutOfRange);
    CheckFinite(center.Y, EError_Parameter2OutOfRange);
    EFrame::SetCenter(center);
    Arm();
}

void EWorld::SetAngle(float angle)
{
    CheckFinite(angle, EError_Parameter1OutOfRange);
    EFrame::SetAngle(angle);
    SwitchMode(ECalibrationMode_Skewed, angle != 0);
}

void EWorld::SetRatio(float ratio)
{
    // A ratio of 0 flattens the world onto a line; its sign alone says which way Y runs.
    Check(std::isfinite(ratio) && ratio != 0, EError_Parameter1OutOfRange);
    m_ratio = ratio;
    SwitchMode(ECalibrationMode_Anisotropic, std::abs(ratio) != 1);
    SwitchMode(ECalibrationMode_Inverse, ratio >= 0);
}

float EWorld::GetTiltXAngle() const
{
    return Zarn::FromRadians(m_tiltX);
}

float EWorld::GetTiltYAngle() const
{
    return Zarn::FromRadians(m_tiltY);
}

void EWorld::SetPerspective(float tiltX, float tiltY, float strength)
{
    CheckFinite(tiltX, EError_Parameter1OutOfRange);
    CheckFinite(tiltY, EError_Parameter2OutOfRange);
    CheckFinite(strength, EError_Parameter3OutOfRange);
    m_tiltX = Zarn::ToRadians(tiltX);
    m_tiltY = Zarn::ToRadians(tiltY);
    m_perspectiveStrength = strength;
    SwitchMode(ECalibrationMode_Tilted, tiltX != 0 || tiltY != 0);
}

void EWorld::SetDistortion(float strength, float secondStrength)
{
    CheckFinite(strength, EError_Parameter1OutOfRange);
    CheckFinite(secondStrength, EError_Parameter2OutOfRange);
    m_distortionStrength = strength;
    m_secondDistortionStrength = secondStrength;
    SwitchMode(ECalibrationMode_Radial, strength != 0 || secondStrength != 0);
}

void EWorld::SetCalibrationModes(int modes)
{
    CheckOneCategory(modes);
    m_modes = modes;
    Arm();
}

void EWorld::CheckOneCategory(int modes)
{
    constexpr int kCategories[] = {ECalibrationMode_Raw, kParametricModes, ECalibrationMode_Bilinear,
                                   ECalibrationMode_Quadratic, kReservedMode};
    const auto isPresent = [modes](int category) { return (modes & category) != 0; };
    Check(std::ranges::count_if(kCategories, isPresent) == 1, EError_IncompatibleCalibrationModes);
}

void EWorld::SwitchMode(ECalibrationMode mode, bool on)
{
    m_modes = on ? m_modes | mode : m_modes & ~mode;
    Arm();
}

void EWorld::Serialize(ESerializer& serializer, int version)
{
    if (serializer.IsReading())
        Arm();

    const int recordVersion = SerializeShapeVersion(serializer);
    SerializeFrame(serializer, version, m_ratio);
    serializer.Serialize(m_modes, "m_un32CalibrationModes");
    serializer.Serialize(m_distortionStrength, "m_f32DistortionStrength");
    serializer.Serialize(m_tiltX, "m_f32TiltXAngle");
    serializer.Serialize(m_tiltY, "m_f32TiltYAngle");
    serializer.Serialize(m_perspectiveStrength, "m_f32PerspectiveStrength");
    serializer.Serialize(m_sensorWidth, "m_n32SensorWidth");
    serializer.Serialize(m_sensorHeight, "m_n32SensorHeight");
    if (recordVersion != kVersionWithRatioInFrame)
        serializer.Serialize(m_ratio, "m_f32Ratio");
    serializer.Serialize(m_opticalCenter.X, "m_f32OpticalCenterX");
    serializer.Serialize(m_opticalCenter.Y, "m_f32OpticalCenterY");

    if (HasMode(ECalibrationMode_Quadratic) ||
        (HasMode(ECalibrationMode_Bilinear) && recordVersion >= kFirstVersionWithBilinearTerms))
        SerializeCoefficients(serializer);
    if (serializer.IsReading())
        CheckModel();
}

void EWorld::CheckModel()
{
    const auto finite = [](std::initializer_list<float> values) {
        return std::ranges::all_of(values, [](float value) { return std::isfinite(value); });
    };
    CheckStored(GetScale() > 0 && std::isfinite(GetScale()), "scale");
    CheckStored(std::isfinite(m_ratio) && m_ratio != 0, "ratio");
    CheckStored(finite({X, Y}), "centre");
    CheckStored(finite({GetAngle()}), "angle");
    CheckStored(finite({m_tiltX, m_tiltY, m_perspectiveStrength}), "perspective");
    CheckStored(finite({m_distortionStrength}), "distortion");
    CheckStored(m_sensorWidth > 0 && m_sensorHeight > 0, "sensor size");
    CheckStored(finite({m_opticalCenter.X, m_opticalCenter.Y}), "optical centre");
    for (const Terms* terms : {&m_forward, &m_inverse})
    {
        const Polynomial &x = terms->x, &y = terms->y;
        CheckStored(finite({x.linearX, x.linearY, x.constant, x.xx, x.xy, x.yy, y.linearX, y.linearY, y.constant, y.xx,
                            y.xy, y.yy}),
                    "polynomial coefficient");
    }
}

void EWorld::SerializeCoefficients(ESerializer& serializer)
{
    Terms &f = m_forward, &i = m_inverse;
    // clang-format off
    const std::pair<float&, const char*> fields[] = {
        {f.x.constant, "m_f32X"}, {f.x.linearX, "m_f32Xx"}, {f.x.linearY, "m_f32Xy"},
        {f.y.constant, "m_f32Y"}, {f.y.linearX, "m_f32Yx"}, {f.y.linearY, "m_f32Yy"},
        {f.x.xx, "m_f32Xxx"},     {f.x.xy, "m_f32Xxy"},     {f.x.yy, "m_f32Xyy"},
        {f.y.xx, "m_f32Yxx"},     {f.y.xy, "m_f32Yxy"},     {f.y.yy, "m_f32Yyy"},
        {i.x.constant, "m_f32x"}, {i.x.linearX, "m_f32xX"}, {i.x.linearY, "m_f32xY"},
        {i.y.constant, "m_f32y"}, {i.y.linearX, "m_f32yX"}, {i.y.linearY, "m_f32yY"},
        {i.x.xx, "m_f32xXX"},     {i.x.xy, "m_f32xXY"},     {i.x.yy, "m_f32xYY"},
        {i.y.xx, "m_f32yXX"},     {i.y.xy, "m_f32yXY"},     {i.y.yy, "m_f32yYY"}};
    // clang-format on
    for (const auto& [field, label] : fields)
        serializer.Serialize(field, label);
}

} // namespace Veltrane::Ambrix

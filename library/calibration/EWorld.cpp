#include "calibration/EWorld.h"

#include "calibration/internal/CalibrationModes.h"
#include "core/Zarn.h"
#include "core/engine/Checks.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

constexpr float kUprightSquareRatio = -1;
constexpr int kVersionWithRatioInFrame = 1;
constexpr int kFirstVersionWithBilinearTerms = 3;

} // namespace

std::unique_ptr<EPoint> EWorld::Clone() const
{
    return std::make_unique<EWorld>(*this);
}

void EWorld::SetSensorSize(int width, int height)
{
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
    SetResolution(static_cast<float>(m_sensorWidth) / width,
                  height != 0 ? static_cast<float>(m_sensorHeight) / height : 0);
}

void EWorld::SetResolution(float x, float y)
{
    SetScale(x);
    SetRatio(y != 0 ? y / x : kUprightSquareRatio);
}

void EWorld::SetScale(float scale)
{
    EFrame::SetScale(scale);
    Arm();
}

void EWorld::SetCenter(const EPoint& center)
{
    EFrame::SetCenter(center);
    Arm();
}

void EWorld::SetAngle(float angle)
{
    EFrame::SetAngle(angle);
    SwitchMode(ECalibrationMode_Skewed, angle != 0);
}

void EWorld::SetRatio(float ratio)
{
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
    m_tiltX = Zarn::ToRadians(tiltX);
    m_tiltY = Zarn::ToRadians(tiltY);
    m_perspectiveStrength = strength;
    SwitchMode(ECalibrationMode_Tilted, tiltX != 0 || tiltY != 0);
}

void EWorld::SetDistortion(float strength, float secondStrength)
{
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

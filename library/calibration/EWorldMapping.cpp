// How a world turns its parameters into terms, and maps points with them.

#include "calibration/EWorld.h"
#include "calibration/internal/CalibrationModes.h"
#include "calibration/internal/EquationSystems.h"
#include "calibration/internal/PlaneMapping.h"
#include "calibration/internal/PlaneRotation.h"
#include "core/engine/Checks.h"

namespace Veltrane::Ambrix
{

using WorldMapping::MapForm;

[[gnu::always_inline]] inline EPoint EWorld::Terms::Evaluate(Form form, const EPoint& point) const
{
    static_assert(int(Form::Identity) == int(MapForm::Identity) && int(Form::Diagonal) == int(MapForm::Diagonal) &&
                  int(Form::Affine) == int(MapForm::Affine) && int(Form::Projective) == int(MapForm::Projective) &&
                  int(Form::Bilinear) == int(MapForm::Bilinear) && int(Form::Quadratic) == int(MapForm::Quadratic));
    if (form == Form::Identity)
        return point.GetCenter();
    const auto mapForm = static_cast<MapForm>(form);
    return {WorldMapping::MapCoordinate(mapForm, x, point.X, point.Y, denominatorX, denominatorY),
            WorldMapping::MapCoordinate(mapForm, y, point.X, point.Y, denominatorX, denominatorY)};
}

EFrame::Matrix EWorld::Terms::Differentiate(Form form, const EPoint& point) const
{
    if (form == Form::Identity)
        return {1, 0, 0, 1};

    const float u = point.X, v = point.Y;
    const auto gradient = [&](const Polynomial& p, float value) -> EPoint {
        switch (form)
        {
        case Form::Quadratic: return {2 * p.xx * u + p.xy * v + p.linearX, p.xy * u + 2 * p.yy * v + p.linearY};
        case Form::Bilinear: return {p.xy * v + p.linearX, p.xy * u + p.linearY};
        case Form::Projective:
            return EPoint(p.linearX - value * denominatorX, p.linearY - value * denominatorY) /
                   (denominatorX * u + denominatorY * v + 1);
        default: return {p.linearX, p.linearY};
        }
    };
    const EPoint mapped = Evaluate(form, point);
    const EPoint ofX = gradient(x, mapped.X), ofY = gradient(y, mapped.Y);
    return {ofX.X, ofX.Y, ofY.X, ofY.Y};
}

EPoint EWorld::WorldToSensor(const EPoint& point) const
{
    Prepare();
    const EPoint mapped = m_forward.Evaluate(m_form, point);
    return m_isDistorted ? Distort(mapped) : mapped;
}

void EWorld::WorldToSensor(std::span<float> xs, std::span<float> ys) const
{
    Check(xs.size() == ys.size(), EError_ParametersOutOfRange);
    Prepare();
    const auto polynomial = [](const Polynomial& p) {
        return WorldMapping::MapPolynomial{p.linearX, p.linearY, p.constant, p.xx, p.xy, p.yy};
    };
    WorldMapping::MapToSensor({static_cast<MapForm>(m_form), polynomial(m_forward.x), polynomial(m_forward.y),
                               m_forward.denominatorX, m_forward.denominatorY, m_isDistorted, m_distortionStrength,
                               m_ratio, m_opticalCenter.X, m_opticalCenter.Y},
                              xs, ys);
}

EPoint EWorld::SensorToWorld(const EPoint& point) const
{
    Prepare();
    if (m_form == Form::Diagonal)
        return {(point.X - m_forward.x.constant) * m_inverse.x.linearX,
                (point.Y - m_forward.y.constant) * m_inverse.y.linearY};
    return m_inverse.Evaluate(m_form, m_isDistorted ? Undistort(point) : point);
}

EPoint EWorld::WorldToSensorWithDerivatives(const EPoint& point, float& dxdX, float& dxdY, float& dydX,
                                            float& dydY) const
{
    Prepare();
    const Matrix inner = m_forward.Differentiate(m_form, point);
    Matrix outer{1, 0, 0, 1};
    if (m_isDistorted)
    {
        const EPoint ideal = m_forward.Evaluate(m_form, point);
        const float u = ideal.X, v = ideal.Y, k = m_distortionStrength, gain = 1 + k * ideal.SquaredNorm();
        outer = {gain + 2 * k * u * u, 2 * k * u * v, m_ratio * 2 * k * u * v, m_ratio * (gain + 2 * k * v * v)};
    }

    const Matrix jacobian = outer * inner;
    dxdX = jacobian.m00;
    dxdY = jacobian.m01;
    dydX = jacobian.m10;
    dydY = jacobian.m11;
    return WorldToSensor(point);
}

bool EWorld::IsMirrored() const
{
    Matrix jacobian;
    WorldToSensorWithDerivatives({}, jacobian.m00, jacobian.m01, jacobian.m10, jacobian.m11);
    return jacobian.Determinant() < 0;
}

EPoint EWorld::Distort(const EPoint& ideal) const
{
    float x = ideal.X, y = ideal.Y;
    WorldMapping::DistortPoint(x, y, m_distortionStrength, m_ratio, m_opticalCenter.X, m_opticalCenter.Y);
    return {x, y};
}

EPoint EWorld::Undistort(const EPoint& sensor) const
{
    EPoint ideal(sensor.X - m_opticalCenter.X, (sensor.Y - m_opticalCenter.Y) / m_ratio);
    UndistortPoint(ideal.X, ideal.Y, m_distortionStrength);
    return ideal;
}

void EWorld::Prepare() const
{
    if (m_isPrepared)
        return;

    const bool isPhysical = !HasMode(ECalibrationMode_Raw | ECalibrationMode_Bilinear | ECalibrationMode_Quadratic);
    m_form = ChooseForm();
    m_isDistorted = isPhysical && HasMode(ECalibrationMode_Radial);
    if (isPhysical && !HasMode(kKeepTermsMode))
    {
        PrepareForwardTerms();
        PrepareInverseTerms();
    }
    m_isPrepared = true;
}

EWorld::Form EWorld::ChooseForm() const
{
    constexpr std::pair<int, Form> kForms[] = {{ECalibrationMode_Raw, Form::Identity},
                                               {ECalibrationMode_Quadratic, Form::Quadratic},
                                               {ECalibrationMode_Bilinear, Form::Bilinear},
                                               {ECalibrationMode_Tilted, Form::Projective},
                                               {ECalibrationMode_Skewed | ECalibrationMode_Radial, Form::Affine}};
    for (const auto& [modes, form] : kForms)
        if (HasMode(modes))
            return form;
    return Form::Diagonal;
}

void EWorld::PrepareForwardTerms() const
{
    const bool isTilted = HasMode(ECalibrationMode_Tilted);
    const bool isRotated = isTilted || HasMode(ECalibrationMode_Skewed);
    const bool isScaled = isRotated || HasMode(ECalibrationMode_Scaled);
    const PlaneRotation<float> rotation(isRotated ? GetAngleRadians() : 0, isTilted ? m_tiltX : 0,
                                        isTilted ? m_tiltY : 0);

    // With distortion the terms end in the ideal image, and Distort applies the ratio and the optical centre.
    const EPoint origin = m_isDistorted ? Undistort(GetCenter()) : GetCenter();
    const EPoint axis = m_isDistorted || !isTilted ? EPoint() : m_opticalCenter;
    const float scaleX = isScaled ? GetScale() : 1;
    float scaleY = scaleX;
    if (!m_isDistorted)
        scaleY *= isScaled ? m_ratio : m_modes == ECalibrationMode_Inverse ? 1 : -1;

    Terms& terms = m_forward;
    terms.denominatorX = isTilted ? m_perspectiveStrength * rotation.z[0] : 0;
    terms.denominatorY = isTilted ? m_perspectiveStrength * rotation.z[1] : 0;
    terms.x.linearX = scaleX * rotation.x[0] + axis.X * terms.denominatorX;
    terms.x.linearY = scaleX * rotation.x[1] + axis.X * terms.denominatorY;
    terms.x.constant = origin.X;
    terms.y.linearX = scaleY * rotation.y[0] + axis.Y * terms.denominatorX;
    terms.y.linearY = scaleY * rotation.y[1] + axis.Y * terms.denominatorY;
    terms.y.constant = origin.Y;
}

void EWorld::PrepareInverseTerms() const
{
    const float a11 = m_forward.x.linearX, a12 = m_forward.x.linearY, t1 = m_forward.x.constant;
    const float a21 = m_forward.y.linearX, a22 = m_forward.y.linearY, t2 = m_forward.y.constant;
    const float p1 = m_forward.denominatorX, p2 = m_forward.denominatorY;
    const auto store = [](Polynomial& p, float linearX, float linearY, float constant) {
        p.linearX = linearX;
        p.linearY = linearY;
        p.constant = constant;
    };

    if (!HasMode(ECalibrationMode_Tilted | ECalibrationMode_Skewed))
    {
        store(m_inverse.x, 1 / a11, 0, -t1 / a11);
        store(m_inverse.y, 0, 1 / a22, -t2 / a22);
        return;
    }

    // The adjugate of [[a11, a12, t1], [a21, a22, t2], [p1, p2, 1]], divided by its last element.
    const float last = a11 * a22 - a21 * a12;
    Check(last != 0, EError_DivisionByZero);
    store(m_inverse.x, (a22 - t2 * p2) / last, (t1 * p2 - a12) / last, (a12 * t2 - a22 * t1) / last);
    store(m_inverse.y, (t2 * p1 - a21) / last, (a11 - t1 * p1) / last, (t1 * a21 - t2 * a11) / last);
    m_inverse.denominatorX = (a21 * p2 - a22 * p1) / last;
    m_inverse.denominatorY = (a12 * p1 - a11 * p2) / last;
}

} // namespace Veltrane::Ambrix

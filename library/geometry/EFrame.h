#pragma once

#include "geometry/EPoint.h"

namespace Veltrane::Ambrix
{

/// A coordinate system: an origin, an orientation and a scale.
///
/// Angles are in the calling thread's angle unit, unless a name says radians.
class EFrame : public EPoint
{
public:
    /// A 2 x 2 matrix, by row and column.
    struct Matrix
    {
        float m00 = 0;
        float m01 = 0;
        float m10 = 0;
        float m11 = 0;

        /// m00 m11 - m01 m10.
        float Determinant() const { return m11 * m00 - m10 * m01; }

        /// The product, this matrix on the left.
        Matrix operator*(const Matrix& other) const;
    };

    EFrame() = default;

    /// The angle is in the current angle unit.
    explicit EFrame(const EPoint& center, float angle = 0, float scale = 1);

    std::unique_ptr<EPoint> Clone() const override;
    EFrame* CopyTo(EFrame* target) const { return CopyValue(*this, target); }

    /// The origin, in the mother's coordinates.
    float GetCenterX() const { return X; }
    float GetCenterY() const { return Y; }

    /// Folded to within one turn of 0.
    float GetAngle() const;
    void SetAngle(float angle);

    /// As it is stored, not folded.
    float GetAngleRadians() const { return m_angle; }
    void SetAngleRadians(float angle) { m_angle = angle; }

    /// Brings an angle in radians into (-2π, 2π] by whole turns, keeping its sign.
    static float FoldAngle(float radians);

    /// Local lengths are multiplied by it on the way to the mother's.
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }

    /// @name The cached transform
    /// It takes a point in this frame to the system that the frame, or its outermost mother, is placed in. The setters
    /// leave it alone. Computing it throws EError_DivisionByZero if it cannot be inverted, as with a scale of 0.
    /// @{
    /// False once MarkTransformStale is called, until the transform is computed again.
    bool IsTransformCurrent() const { return m_isTransformCurrent; }
    void MarkTransformStale() { m_isTransformCurrent = false; }

    /// ComposeWith, after which the transform is current.
    EFrame& RecomputeTransform(const EFrame* mother);

    /// Computes the transform from the centre, angle and scale, followed by the mother's transform if there is one.
    void ComposeWith(const EFrame* mother);

    /// Computes the inverse again from the matrix. Throws EError_DivisionByZero if there is none.
    void ComputeInverse();

    /// The linear part of the transform, and the transform and its inverse applied to a point.
    const Matrix& GetMatrix() const { return m_matrix; }
    EPoint Apply(const EPoint& point) const;
    EPoint ApplyInverse(const EPoint& point) const;

    /// A full circle with the mapped centre and radius. It keeps the given circle's angle and sense.
    ECircle ApplyToCircle(const ECircle& circle) const;
    /// @}

    void Serialize(ESerializer& serializer, int version = kModelVersion) override;

protected:
    /// Serialize, which also gives the pixel ratio if the record is old enough to hold one.
    void SerializeFrame(ESerializer& serializer, int version, float& compatibilityRatio);

private:
    float m_angle = 0;
    float m_scale = 1;

    Matrix m_matrix;
    Matrix m_inverse;
    float m_translationX = 0;
    float m_translationY = 0;
    bool m_isTransformCurrent = false;
};

} // namespace Veltrane::Ambrix

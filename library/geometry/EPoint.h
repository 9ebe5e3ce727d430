#pragma once

#include "core/DestroyNotifier.h"
#include "geometry/Angles.h"
#include "geometry/RecordVersion.h"

#include <cfloat>
#include <memory>

namespace Veltrane::Ambrix
{

class ECircle;
class ELine;

/// A point or a vector, in pixels or in world units. As the base of the other geometry values it is their centre.
class EPoint
{
public:
    float X = 0;
    float Y = 0;

    /// (0, 0) by default.
    EPoint() = default;
    EPoint(float x, float y) : X(x), Y(y) {}
    EPoint(const EPoint&) = default;
    EPoint& operator=(const EPoint&) = default;
    virtual ~EPoint() = default;

    /// A copy of the value's own class.
    virtual std::unique_ptr<EPoint> Clone() const;

    /// Returns the target. In place of a null one it makes a new object, which the caller owns.
    EPoint* CopyTo(EPoint* target) const { return CopyValue(*this, target); }

    /// The point itself, without the rest of a derived value.
    EPoint GetCenter() const { return {X, Y}; }
    virtual void SetCenter(const EPoint& center);
    void SetCenterXY(float x, float y) { SetCenter({x, y}); }

    /// Multiplies the position and every length, as a change of unit does.
    virtual void Magnify(float factor);

    /// @name Vector arithmetic
    /// @{
    EPoint operator+(const EPoint& other) const { return {X + other.X, Y + other.Y}; }
    EPoint operator-(const EPoint& other) const { return {X - other.X, Y - other.Y}; }
    EPoint operator*(float factor) const { return {X * factor, Y * factor}; }
    EPoint operator/(float divisor) const { return {X / divisor, Y / divisor}; }
    EPoint Middle(const EPoint& other) const { return (*this + other) * 0.5f; }
    float Dot(const EPoint& other) const { return X * other.X + Y * other.Y; }
    float Cross(const EPoint& other) const { return X * other.Y - Y * other.X; }
    float SquaredNorm() const { return Dot(*this); }
    float Norm() const { return static_cast<float>(std::sqrt(double{X} * X + double{Y} * Y)); }

    /// The direction in radians, from -π to π; 0 for the null vector.
    float Angle() const { return ArcTangent(Y, X); }

    /// The point that lies a distance from this one, in a direction given in radians.
    EPoint Towards(double direction, double distance) const;
    /// @}

    /// Neither coordinate is infinite or NaN.
    bool IsFinite() const { return std::isfinite(X) && std::isfinite(Y); }

    /// True if neither coordinate differs by more than FLT_EPSILON.
    bool operator==(const EPoint& other) const
    {
        return std::abs(X - other.X) <= FLT_EPSILON && std::abs(Y - other.Y) <= FLT_EPSILON;
    }

    /// The Euclidean distance, in the points' unit.
    float Distance(const EPoint& point) const { return (*this - point).Norm(); }

    /// To the segment, or to the whole line through it. A line of length 0 counts as a point.
    float Distance(const ELine& line, bool segmentOnly = false) const;

    /// To the arc, or to the whole circle.
    float Distance(const ECircle& circle, bool arcOnly = false) const;

    /// Writes or reads the value's record. The version is that of the model file around it.
    /// Throws EError_UnsupportedFileVersion, and what the serializer throws.
    virtual void Serialize(ESerializer& serializer, int version = kModelVersion);

    /// Tells its listener when the value is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

protected:
    template <class Value>
    static Value* CopyValue(const Value& source, Value* target)
    {
        return target ? &(*target = source) : new Value(source);
    }

private:
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix

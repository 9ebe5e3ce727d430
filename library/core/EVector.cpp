#include "core/EVector.h"

#include "core/Rounding.h"
#include "core/drawing/EDrawAdapter.h"
#include "core/engine/Checks.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::Ambrix
{
namespace
{

constexpr float kWhite = 255;

struct GraphArea
{
    float width, height, orgX, orgY;
};

template <class Vector, class Projection>
std::vector<float> Values(const Vector& vector, Projection valueOf)
{
    std::vector<float> values;
    values.reserve(vector.size());
    for (const auto& element : vector)
        values.push_back(static_cast<float>(valueOf(element)));
    return values;
}

std::vector<float> Values(const EBW32Vector& vector)
{
    if (vector.IsSigned())
        return Values(vector, [](EBW32 element) { return static_cast<int32_t>(element.Value); });
    return Values(vector, [](EBW32 element) { return element.Value; });
}

float LargestMagnitude(const std::vector<float>& values, float atLeast)
{
    for (const float value : values)
        atLeast = std::max(atLeast, std::abs(value));
    return atLeast;
}

GraphMapping DrawCurve(EDrawAdapter* adapter, const std::vector<float>& values, GraphArea area, float lowest,
                       float highest, ERGBColor color = kCurrentPenColor)
{
    GraphMapping mapping;
    mapping.left = area.orgX;
    mapping.top = area.orgY;
    mapping.bottom = area.orgY + area.height - 1;
    mapping.stepX = values.size() > 1 ? (area.width - 1) / static_cast<float>(values.size() - 1) : 0;
    mapping.scaleY = (area.height - 1) / (highest - lowest);
    mapping.zeroY = mapping.bottom + lowest * mapping.scaleY;

    std::vector<DisplayPoint> points;
    points.reserve(values.size());
    for (const float value : values)
    {
        const float x = mapping.X(static_cast<float>(points.size()));
        points.push_back({std::round(x), std::round(mapping.Y(value))});
    }
    CheckNotNull(adapter).DrawPolyline(points, color);
    return mapping;
}

} // namespace

template <class T>
void LevelVector<T>::Draw(EDrawAdapter* adapter, float width, float height, float orgX, float orgY) const
{
    const std::vector<float> values = Values(*this, [](T element) {
        if constexpr (std::is_arithmetic_v<T>)
            return element;
        else
            return element.Value;
    });
    const float highest = std::is_same_v<T, EBW8> ? kWhite : LargestMagnitude(values, 1);
    DrawCurve(adapter, values, {width, height, orgX, orgY}, 0, highest);
}

template class LevelVector<EBW8>;
template class LevelVector<EBW16>;
template class LevelVector<EBW32>;
template class LevelVector<uint32_t>;

void EBW32Vector::DrawGraph(EDrawAdapter* adapter, float width, float height, float orgX, float orgY, int divisor)
{
    const float highest = kWhite * static_cast<float>(std::max(divisor, 1));
    m_mapping = DrawCurve(adapter, Values(*this), {width, height, orgX, orgY}, 0, highest);
}

void EBW32Vector::DrawGraph(EDrawAdapter* adapter, float width, float height, float orgX, float orgY, int divisor,
                            int halfRange)
{
    const std::vector<float> values = Values(*this);
    const float highest = LargestMagnitude(values, static_cast<float>(std::max({halfRange, divisor, 1})));
    m_mapping = DrawCurve(adapter, values, {width, height, orgX, orgY}, m_isSigned ? -highest : 0, highest);
}

void EBWHistogramVector::ClearBins()
{
    std::fill(begin(), end(), 0);
}

void EC24Vector::Draw(EDrawAdapter* adapter, float width, float height, float orgX, float orgY, ERGBColor color0,
                      ERGBColor color1, ERGBColor color2) const
{
    const GraphArea area{width, height, orgX, orgY};
    DrawCurve(adapter, Values(*this, [](EC24 color) { return color.C0; }), area, 0, kWhite, color0);
    DrawCurve(adapter, Values(*this, [](EC24 color) { return color.C1; }), area, 0, kWhite, color1);
    DrawCurve(adapter, Values(*this, [](EC24 color) { return color.C2; }), area, 0, kWhite, color2);
}

template <class T>
void PathVector<T>::Draw(EDrawAdapter* adapter, float zoomX, float zoomY, float panX, float panY) const
{
    CheckNotNull(adapter);
    if (this->empty())
        return;

    const ViewTransform view(zoomX, zoomY, panX, panY);
    const auto centerOf = [&](const T& element) {
        return DevicePoint{FloorToInt(view.X(static_cast<float>(element.X) + 0.5f)),
                           FloorToInt(view.Y(static_cast<float>(element.Y) + 0.5f))};
    };

    DevicePoint from = centerOf(m_closed ? *(this->end() - 1) : *this->begin());
    for (int i = m_closed ? 0 : 1; i < this->GetNumElements(); ++i)
    {
        const DevicePoint to = centerOf((*this)[i]);
        adapter->DrawLine(from.x, from.y, to.x, to.y);
        from = to;
    }
}

template class PathVector<EPath>;
template class PathVector<EBW8Path>;
template class PathVector<EBW16Path>;
template class PathVector<EC24Path>;

void EPeak::Serialize(ESerializer& serializer)
{
    serializer.Serialize(start, "start");
    serializer.Serialize(length, "length");
    serializer.Serialize(center, "center");
    serializer.Serialize(amplitude, "amplitude");
    serializer.Serialize(area, "area");
}

} // namespace Veltrane::Ambrix

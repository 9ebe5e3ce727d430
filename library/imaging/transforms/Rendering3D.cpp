#include "imaging/transforms/Rendering3D.h"

#include "core/Zarn.h"
#include "imaging/transforms/internal/FixedPoint.h"
#include "imaging/transforms/internal/ResamplingTarget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Veltrane::Ambrix
{
namespace
{

constexpr uint8_t kBackground = 128;
constexpr int kLevels = 256;
constexpr int kTopLevel = kLevels - 1;

using Triple = std::array<float, 3>;

struct Turn
{
    float cosine, sine;

    explicit Turn(float angle)
    {
        const double radians = Zarn::ToRadians(angle);
        cosine = static_cast<float>(std::cos(radians));
        sine = static_cast<float>(std::sin(radians));
    }
};

/// One coordinate of the picture as a function of the three of the scene.
class ProjectedAxis
{
public:
    /// The middle of the scene, which reaches from 0 to its extents, falls on the middle of the length.
    ProjectedAxis(const Triple& perUnit, const Triple& extents, int length)
    {
        using namespace FixedPoint;
        double spare = length;
        for (size_t axis = 0; axis < m_steps.size(); ++axis)
        {
            m_steps[axis] = FromFloat(perUnit[axis], kStepLimit, EError_ParametersOutOfRange);
            spare -= double{perUnit[axis]} * extents[axis];
        }
        m_origin = FromFloat(static_cast<float>(spare) / 2, kOriginLimit, EError_ParametersOutOfRange);
    }

    int64_t operator()(int first, int second, int third) const
    {
        return (m_origin + first * m_steps[0] + second * m_steps[1] + third * m_steps[2]) >> FixedPoint::kFractionBits;
    }

private:
    std::array<int64_t, 3> m_steps{};
    int64_t m_origin = 0;
};

bool IsWithin(int64_t coordinate, int length)
{
    return coordinate >= 0 && coordinate < length;
}

struct Relief
{
    ProjectedAxis screenX, screenY;
    bool fromLeft, fromTop; ///< The painter's order, from far to near.
};

template <int side, bool withCorners>
void PaintDot(uint8_t* corner, ptrdiff_t pitch, uint8_t level)
{
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (withCorners || x == side / 2 || y == side / 2)
                corner[y * pitch + x] = level;
}

template <int dotSide, bool withCorners = true>
void PaintRelief(const PixelView source, const PixelView picture, const Relief relief)
{
    for (int row = 0; row < source.RowCount(); ++row)
    {
        const int y = relief.fromTop ? row : source.height - 1 - row;
        for (int column = 0; column < source.width; ++column)
        {
            const int x = relief.fromLeft ? column : source.width - 1 - column;
            const uint8_t level = source.At(x, y);
            const int64_t left = relief.screenX(x, y, level), top = relief.screenY(x, y, level);
            if (IsWithin(left, picture.width - dotSide + 1) && IsWithin(top, picture.height - dotSide + 1))
                PaintDot<dotSide, withCorners>(picture.Row(static_cast<int>(top)) + left, picture.pitch, level);
        }
    }
}

auto ReliefPainter(int dotMode)
{
    switch (dotMode)
    {
    case EDotMode_Pixel: return &PaintRelief<1>;
    case EDotMode_Square2x2: return &PaintRelief<2>;
    case EDotMode_Plus: return &PaintRelief<3, false>;
    case EDotMode_Square3x3: return &PaintRelief<3>;
    default: Throw(EError_Parameter8OutOfRange);
    }
}

/// Plots colours at their place in the cube. Of those that fall on one pixel, the first of the nearest stays.
class ColorCube
{
public:
    ColorCube(const PixelView& picture, Turn a, Turn b, float scaleX, float scaleY, float scaleZ)
        : m_picture(picture), m_screenX({scaleX * b.cosine, scaleY * b.sine * a.sine, -scaleZ * b.sine * a.cosine},
                                        kExtents, picture.width),
          m_screenY({0, scaleY * a.cosine, scaleZ * a.sine}, kExtents, picture.height),
          m_nearness({scaleX * b.sine, -scaleY * a.sine * b.cosine, scaleZ * b.cosine * a.cosine}, kExtents, kTopLevel),
          m_nearest(picture.width, picture.height, 32)
    {
        for (int y = 0; y < picture.RowCount(); ++y)
            std::fill_n(m_nearest.View().Row<int>(y), picture.width, std::numeric_limits<int>::min());
    }

    void Plot(EC24 color)
    {
        const int64_t x = m_screenX(color.C0, color.C1, color.C2), y = m_screenY(color.C0, color.C1, color.C2);
        if (!IsWithin(x, m_picture.width) || !IsWithin(y, m_picture.height))
            return;

        const auto nearness = static_cast<int>(m_nearness(color.C0, color.C1, color.C2));
        int& nearest = m_nearest.View().Row<int>(static_cast<int>(y))[x];
        if (nearness > nearest)
        {
            nearest = nearness;
            m_picture.Row<EC24>(static_cast<int>(y))[x] = color;
        }
    }

    void PlotEdges()
    {
        for (int along = 0; along < 3; ++along)
            for (const uint8_t first : {0, kTopLevel})
                for (const uint8_t second : {0, kTopLevel})
                    for (int step = 0; step < kLevels; ++step)
                    {
                        const auto level = static_cast<uint8_t>(step);
                        const EC24 points[] = {{level, first, second}, {first, level, second}, {first, second, level}};
                        Plot(points[along]);
                    }
    }

private:
    static constexpr Triple kExtents{kTopLevel, kTopLevel, kTopLevel};

    PixelView m_picture;
    ProjectedAxis m_screenX, m_screenY, m_nearness;
    WorkImage m_nearest;
};

} // namespace

void ZarnImage::RenderRelief3D(const EROIBW8* source, EROIBW8* destination, float angleA, float angleB, float scaleX,
                               float scaleY, float scaleZ, int dotMode)
{
    const ResamplingTarget target(source, destination);
    const auto paint = ReliefPainter(dotMode);

    const Turn a(angleA), b(angleB);
    const Triple extents{static_cast<float>(source->GetWidth()), static_cast<float>(source->GetHeight()), kLevels};
    const Triple across{scaleX * b.cosine, -scaleY * b.sine * a.sine, scaleZ * b.sine * a.cosine};
    const Triple down{0, scaleY * a.cosine, scaleZ * a.sine};
    const Relief relief{.screenX = {across, extents, destination->GetWidth()},
                        .screenY = {down, extents, destination->GetHeight()},
                        .fromLeft = -scaleX * b.sine >= 0,
                        .fromTop = -scaleY * a.sine * b.cosine >= 0};

    IPPEngine::SetBlock(kBackground, target.Destination());
    paint(target.Source(), target.Destination(), relief);
}

void ZarnImage::RenderColorCube3D(const EROIC24* source, EROIC24* destination, float angleA, float angleB, float scaleX,
                                  float scaleY, float scaleZ)
{
    const ResamplingTarget target(source, destination);
    ColorCube cube(target.Destination(), Turn(angleA), Turn(angleB), scaleX, scaleY, scaleZ);

    IPPEngine::SetBlock(kBackground, target.Destination());
    const PixelView& colors = target.Source();
    for (int y = 0; y < colors.RowCount(); ++y)
        for (int x = 0; x < colors.width; ++x)
            cube.Plot(colors.At<EC24>(x, y));
    cube.PlotEdges();
}

} // namespace Veltrane::Ambrix

#include "finding/internal/points/LevelModel.h"

#include "core/Rounding.h"

#include <cmath>

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

/// Turns and scales with 16 fractional bits.
class FixedRotation
{
public:
    FixedRotation(float cosine, float sine) : m_cosine(TruncateToInt(cosine * kOne)), m_sine(TruncateToInt(sine * kOne))
    {
    }

    int X(int x, int y) const { return Rounded(x * m_cosine - y * m_sine); }
    int Y(int x, int y) const { return Rounded(x * m_sine + y * m_cosine); }

private:
    static constexpr int kBits = 16, kOne = 1 << kBits;

    /// An absurd scale gives a point that lies in no image, but that can still be added to a position.
    static int Rounded(int64_t fixed)
    {
        constexpr int64_t kFar = 1 << 29;
        return static_cast<int>(std::clamp((fixed + kOne / 2) >> kBits, -kFar, kFar));
    }

    int64_t m_cosine;
    int64_t m_sine;
};

} // namespace

PosedModel LevelModel::TransformPoints(float angle, float scale, const PixelView& image) const
{
    const auto cosine = static_cast<float>(std::cos(double{angle})), sine = static_cast<float>(std::sin(double{angle}));
    const FixedRotation turn(cosine, sine), place(cosine * scale, sine * scale);
    const int64_t bytesPerPixel = image.BytesPerPixel(), pitch = image.pitch;

    PosedModel posed{ModelPoints, {}};
    int64_t norm = 0;
    for (GradientFeaturePoint& point : posed.Points)
    {
        point.PosedX = place.X(point.X, point.Y);
        point.PosedY = place.Y(point.X, point.Y);
        point.PixelOffset = static_cast<int32_t>(point.PosedX * bytesPerPixel + point.PosedY * pitch);
        point.Posed = {static_cast<int16_t>(turn.X(point.Learnt.x, point.Learnt.y)),
                       static_cast<int16_t>(turn.Y(point.Learnt.x, point.Learnt.y))};
        posed.Box.Include(point.PosedX, point.PosedY);
        norm += point.Posed.Dot(point.Posed);
    }
    posed.ModelNorm = static_cast<float>(norm);
    return posed;
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

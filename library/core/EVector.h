#pragma once

#include "core/Pixels.h"
#include "core/VectorTemplate.h"
#include "core/drawing/ERGBColor.h"

namespace Veltrane::Ambrix
{

class EDrawAdapter;

/// Any of the library's vectors.
class EVector
{
public:
    virtual ~EVector() = default;

    /// The elements, whatever their type.
    virtual VectorStorage& GetStorage() = 0;
    virtual const VectorStorage& GetStorage() const = 0;
};

/// A vector of elements of one type.
template <class T>
class TypedVector : public EVector, public VectorTemplate<T>
{
public:
    VectorStorage& GetStorage() final { return *this; }
    const VectorStorage& GetStorage() const final { return *this; }
};

/// A vector of levels that can draw itself as a curve with the current pen. The curve fills the given rectangle of the
/// display, with 0 at the bottom and at the top 255 for grey levels of 8 bits, else the largest element.
template <class T>
class LevelVector : public TypedVector<T>
{
public:
    /// Draws the curve in the rectangle of the display whose top left corner is (orgX, orgY), width by height pixels.
    /// Throws EError_NullPointer for a null adapter.
    void Draw(EDrawAdapter* adapter, float width, float height, float orgX = 0, float orgY = 0) const;
};

/// Grey levels of 8 bits, such as a profile.
class EBW8Vector final : public LevelVector<EBW8>
{
};

/// Grey levels of 16 bits.
class EBW16Vector final : public LevelVector<EBW16>
{
};

/// Where a graph puts its elements on the display.
struct GraphMapping
{
    float left = 0;
    float top = 0;
    float bottom = 0;
    float stepX = 0;  ///< From one element to the next.
    float zeroY = 0;  ///< The ordinate of the value 0.
    float scaleY = 0; ///< Upwards, for one unit of an element.

    /// The display position of an element's index and of a value.
    float X(float index) const { return left + index * stepX; }
    float Y(float value) const { return zeroY - value * scaleY; }
};

/// 32-bit sums or differences of grey levels, such as a profile of a thick band or its derivative.
class EBW32Vector final : public LevelVector<EBW32>
{
public:
    /// In a signed vector the elements are in two's complement.
    bool IsSigned() const { return m_isSigned; }
    void SetSigned(bool isSigned) { m_isSigned = isSigned; }

    /// Draws sums of `divisor` grey levels each, on a scale of 0 to 255 levels.
    void DrawGraph(EDrawAdapter* adapter, float width, float height, float orgX, float orgY, int divisor);

    /// Draws on a scale that reaches halfRange, in units of the elements, or the largest magnitude if that is more.
    /// A signed vector spans as much below 0 as above it.
    void DrawGraph(EDrawAdapter* adapter, float width, float height, float orgX, float orgY, int divisor,
                   int halfRange);

    /// The mapping of the last DrawGraph, for drawing thresholds and markers on it.
    const GraphMapping& GetGraphMapping() const { return m_mapping; }

private:
    GraphMapping m_mapping;
    bool m_isSigned = false;
};

/// The number of pixels for each grey level.
class EBWHistogramVector final : public LevelVector<uint32_t>
{
public:
    /// Sets every count to 0.
    void ClearBins();
};

/// Colours, such as a colour profile or the table of a palette.
class EC24Vector final : public TypedVector<EC24>
{
public:
    /// Draws a curve for each of the components C0, C1 and C2, as LevelVector does.
    void Draw(EDrawAdapter* adapter, float width, float height, float orgX = 0, float orgY = 0,
              ERGBColor color0 = {255, 0, 0}, ERGBColor color1 = {0, 255, 0}, ERGBColor color2 = {0, 0, 255}) const;
};

/// A pixel position.
struct EPath
{
    int32_t X = 0;
    int32_t Y = 0;

    friend bool operator==(EPath, EPath) = default;
};

/// A pixel position and the pixel found there.
template <class PixelType>
struct PixelPath
{
    int32_t X = 0;
    int32_t Y = 0;
    PixelType Pixel;

    friend bool operator==(const PixelPath&, const PixelPath&) = default;

    /// Writes or reads the position and the pixel.
    void Serialize(ESerializer& serializer)
    {
        serializer.Serialize(X, "X");
        serializer.Serialize(Y, "Y");
        serializer.Serialize(&Pixel, sizeof Pixel, "Pixel");
    }
};

using EBW8Path = PixelPath<EBW8>;
using EBW16Path = PixelPath<EBW16>;
using EC24Path = PixelPath<EC24>;

/// A chain of pixel positions.
template <class T>
class PathVector final : public TypedVector<T>
{
public:
    /// A closed path also joins its last pixel to the first.
    bool GetClosed() const { return m_closed; }
    void SetClosed(bool closed) { m_closed = closed; }

    /// Joins the centres of the pixels with the current pen. A zoomY of 0 means zoomX.
    void Draw(EDrawAdapter* adapter, float zoomX = 1, float zoomY = 0, float panX = 0, float panY = 0) const;

private:
    bool m_closed = false;
};

using EPathVector = PathVector<EPath>;
using EBW8PathVector = PathVector<EBW8Path>;
using EBW16PathVector = PathVector<EBW16Path>;
using EC24PathVector = PathVector<EC24Path>;

/// A run of profile samples beyond a threshold. Amplitude and area are negative below a low threshold.
struct EPeak
{
    uint32_t start = 0;    ///< The index of its first sample.
    uint32_t length = 0;   ///< The number of its samples.
    float center = 0;      ///< Its centroid, as a sample index.
    int32_t amplitude = 0; ///< The greatest excess over the threshold.
    int32_t area = 0;      ///< The sum of the excesses.

    /// Writes or reads the five fields.
    void Serialize(ESerializer& serializer);
};

/// The peaks of a profile, in the order of their positions.
class EPeakVector final : public TypedVector<EPeak>
{
};

} // namespace Veltrane::Ambrix

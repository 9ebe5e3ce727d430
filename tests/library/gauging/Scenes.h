#pragma once

#include "core/ESerializer.h"
#include "gauging/Gauging.h"
#include "shapes/Shapes.h"
#include "support/Images.h"
#include "support/Points.h"
#include "support/RecordingAdapter.h"

#include <cstring>
#include <numbers>

// Parts that are rendered from their geometry, and what the tests of several gauges do with a gauge.

namespace Veltrane::Testing
{

/// True for the points of a part. Whole coordinates are the centres of pixels.
using Part = std::function<bool(double x, double y)>;

inline double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

/// From -180 to 180.
inline double DegreesBetween(double first, double second)
{
    return std::remainder(first - second, 360);
}

inline Part Disc(double centerX, double centerY, double radius)
{
    return [=](double x, double y) { return std::hypot(x - centerX, y - centerY) < radius; };
}

inline Part Plate(double centerX, double centerY, double sizeX, double sizeY, double degrees = 0)
{
    return [=, cosine = std::cos(Radians(degrees)), sine = std::sin(Radians(degrees))](double x, double y) {
        return std::abs((x - centerX) * cosine + (y - centerY) * sine) < sizeX / 2 &&
               std::abs((y - centerY) * cosine - (x - centerX) * sine) < sizeY / 2;
    };
}

inline Part Either(const Part& first, const Part& second)
{
    return [=](double x, double y) { return first(x, y) || second(x, y); };
}

inline Part Without(const Part& part, const Part& hole)
{
    return [=](double x, double y) { return part(x, y) && !hole(x, y); };
}

/// A part of grey 200, supersampled n x n along its outline (8 x 8 unless asked). Nothing of it lies left of or above
/// the pixel `from`.
inline Ambrix::EImageBW8 Render(int width, int height, const Part& part, int background = 50, int from = 0, int n = 8)
{
    const int perPixel = n * n;
    Ambrix::EImageBW8 image(width, height);
    for (int y = 0; y < height; ++y)
        std::memset(image.PixelAt(0, y), background, width);

    for (int y = from; y < height; ++y)
        for (int x = from; x < width; ++x)
        {
            const int corners =
                part(x - 0.5, y - 0.5) + part(x + 0.5, y - 0.5) + part(x - 0.5, y + 0.5) + part(x + 0.5, y + 0.5);
            int covered = corners == 4 ? perPixel : 0;
            for (int sample = 0; sample < perPixel && corners % 4 != 0; ++sample)
            {
                const double column = sample % n, row = sample / n, middle = (n - 1) / 2.0;
                covered += part(x + (column - middle) / n, y + (row - middle) / n);
            }
            *image.PixelAt(x, y) =
                static_cast<uint8_t>(background + ((200 - background) * covered + perPixel / 2) / perPixel);
        }
    return image;
}

inline RecordingAdapter Drawn(Ambrix::EShape& shape, Ambrix::EDrawingMode mode)
{
    RecordingAdapter adapter;
    shape.Draw(&adapter, mode);
    return adapter;
}

/// The handle under a display position.
inline Ambrix::EDragHandle Grab(Ambrix::EShape& shape, int x, int y)
{
    Ambrix::EShape::StartHitTest(x, y);
    shape.HitTest();
    return Ambrix::EShape::GetDraggedHandle();
}

/// Returns the handle that was dragged.
inline Ambrix::EDragHandle Drag(Ambrix::EShape& shape, Ambrix::DevicePoint from, Ambrix::DevicePoint to)
{
    const Ambrix::EDragHandle handle = Grab(shape, from.x, from.y);
    shape.Drag(to.x, to.y);
    return handle;
}

inline void AllowAllDrags(Ambrix::EShape& shape)
{
    shape.SetDragable(true);
    shape.SetResizable(true);
    shape.SetRotatable(true);
}

inline std::string ModelBytes(Ambrix::EShape& root)
{
    Ambrix::EMemorySerializer writer;
    root.SerializeModelFile(writer);
    return writer.GetBytes();
}

inline void ReadModel(Ambrix::EShape& root, const std::string& bytes)
{
    Ambrix::EMemorySerializer reader(bytes);
    root.SerializeModelFile(reader);
    EXPECT_EQ(reader.GetBytesLeft(), 0u);
}

/// Where a model file whose root is a gauge has the version of the gauge's record.
inline constexpr size_t kGaugeVersionOffset = 8;

/// Gives a fitting gauge what only a file can: four minimum counts, the clipping mode, the number of ranges and the
/// ranges.
inline void LoadFitSettings(Ambrix::EShape& gauge, const std::vector<int32_t>& words)
{
    constexpr size_t kOffset = kGaugeVersionOffset + 5, kSizeWithoutRanges = 24;
    ReadModel(gauge, ModelBytes(gauge).replace(kOffset, kSizeWithoutRanges, reinterpret_cast<const char*>(words.data()),
                                               words.size() * sizeof(int32_t)));
}

/// The numbers of the samples that have a flag.
inline std::vector<int> SamplesThatAre(bool Ambrix::SampledPoint::*flag, const Ambrix::FittingGauge& gauge)
{
    std::vector<int> numbers;
    for (int number = 0; number < gauge.GetSamples().GetNumElements(); ++number)
        if (gauge.GetSamples()[number].*flag)
            numbers.push_back(number);
    return numbers;
}

} // namespace Veltrane::Testing

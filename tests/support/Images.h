#pragma once

#include "core/EException.h"
#include "core/EImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace Veltrane::Testing
{

/// An image whose pixel (x, y) is pixelAt(x, y).
template <class Pixel = Ambrix::EBW8, class Function>
Ambrix::EImage<Pixel> MakeImage(int width, int height, Function pixelAt)
{
    Ambrix::EImage<Pixel> image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(Pixel(pixelAt(x, y)), x, y);
    return image;
}

/// Gives every byte of the ROI's rows a value that depends on the seed alone.
void FillRandom(Ambrix::EBaseROI& roi, unsigned seed);

template <class Pixel = Ambrix::EBW8>
Ambrix::EImage<Pixel> RandomImage(int width, int height, unsigned seed = 1)
{
    Ambrix::EImage<Pixel> image(width, height);
    FillRandom(image, seed);
    return image;
}

/// Compares type, size and pixels, byte by byte within the tolerance, and names the first difference.
testing::AssertionResult SamePixels(const Ambrix::EBaseROI& actual, const Ambrix::EBaseROI& expected,
                                    int tolerance = 0);

/// The code that a call throws, or EError_Ok.
Ambrix::EError ErrorOf(const std::function<void()>& call);

/// The text of what a call throws, or nothing.
std::string ErrorText(const std::function<void()>& call);

/// Runs a test once for each instruction set that the processor has, the scalar path among them.
void ForEachInstructionSet(const std::function<void()>& test);

} // namespace Veltrane::Testing

#define EXPECT_ERROR(statement, error) EXPECT_EQ(::Veltrane::Testing::ErrorOf([&] { statement; }), error) << #statement

namespace Veltrane::Ambrix
{

template <class Level, EImageType type>
void PrintTo(GreyPixel<Level, type> pixel, std::ostream* out)
{
    *out << +pixel.Value;
}

template <class Level, EImageType type>
void PrintTo(ColorPixel<Level, type> pixel, std::ostream* out)
{
    *out << '(' << +pixel.C0 << ", " << +pixel.C1 << ", " << +pixel.C2 << ')';
}

} // namespace Veltrane::Ambrix

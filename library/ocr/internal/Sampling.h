#pragma once

#include "core/engine/PixelView.h"
#include "ocr/EOCR.h"

#include <cstdint>
#include <vector>

// How a character becomes a grid of cells, and how two grids are compared.

namespace Veltrane::Ambrix::OCRInternals
{

/// The ink of a ROI: a pixel is ink at or above the level for light characters, and below it for dark ones.
struct InkImage
{
    PixelView pixels;
    int originX = 0; ///< Of the ROI in its top image.
    int originY = 0;
    int level = 0;
    bool light = true;

    bool IsInk(int x, int y) const
    {
        const int value = pixels.At(x, y);
        return light ? value >= level : value < level;
    }
};

/// Whether the characters of a colour are the light pixels.
constexpr bool IsLight(EOCRColor color)
{
    return color == EOCRColor_WhiteOnBlack || color == EOCRColor_LightOnDark;
}

/// The share of ink in each of the columns x rows cells of a box of the top image, moved by (dx, dy), weighted by the
/// area of each pixel that lies in the cell, as 0 to 255, row by row. What lies outside the ROI is background.
std::vector<uint8_t> SampleBox(const InkImage& ink, const EOCR::Box& box, int dx, int dy, int columns, int rows);

/// The error of a sample against a pattern of the same size, on values scaled to 0..1.
float CompareCells(const std::vector<uint8_t>& sample, const std::vector<uint8_t>& pattern, EMatchingMode mode);

/// A quarter of the absolute logarithm of the ratio of the aspect ratios of two boxes.
float AspectPenalty(int width, int height, int patternWidth, int patternHeight);

} // namespace Veltrane::Ambrix::OCRInternals

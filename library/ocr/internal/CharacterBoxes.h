#pragma once

#include "ocr/EOCR.h"

#include <vector>

// From the objects of ink to the boxes of characters, in reading order.

namespace Veltrane::Ambrix::OCRInternals
{

using Box = EOCR::Box;

/// An object of ink: its box and its number of pixels.
struct InkObject
{
    Box box;
    int area = 0;
};

/// The limits of the box of a character.
struct CharLimits
{
    int minWidth = 0;
    int maxWidth = 0;
    int minHeight = 0;
    int maxHeight = 0;
};

/// Drops what is smaller than the noise area and, when `edge` is given, what touches it.
std::vector<Box> DropNoise(const std::vector<InkObject>& objects, int noiseArea, const Box* edge);

/// Unites boxes, closest first, while both their gaps are below the spacing and the union fits the maximum size.
std::vector<Box> Repaste(std::vector<Box> boxes, int spacing, const CharLimits& limits);

/// Cuts each box wider than the maximum into as many parts as it needs, `relativeSpacing` times their width apart.
std::vector<Box> CutLarge(const std::vector<Box>& boxes, int maxWidth, float relativeSpacing);

/// Keeps the boxes within both maxima and not below both minima, or not below either when `narrowOrFlat` is set.
std::vector<Box> FilterSizes(const std::vector<Box>& boxes, const CharLimits& limits, bool narrowOrFlat);

/// Lines from top to bottom, each from left to right. A box joins the line whose vertical extent holds its centre.
std::vector<Box> ReadingOrder(std::vector<Box> boxes);

} // namespace Veltrane::Ambrix::OCRInternals

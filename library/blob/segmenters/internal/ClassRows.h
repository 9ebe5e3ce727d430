#pragma once

#include "blob/segmenters/ClassSegmenters.h"

#include <functional>

namespace Veltrane::Ambrix::Segmenters
{

/// Writes the PixelClass of each pixel of a source row. It is given the rows in order, from the top.
using RowClassifier = std::function<void(int y, uint8_t* classes)>;

/// Classifies the source row by row, masks each row, and writes the runs of the classes to their layers.
void EncodeClassRows(const Segmentation& job, std::span<const ClassLayer> layers, const RowClassifier& classify);

} // namespace Veltrane::Ambrix::Segmenters

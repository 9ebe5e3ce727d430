#pragma once

#include "core/engine/PixelView.h"

#include <vector>

namespace Veltrane::Ambrix::Segmenters
{

/// The mean and the deviation of the window around each pixel of a BW8 image, row by row from the top. Near the border
/// a window is the part of it that lies in the image. The sums are exact for windows of up to 2^15 pixels, and their
/// cost does not depend on the window.
class LocalStatistics
{
public:
    LocalStatistics(const PixelView& source, int halfWindowWidth, int halfWindowHeight);

    /// Writes one value for each column into both rows.
    void ComputeNextRow(float* means, float* deviations);

private:
    /// Adds a row of the source to the sums of the columns, or with the weight -1 takes it out.
    void Accumulate(int y, int weight);

    PixelView m_source;
    int m_halfWidth;
    int m_halfHeight;
    int m_nextRow = 0;
    int m_rowsInWindow = 0;

    // Of each column within the window's rows, between margins of zeros that are half a window wide.
    std::vector<int32_t> m_columnSums;
    std::vector<int32_t> m_columnSquares;

    // Of the window around each pixel of the present row.
    std::vector<int32_t> m_windowSums;
    std::vector<int32_t> m_windowSquares;
};

} // namespace Veltrane::Ambrix::Segmenters

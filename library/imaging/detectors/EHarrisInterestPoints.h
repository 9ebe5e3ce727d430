#pragma once

#include <vector>

namespace Veltrane::Ambrix
{

class EDrawAdapter;

/// A corner, in the coordinates of the ROI in which it was found.
struct CornerRecord
{
    float X = 0;
    float Y = 0;
    float Response = 0;
    float GradientX = 0; ///< The Sobel sum of the smoothed source, left minus right.
    float GradientY = 0; ///< Bottom minus top.
    float GradientMagnitude = 0;
    float GradientAngle = 0; ///< In radians.
};

/// The corners that EHarrisCornerDetector found, row by row.
class EHarrisInterestPoints
{
public:
    /// The number of corners.
    int GetPointCount() const { return static_cast<int>(m_points.size()); }

    /// @name One corner. An index outside the list throws EError_Parameter1OutOfRange.
    /// @{
    const CornerRecord& GetPoint(int index) const;
    float GetX(int index) const { return GetPoint(index).X; }
    float GetY(int index) const { return GetPoint(index).Y; }
    float GetCornerness(int index) const { return GetPoint(index).Response; }
    float GetGradientX(int index) const { return GetPoint(index).GradientX; }
    float GetGradientY(int index) const { return GetPoint(index).GradientY; }
    float GetGradientMagnitude(int index) const { return GetPoint(index).GradientMagnitude; }

    /// In the current angle unit.
    float GetGradientOrientation(int index) const;
    /// @}

    /// A cross on each corner, where it lies in the top image. A vertical zoom of 0 means the horizontal one.
    void Draw(EDrawAdapter* adapter, float zoomX = 1, float zoomY = 0, float panX = 0, float panY = 0) const;

    /// One of them, with both zooms as given. Throws EError_Parameter2OutOfRange.
    void Draw(EDrawAdapter* adapter, int index, float zoomX, float zoomY, float panX, float panY) const;

private:
    friend class EHarrisCornerDetector;

    std::vector<CornerRecord> m_points;
    int m_originX = 0;
    int m_originY = 0;
};

} // namespace Veltrane::Ambrix

#pragma once

#include "geometry/EPoint.h"

#include <array>
#include <vector>

namespace Veltrane::Ambrix
{

/// Where a QR code lies, in pixels of the ROI that was read.
class EQRCodeGeometry
{
public:
    /// All at 0, and a geometry as the reader makes it.
    EQRCodeGeometry() = default;
    EQRCodeGeometry(const std::array<EPoint, 4>& corners, const std::array<EPoint, 3>& finderCentres, int roiOrgX,
                    int roiOrgY)
        : m_corners(corners), m_finderCentres(finderCentres.begin(), finderCentres.end()), m_roiOrgX(roiOrgX),
          m_roiOrgY(roiOrgY)
    {
    }

    /// The outer corners. For an upright symbol: top right, top left, bottom left, bottom right.
    const std::array<EPoint, 4>& GetCorners() const { return m_corners; }

    /// The centres of the finder patterns at the first three corners. Empty in a new geometry.
    const std::vector<EPoint>& GetFinderCentres() const { return m_finderCentres; }

    /// The origin of the ROI in its top image. Adding it to a point gives image coordinates.
    int GetRoiOrgX() const { return m_roiOrgX; }
    int GetRoiOrgY() const { return m_roiOrgY; }

    /// Tells its listener when the geometry is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    std::array<EPoint, 4> m_corners;
    std::vector<EPoint> m_finderCentres;
    int m_roiOrgX = 0;
    int m_roiOrgY = 0;
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix

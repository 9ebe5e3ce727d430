#pragma once

#include "qrcode/internal/detector/FinderRun.h"

namespace Veltrane::Ambrix::ZarnQRCode
{

/// The transitions of a scanned line as they are kept for the locators: in four bytes and a bit each, half the room of
/// a ScanLine, and looked up in logarithmic time.
class PackedScanLine
{
public:
    explicit PackedScanLine(const ScanLine& transitions);

    bool empty() const { return m_positions.empty(); }
    std::size_t size() const { return m_positions.size(); }
    ScanTransition operator[](std::size_t i) const { return {m_positions[i], m_rising[i]}; }

    /// The position that FindNearestTransition finds from the first transition of the line.
    std::optional<float> FindNearest(float target, bool rising, float tolerance) const;

private:
    int WalkStart(float target, bool rising) const;

    std::vector<float> m_positions; ///< One per transition, so no more than the pixels of the line.
    std::vector<bool> m_rising;     ///< One bit per transition.

    /// For targets of a smaller magnitude, the walk may skip the transitions before the target (see WalkStart).
    double m_skipsBelow = 0;
};

} // namespace Veltrane::Ambrix::ZarnQRCode

#pragma once

#include "qrcode/internal/detector/FinderRun.h"

#include <cstdint>
#include <memory>

namespace Veltrane::Ambrix::ZarnQRCode
{

/// The transitions of a scanned line as they are kept for the locators: in four bytes and a bit each, half the room of
/// a ScanLine, and looked up in logarithmic time.
class PackedScanLine
{
public:
    explicit PackedScanLine(const ScanLine& transitions);

    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    ScanTransition operator[](std::size_t i) const
    {
        return {m_positions[i], (m_rising[i / kBitsPerWord] >> (i % kBitsPerWord) & 1) != 0};
    }

    /// The position that FindNearestTransition finds from the first transition of the line. The share is where the
    /// target would lie along the line, from 0 at its start to 1 at its end, if the positions lay evenly along it: it
    /// guides the search alone, and any value gives the same result.
    std::optional<float> FindNearest(float target, bool rising, float tolerance, float share) const;

private:
    static constexpr std::size_t kBitsPerWord = 64;

    /// The index that a share of the line's length gives if the positions lay evenly along it. The line holds some.
    std::ptrdiff_t Hint(float share) const;
    bool SkipsTo(float target) const { return std::abs(target) < m_skipsBelow; }
    /// How many positions do not exceed the target, searched for about the hint first. The positions must rise.
    std::ptrdiff_t CountNotAbove(float target, std::ptrdiff_t hint) const;
    int WalkStart(float target, bool rising, float share) const;

    std::unique_ptr<float[]> m_positions;      ///< One per transition, so no more than the pixels of the line.
    std::unique_ptr<std::uint64_t[]> m_rising; ///< One bit per transition.
    std::uint32_t m_size = 0;

    /// For targets of a smaller magnitude, the walk may skip the transitions before the target (see WalkStart).
    float m_skipsBelow = 0;
};

} // namespace Veltrane::Ambrix::ZarnQRCode

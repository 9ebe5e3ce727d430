#pragma once

#include "core/EImage.h"

#include <cstdint>
#include <vector>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// Numbers the images that a read prepares by their pixels: two strategies often prepare the same image (a copy and
/// the logarithm of a symbol printed in black and white, the grey bands that two sweeps have in common), and what was
/// found on one holds for the other.
class DistinctImages
{
public:
    /// The number of an earlier image with the same size and pixels, or a new one.
    int NumberOf(const EROIBW8& image);

private:
    /// Images are kept to be compared while they take little memory; after that, each is new.
    static constexpr std::size_t kMostKeptBytes = std::size_t{64} << 20;

    struct Kept
    {
        int width = 0, height = 0;
        std::vector<std::uint8_t> pixels;
        int number = 0;
    };

    std::vector<Kept> m_kept;
    std::size_t m_keptBytes = 0;
    int m_count = 0;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode

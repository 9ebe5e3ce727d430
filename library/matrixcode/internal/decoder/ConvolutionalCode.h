#pragma once

#include "coding/internal/BitReader.h"

#include <array>
#include <optional>
#include <vector>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// A code that turns inputBits into outputBits at each step. The input is set above the state, each output is the
/// parity of some of those bits, and shifting them down by inputBits gives the next state. The first state is 0.
struct ConvolutionalCode
{
    int inputBits; ///< At most 3.
    int outputBits;
    int stateBits;
    std::array<std::uint32_t, 4> taps; ///< For each output, the most significant first.
    int mismatchPenalty;               ///< What a wrong bit costs the decoder's metric; a right one earns 1.
    int thresholdStep;

    unsigned Output(std::uint32_t state, unsigned input) const;
    std::uint32_t NextState(std::uint32_t state, unsigned input) const
    {
        return (input << stateBits | state) >> inputBits;
    }
};

struct DecodedPath
{
    std::vector<std::uint8_t> inputs; ///< One for each step.
    int bitErrors = 0;
};

/// Fano's sequential decoder, on all the bits that the reader has left. Nothing if it does not get to their end
/// within 10000 moves.
std::optional<DecodedPath> FanoDecode(const ConvolutionalCode& code, BitReader received);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#include "matrixcode/internal/decoder/ConvolutionalCode.h"

#include <algorithm>
#include <bit>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr int kMoveLimit = 10000;

/// Walks the tree of all inputs, keeping to paths whose metric stays above a threshold. The threshold follows the
/// metric up on new ground and is lowered when no path is left.
class FanoDecoder
{
public:
    FanoDecoder(const ConvolutionalCode& code, BitReader reader) : m_code(code), m_branchCount(1 << code.inputBits)
    {
        // The symbol may end inside the last step. The bits that it lacks must not count as errors.
        while (reader.BitsLeft() > 0)
        {
            const int missing = std::max(0, code.outputBits - reader.BitsLeft());
            m_received.push_back({reader.ReadBits(code.outputBits), ~0u << missing});
        }
        m_path.reserve(m_received.size());
    }

    std::optional<DecodedPath> Decode()
    {
        Expand(0, 0);
        for (int moves = 1; moves < kMoveLimit; ++moves)
        {
            const Branch branch = m_path.back().Followed();
            if (branch.metric < m_threshold)
                MoveBack();
            else if (m_path.size() < m_received.size())
                MoveForward(branch);
            else
                return CompletedPath();
        }
        return std::nullopt;
    }

private:
    struct Received
    {
        unsigned bits;
        unsigned present;
    };

    struct Branch
    {
        std::uint8_t input;
        int metric;
    };

    struct Node
    {
        int metric;
        std::uint32_t state;
        std::array<Branch, 8> branches{}; // the best first
        int followed = 0;

        const Branch& Followed() const { return branches[followed]; }
    };

    void Expand(int metric, std::uint32_t state)
    {
        const Received received = m_received[m_path.size()];
        Node& node = m_path.emplace_back(Node{metric, state});
        for (int input = 0; input < m_branchCount; ++input)
        {
            const auto bits = static_cast<std::uint8_t>(input);
            const int wrong = std::popcount((m_code.Output(state, bits) ^ received.bits) & received.present);
            const Branch branch{bits, metric + m_code.outputBits - wrong * (m_code.mismatchPenalty + 1)};
            int place = input;
            for (; place > 0 && node.branches[place - 1].metric < branch.metric; --place)
                node.branches[place] = node.branches[place - 1];
            node.branches[place] = branch;
        }
    }

    void MoveForward(const Branch& branch)
    {
        if (branch.metric < m_threshold + m_code.thresholdStep)
            m_revisiting = false;
        else if (!m_revisiting)
            m_threshold += (branch.metric - m_threshold) / m_code.thresholdStep * m_code.thresholdStep;
        Expand(branch.metric, m_code.NextState(m_path.back().state, branch.input));
    }

    void MoveBack()
    {
        m_revisiting = true;
        while (m_path.size() > 1)
        {
            m_path.pop_back();
            Node& parent = m_path.back();
            if (parent.metric < m_threshold)
                break;
            if (parent.followed + 1 < m_branchCount)
            {
                ++parent.followed;
                m_revisiting = parent.metric >= m_threshold + m_code.thresholdStep;
                return;
            }
        }
        m_threshold -= m_code.thresholdStep;
        m_path.back().followed = 0;
    }

    DecodedPath CompletedPath() const
    {
        DecodedPath path;
        for (const Node& node : m_path)
            path.inputs.push_back(node.Followed().input);
        const int flawless = static_cast<int>(m_path.size()) * m_code.outputBits;
        path.bitErrors = (flawless - m_path.back().Followed().metric) / (m_code.mismatchPenalty + 1);
        return path;
    }

    const ConvolutionalCode& m_code;
    int m_branchCount;
    std::vector<Received> m_received;
    std::vector<Node> m_path;
    int m_threshold = 0;
    bool m_revisiting = false; // raising the threshold on known ground would make the walk go round in circles
};

} // namespace

unsigned ConvolutionalCode::Output(std::uint32_t state, unsigned input) const
{
    unsigned output = 0;
    for (int i = 0; i < outputBits; ++i)
        output = output << 1 | (std::popcount((input << stateBits | state) & taps[i]) & 1);
    return output;
}

std::optional<DecodedPath> FanoDecode(const ConvolutionalCode& code, BitReader received)
{
    if (received.BitsLeft() == 0)
        return DecodedPath{};
    return FanoDecoder(code, received).Decode();
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

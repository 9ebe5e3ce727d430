#include "matrixcode/internal/decoder/Ecc200.h"

#include "coding/internal/ReedSolomon.h"

#include <algorithm>
#include <array>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr Galois::Field kField(0x12D);

struct Cell
{
    int row, column;
};

/// The cells of one codeword, its most significant bit first.
using Shape = std::array<Cell, 8>;

/// The usual shape, relative to its last cell.
constexpr Shape kUtah{{{-2, -2}, {-2, -1}, {-1, -2}, {-1, -1}, {-1, 0}, {0, -2}, {0, -1}, {0, 0}}};

// The shapes that are split over the corners. A negative coordinate counts from the far edge.
constexpr Shape kCorner1{{{-1, 0}, {-1, 1}, {-1, 2}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}}};
constexpr Shape kCorner2{{{-3, 0}, {-2, 0}, {-1, 0}, {0, -4}, {0, -3}, {0, -2}, {0, -1}, {1, -1}}};
constexpr Shape kCorner3{{{-3, 0}, {-2, 0}, {-1, 0}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}}};
constexpr Shape kCorner4{{{-1, 0}, {-1, -1}, {0, -3}, {0, -2}, {0, -1}, {1, -3}, {1, -2}, {1, -1}}};

/// The data regions of a symbol, pushed together without their frames.
class MappingMatrix
{
public:
    explicit MappingMatrix(const SymbolSize& size)
        : m_size(size), m_rows(size.rows - 2 * size.regionsDown), m_columns(size.columns - 2 * size.regionsAcross),
          m_taken(m_rows * m_columns)
    {
    }

    // Diagonal sweeps, alternately up to the right and down to the left. In some sizes four cells stay empty.
    Placement Fill()
    {
        int row = 4, column = 0;
        while (row < m_rows || column < m_columns)
        {
            if (const Shape* corner = CornerAt(row, column))
                PlaceCorner(*corner);
            do
            {
                PlaceUtah(row, column);
                row -= 2, column += 2;
            } while (row >= 0 && column < m_columns);
            row += 1, column += 3;
            do
            {
                PlaceUtah(row, column);
                row += 2, column -= 2;
            } while (row < m_rows && column >= 0);
            row += 3, column += 1;
        }
        return std::move(m_placement);
    }

private:
    const Shape* CornerAt(int row, int column) const
    {
        if (row == m_rows && column == 0)
            return &kCorner1;
        if (row == m_rows - 2 && column == 0 && m_columns % 4 != 0)
            return &kCorner2;
        if (row == m_rows - 2 && column == 0 && m_columns % 8 == 4)
            return &kCorner3;
        if (row == m_rows + 4 && column == 2 && m_columns % 8 == 0)
            return &kCorner4;
        return nullptr;
    }

    void PlaceCorner(const Shape& shape)
    {
        for (const Cell& cell : shape)
            PlaceBit((cell.row + m_rows) % m_rows, (cell.column + m_columns) % m_columns);
    }

    void PlaceUtah(int row, int column)
    {
        if (row < 0 || row >= m_rows || column < 0 || column >= m_columns || m_taken[row * m_columns + column])
            return;
        for (const Cell& cell : kUtah)
            PlaceBit(row + cell.row, column + cell.column);
    }

    // What sticks out at the top or at the left comes in again, shifted, at the opposite side.
    void PlaceBit(int row, int column)
    {
        if (row < 0)
        {
            row += m_rows;
            column += 4 - (m_rows + 4) % 8;
        }
        if (column < 0)
        {
            column += m_columns;
            row += 4 - (m_columns + 4) % 8;
        }
        m_taken[row * m_columns + column] = true;

        const int symbolRow = row + 1 + 2 * (row / (m_size.FramedRegionRows() - 2));
        const int symbolColumn = column + 1 + 2 * (column / (m_size.FramedRegionColumns() - 2));
        m_placement.push_back(static_cast<std::uint16_t>(symbolRow * m_size.columns + symbolColumn));
    }

    SymbolSize m_size;
    int m_rows, m_columns;
    std::vector<bool> m_taken;
    Placement m_placement;
};

} // namespace

Placement BuildPlacement(const SymbolSize& size)
{
    return MappingMatrix(size).Fill();
}

// A block is every blockCount-th codeword of the whole stream. In 144 x 144 that leaves the last two one shorter.
std::optional<float> CorrectBlocks(std::span<std::uint8_t> codewords, const SymbolSize& size)
{
    const int checkCount = size.checkCodewordsPerBlock;
    const Galois::ReedSolomonCode code{
        .field = kField, .firstRoot = 1, .checkCount = checkCount, .capacity = checkCount / 2};
    int mostErrors = 0;
    std::vector<std::uint8_t> block;
    for (int first = 0; first < size.blockCount; ++first)
    {
        block.clear();
        for (std::size_t i = first; i < codewords.size(); i += size.blockCount)
            block.push_back(codewords[i]);
        const std::optional<int> errors = Galois::CorrectErrors(code, block);
        if (!errors)
            return std::nullopt;
        for (std::size_t k = 0; k < block.size(); ++k)
            codewords[first + k * size.blockCount] = block[k];
        mostErrors = std::max(mostErrors, *errors);
    }

    if (std::all_of(codewords.begin(), codewords.begin() + std::ssize(block), [](int value) { return value == 0; }))
        return std::nullopt;
    return 1 - static_cast<float>(2 * mostErrors) / static_cast<float>(checkCount);
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

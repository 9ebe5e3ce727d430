#include "qrcode/internal/decoder/ModulePlacement.h"

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

constexpr int kTimingLine = 6;
constexpr int kFirstVersionWithVersionInformation = 7;

/// Marks a rectangle and its mirror image: all function patterns are symmetric about the main diagonal.
void MarkPair(Grid2D<bool>& map, int left, int top, int width, int height)
{
    for (int x = left; x < left + width; ++x)
        for (int y = top; y < top + height; ++y)
            map(x, y) = map(y, x) = true;
}

// The centres lie an even step apart from the far side on; the gap next to the timing line takes what is left.
std::vector<int> AlignmentCentres(int version)
{
    if (version == 1)
        return {};
    const int last = ModuleCount(version) - 7, gaps = version / 7 + 1;
    const int evenStep = (last - kTimingLine + 2 * gaps - 1) / (2 * gaps) * 2;
    const int step = version == 32 ? 26 : evenStep; // the one row of the ISO/IEC 18004 table that breaks the rule

    std::vector<int> centres{kTimingLine};
    for (int i = 0; i < gaps; ++i)
        centres.push_back(last - i * step);
    return centres;
}

void MarkModel2Patterns(Grid2D<bool>& map, int version)
{
    const int size = map.Size();
    const std::vector<int> centres = AlignmentCentres(version);
    for (const int x : centres)
        for (const int y : centres)
        {
            const bool onFinderPattern = y == kTimingLine && (x == kTimingLine || x == size - 7);
            if (x >= y && !onFinderPattern)
                MarkPair(map, x - 2, y - 2, 5, 5);
        }
    if (version >= kFirstVersionWithVersionInformation)
        MarkPair(map, size - 11, 0, 3, 6);
}

void MarkModel1Patterns(Grid2D<bool>& map, int version)
{
    const int size = map.Size();
    MarkPair(map, size - 2, size - 2, 2, 2);
    for (int start = version % 2 == 1 ? 17 : 13; start + 3 < size - 2; start += 8)
        MarkPair(map, start, size - 2, 4, 2);
}

bool MaskInverts(int mask, int x, int y)
{
    switch (mask)
    {
    case 0: return (x + y) % 2 == 0;
    case 1: return y % 2 == 0;
    case 2: return x % 3 == 0;
    case 3: return (x + y) % 3 == 0;
    case 4: return (y / 2 + x / 3) % 2 == 0;
    case 5: return x * y % 2 + x * y % 3 == 0;
    case 6: return (x * y % 2 + x * y % 3) % 2 == 0;
    default: return ((x + y) % 2 + x * y % 3) % 2 == 0;
    }
}

/// The data modules of a symbol, upright and without their mask.
struct DataModules
{
    const Grid2D<bool>& modules;
    const Grid2D<bool>& functionMap;
    const SymbolFormat& format;

    int Size() const { return modules.Size(); }
    bool Contains(int x, int y) const { return !functionMap(x, y); }
    bool Bit(int x, int y) const
    {
        return (format.mirrored ? modules(y, x) : modules(x, y)) != MaskInverts(format.mask, x, y);
    }
};

// Up and down in strips of two columns, from the right. The bits after the last whole codeword mean nothing.
std::vector<std::uint8_t> CollectModel2(const DataModules& data)
{
    std::vector<std::uint8_t> codewords;
    unsigned bits = 0, bitCount = 0;
    bool upward = true;
    for (int right = data.Size() - 1; right > 0; right -= 2, upward = !upward)
    {
        if (right == kTimingLine)
            --right;
        for (int step = 0; step < data.Size(); ++step)
            for (const int x : {right, right - 1})
            {
                const int y = upward ? data.Size() - 1 - step : step;
                if (!data.Contains(x, y))
                    continue;
                bits = bits << 1 | data.Bit(x, y);
                if (++bitCount % 8 == 0)
                    codewords.push_back(static_cast<std::uint8_t>(bits));
            }
    }
    return codewords;
}

/// The codeword in a rectangle of modules, read from its lower right corner.
std::uint8_t ReadBlock(const DataModules& data, int right, int bottom, int width, int height)
{
    unsigned bits = 0;
    for (int y = bottom; y > bottom - height; --y)
        for (int x = right; x > right - width; --x)
            bits = bits << 1 | data.Bit(x, y);
    return static_cast<std::uint8_t>(bits);
}

// Always upward: two strips of standing blocks at the right, lying blocks in the middle, four standing strips at the
// left. The first codeword has only four modules, because the corner pattern takes the others.
std::vector<std::uint8_t> CollectModel1(const DataModules& data)
{
    const int last = data.Size() - 1;
    std::vector<std::uint8_t> codewords{ReadBlock(data, last, last - 2, 2, 2)};
    const auto readStandingStrip = [&](int x) {
        for (int y = last; y > 0; y -= 4)
            if (data.Contains(x, y))
                codewords.push_back(ReadBlock(data, x, y, 2, 4));
    };
    const auto readLyingStrip = [&](int x) {
        for (int y = last; y > 0; y -= y == kTimingLine + 2 ? 3 : 2)
            if (data.Contains(x, y))
                codewords.push_back(ReadBlock(data, x, y, 4, 2));
    };

    for (const int x : {last, last - 2})
        readStandingStrip(x);
    for (int x = last - 4; x > 8; x -= 4)
        readLyingStrip(x);
    for (const int x : {8, 5, 3, 1})
        readStandingStrip(x);
    return codewords;
}

} // namespace

Grid2D<bool> FunctionPatternMap::Mark() const
{
    const int size = ModuleCount(version);
    Grid2D<bool> map(size);
    // The finder patterns, each with its separator and its share of the format information.
    MarkPair(map, 0, 0, 9, 9);
    MarkPair(map, size - 8, 0, 8, 9);
    MarkPair(map, 0, kTimingLine, size, 1);
    if (model == kModel1)
        MarkModel1Patterns(map, version);
    else if (model == kModel2)
        MarkModel2Patterns(map, version);
    return map;
}

std::vector<std::uint8_t> CollectCodewords(const Grid2D<bool>& modules, const Grid2D<bool>& functionMap,
                                           const SymbolFormat& format)
{
    const DataModules data{modules, functionMap, format};
    return format.model == kModel1 ? CollectModel1(data) : CollectModel2(data);
}

} // namespace Veltrane::Ambrix::ZarnQRCode

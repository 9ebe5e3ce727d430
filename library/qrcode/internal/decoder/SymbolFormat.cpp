#include "qrcode/internal/decoder/SymbolFormat.h"

#include "coding/internal/ReedSolomon.h"
#include "qrcode/internal/QRCodeError.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

constexpr int kFormatBits = 15;
constexpr std::uint32_t kModel1FormatMask = 0x2825;
constexpr std::uint32_t kModel2FormatMask = 0x5412;

/// A negative coordinate counts from the far edge.
struct Position
{
    int x, y;
};

using FormatCopy = std::array<Position, kFormatBits>;

// clang-format off
constexpr FormatCopy kFormatCopies[] = {
    {{{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {7, 8}, {8, 8},
      {8, 7}, {8, 5}, {8, 4}, {8, 3}, {8, 2}, {8, 1}, {8, 0}}},
    {{{8, -1}, {8, -2}, {8, -3}, {8, -4}, {8, -5}, {8, -6}, {8, -7},
      {-8, 8}, {-7, 8}, {-6, 8}, {-5, 8}, {-4, 8}, {-3, 8}, {-2, 8}, {-1, 8}}}};
// clang-format on

std::uint32_t ReadWord(const Grid2D<bool>& modules, const FormatCopy& copy, bool transposed)
{
    const int size = modules.Size();
    std::uint32_t word = 0;
    for (const Position& position : copy)
    {
        const int x = (position.x + size) % size, y = (position.y + size) % size;
        word = word << 1 | (transposed ? modules(y, x) : modules(x, y));
    }
    return word;
}

} // namespace

// The (15, 5) BCH code consists of the binary words of the Reed-Solomon code over GF(16) with the roots alpha^1 to
// alpha^6.
std::optional<int> CorrectFormatInformation(std::uint32_t& word)
{
    static constexpr Galois::Field kField(0x13);
    std::array<Galois::Field::Element, kFormatBits> bits;
    for (int i = 0; i < kFormatBits; ++i)
        bits[i] = word >> (kFormatBits - 1 - i) & 1;

    const auto errors = Galois::CorrectErrors({.field = kField, .firstRoot = 1, .checkCount = 6, .capacity = 3}, bits);
    word = 0;
    for (const auto bit : bits)
        word = word << 1 | bit;
    return errors;
}

std::vector<std::array<int, 2>> FormatModules(int size)
{
    std::vector<std::array<int, 2>> modules;
    for (const FormatCopy& copy : kFormatCopies)
        for (const Position& position : copy)
        {
            const int x = (position.x + size) % size, y = (position.y + size) % size;
            modules.push_back({x, y});
            modules.push_back({y, x});
        }
    return modules;
}

std::vector<SymbolFormat> ReadFormatInformation(const Grid2D<bool>& modules, int* corrections)
{
    std::vector<SymbolFormat> best;
    int fewestErrors = std::numeric_limits<int>::max();
    const auto consider = [&](std::uint32_t word, SymbolModel model, bool mirrored) {
        const std::optional<int> errors = CorrectFormatInformation(word);
        if (!errors || *errors > fewestErrors)
            return;
        if (*errors < fewestErrors)
            best.clear();
        fewestErrors = *errors;
        const SymbolFormat format{model, word >> 13, static_cast<int>(word >> 10 & 7), mirrored};
        if (std::find(best.begin(), best.end(), format) == best.end())
            best.push_back(format);
    };

    for (const FormatCopy& copy : kFormatCopies)
        for (const bool mirrored : {false, true})
        {
            const std::uint32_t word = ReadWord(modules, copy, mirrored);
            consider(word ^ kModel1FormatMask, kModel1, mirrored);
            consider(word ^ kModel2FormatMask, kModel2, mirrored);
        }
    if (corrections)
        *corrections = fewestErrors;
    return best;
}

EQRCodeModel TranslateQRCodeModel(int model)
{
    if (model != kModel1 && model != kModel2)
        ThrowQRCodeError("TranslateQRCodeModel bad model");
    return model == kModel1 ? EQRCodeModel_Model1 : EQRCodeModel_Model2;
}

EQRCodeLevel TranslateQRCodeLevel(unsigned level)
{
    constexpr std::array kLevels{EQRCodeLevel_M, EQRCodeLevel_L, EQRCodeLevel_H, EQRCodeLevel_Q};
    if (level >= kLevels.size())
        ThrowQRCodeError("TranslateQRCodeLevel bad level");
    return kLevels[level];
}

} // namespace Veltrane::Ambrix::ZarnQRCode

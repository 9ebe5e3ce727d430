#pragma once

#include "matrixcode/internal/decoder/GridDecoder.h"
#include "support/symbols/TestEncoders.h"

#include <random>

namespace Veltrane::Testing
{

/// The same on every run. An empty alphabet means all bytes.
inline std::string RandomText(int length, std::string_view alphabet)
{
    std::mt19937 random(length);
    std::string text;
    while (std::ssize(text) < length)
        text += alphabet.empty() ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
    return text;
}

/// "AB12-X" in 13 x 13.
inline ModulePattern KnownEcc050Symbol()
{
    constexpr unsigned kRows[] = {0x699, 0x4AD, 0x5CA, 0x6EA, 0x30C, 0x74D, 0x13E, 0x579, 0x3EA, 0x49E, 0x1B7};
    ModulePattern pattern = EncodeEcc140("", Ecc140Family::Ecc000, 13);
    for (int row = 0; row < 11; ++row)
        for (int column = 0; column < 11; ++column)
            pattern.Set(column + 1, row + 1, kRows[row] >> (10 - column) & 1);
    return pattern;
}

/// A decoder that has been given a pattern, and what it made of it.
struct DecodedGrid
{
    explicit DecodedGrid(const ModulePattern& pattern)
    {
        using Ambrix::ZarnMatrixCode::Module;
        decoder.SetLogicalSize(Ambrix::ZarnMatrixCode::FindLogicalSize(pattern.Columns(), pattern.Rows(), false));
        for (int row = 0; row < pattern.Rows(); ++row)
            for (int column = 0; column < pattern.Columns(); ++column)
                decoder.Grid().At(column, row) = pattern.IsInk(column, row) ? Module::Ink : Module::Background;
        error = decoder.ReadCodewords();
        if (error == Ambrix::EError_Ok)
            error = decoder.DecodeCodewords(text);
    }

    /// The modules after correction.
    ModulePattern Corrected() const
    {
        ModulePattern pattern(decoder.Grid().Columns(), decoder.Grid().Rows());
        for (int row = 0; row < pattern.Rows(); ++row)
            for (int column = 0; column < pattern.Columns(); ++column)
                pattern.Set(column, row, IsInk(decoder.Grid().At(column, row)));
        return pattern;
    }

    Ambrix::ZarnMatrixCode::GridDecoder decoder;
    Ambrix::EError error;
    std::string text;
};

} // namespace Veltrane::Testing

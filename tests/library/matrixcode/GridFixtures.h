#pragma once

#include "matrixcode/internal/decoder/GridDecoder.h"
#include "support/symbols/ModulePattern.h"

namespace Veltrane::Testing
{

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

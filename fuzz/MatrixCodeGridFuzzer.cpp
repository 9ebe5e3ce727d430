// The Data Matrix decoder on arbitrary module grids. The first byte picks the symbol size; each further bit is a
// module, row after row, 1 for ink.

#include "matrixcode/internal/decoder/GridDecoder.h"

#include <cstddef>
#include <cstdint>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnMatrixCode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || data[0] >= kLogicalSizeCount)
        return -1;
    GridDecoder decoder;
    decoder.SetLogicalSize(static_cast<ELogicalSize>(data[0]));
    ModuleGrid& grid = decoder.Grid();
    size_t bit = 0;
    for (int row = 0; row < grid.Rows(); ++row)
        for (int column = 0; column < grid.Columns(); ++column, ++bit)
        {
            const size_t byte = 1 + bit / 8;
            const bool ink = byte < size && (data[byte] >> (7 - bit % 8) & 1);
            grid.At(column, row) = ink ? Module::Ink : Module::Background;
        }

    std::string text;
    if (decoder.ReadCodewords() == EError_Ok)
        (void)decoder.DecodeCodewords(text);
    return 0;
}

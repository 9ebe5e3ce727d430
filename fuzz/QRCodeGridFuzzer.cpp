// The QR code decoder on arbitrary module grids. The first byte picks the version, and with its top bit the grid comes
// with confidences; each further bit is a module, column after column, 1 for dark, and then each byte a confidence.

#include "qrcode/internal/decoder/SymbolDecoder.h"

#include <cstddef>
#include <cstdint>

using namespace Veltrane::Ambrix::ZarnQRCode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || (data[0] & 0x7F) < 1 || (data[0] & 0x7F) > 40)
        return -1;
    const int modules = ModuleCount(data[0] & 0x7F);
    const bool withConfidence = (data[0] & 0x80) != 0;

    size_t next = 1;
    Grid2D<bool> grid(modules);
    for (int i = 0; i < modules * modules; ++i)
    {
        const size_t byte = next + i / 8;
        grid(i / modules, i % modules) = byte < size && (data[byte] >> (7 - i % 8) & 1);
    }
    next += (modules * modules + 7) / 8;

    Grid2D<float> confidence;
    if (withConfidence)
    {
        confidence = Grid2D<float>(modules, 1.0f);
        for (int i = 0; i < modules * modules && next + i < size; ++i)
            confidence(i / modules, i % modules) = static_cast<float>(data[next + i]) / 255;
    }
    SymbolDecoder decoder(std::move(grid), std::move(confidence));
    decoder.SetLowConfidenceThreshold(0.5f);
    (void)decoder.Decode();
    return 0;
}

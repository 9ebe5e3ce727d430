// The bar code decoder on arbitrary widths of bars and spaces, with every symbology enabled. The first byte sets the
// options; each further one is a width, in tenths of a pixel.

#include "barcode/ESymbologies.h"
#include "barcode/internal/decoder/Decoder.h"

#include <cstddef>
#include <cstdint>

using namespace Veltrane::Ambrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    BarCodes::DecodingSettings settings{.standardMask = ESymbologies_Standard,
                                        .additionalMask = ESymbologies_Additional,
                                        .verifyChecksum = (data[0] & 1) != 0};
    if (data[0] & 2)
        settings.module = 1.0f + static_cast<float>(data[0] >> 2) / 8;

    std::vector<float> widths;
    for (size_t i = 1; i < size; ++i)
        widths.push_back(static_cast<float>(data[i]) / 10);
    if (widths.size() % 2 == 0)
        widths.pop_back();
    BarCodes::Decode(std::move(widths), settings);
    return 0;
}

// The library's own image file, read into images of each kind. Other formats go to the image file library.

#include "support/FuzzInput.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span bytes(data, size);
    if (size < 2 || data[0] != 'E' || data[1] != 0x01)
        return -1;
    const std::string path = AsFile(bytes);
    EImageBW8 grey;
    Refusing([&] { grey.Load(path); });
    EImageC24 colour;
    Refusing([&] { colour.Load(path); });
    return 0;
}

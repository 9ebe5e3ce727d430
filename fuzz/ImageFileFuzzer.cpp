// An image file of any format that the loader takes, read into images of each kind and asked its pixel type. A file
// that claims more than its bytes hold is refused before anything is decoded, so that no input costs much.

#include "support/FuzzInput.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span bytes(data, size);
    const std::string path = AsFile(bytes);
    EImageBW8 grey;
    Refusing([&] { grey.Load(path); });
    EImageC24 colour;
    Refusing([&] { colour.Load(path); });
    Refusing([&] { Zarn::GetFilePixelType(path); });
    return 0;
}

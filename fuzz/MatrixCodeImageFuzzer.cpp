// The Data Matrix reader on arbitrary pixels.

#include "matrixcode/EMatrixCodeReader.h"
#include "support/FuzzInput.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const EImageBW8 image = AsImage({data, size});
    EMatrixCodeReader reader;
    Refusing([&] { reader.Read(&image); });
    return 0;
}

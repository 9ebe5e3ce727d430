// A Data Matrix reader's template; a reader that took one then reads.

#include "core/ESerializer.h"
#include "matrixcode/EMatrixCodeReader.h"
#include "support/FuzzInput.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EMemorySerializer file(std::string(reinterpret_cast<const char*>(data), size));
    EMatrixCodeReader reader;
    bool loaded = false;
    Refusing([&] {
        reader.Load(&file);
        loaded = true;
    });
    if (loaded)
    {
        EImageBW8 image(40, 40);
        Refusing([&] { reader.Read(&image); });
    }
    return 0;
}

// A model file of shapes and gauges below a world shape.

#include "geometry/shapes/EWorldShape.h"
#include "support/FuzzInput.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = AsFile({data, size});
    EWorldShape world;
    Refusing([&] { world.Load(path); });
    return 0;
}

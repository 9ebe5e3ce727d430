// A pattern finder's model file, which learns again from the image that it holds.

#include "finding/EPatternFinder.h"
#include "support/FuzzInput.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = AsFile({data, size});
    EPatternFinder finder;
    Refusing([&] { finder.Load(path); });
    return 0;
}

// A matcher's file, which holds its settings and the learnt pattern.

#include "core/ESerializer.h"
#include "matching/EMatcher.h"
#include "support/FuzzInput.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EMemorySerializer file(std::string(reinterpret_cast<const char*>(data), size));
    EMatcher matcher;
    Refusing([&] { matcher.Load(&file); });
    return 0;
}

#include "core/CpuInfo.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace Veltrane::Ambrix
{
namespace
{

bool AskForSSE2()
{
#if defined(__x86_64__) || defined(__i386__)
    // Leaf 1 of the processor identification holds the feature flags; SSE2 is bit 26 of EDX.
    constexpr unsigned kFeatureLeaf = 1, kSSE2Bit = 1u << 26;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(kFeatureLeaf, &eax, &ebx, &ecx, &edx) && (edx & kSSE2Bit) != 0;
#else
    return false;
#endif
}

} // namespace

bool CpuInfo::HasSSE2()
{
    static const bool hasSSE2 = AskForSSE2();
    return hasSSE2;
}

} // namespace Veltrane::Ambrix

#include "core/engine/InstructionCap.h"

#include "core/EException.h"

#include <hwy/targets.h>

#include <array>
#include <cstdlib>
#include <utility>

namespace Veltrane::Ambrix::Engine
{
namespace
{

// Every x86 target above each cap, widest first. SSE4 is never compiled, but a cap below it keeps it too.
constexpr int64_t kAboveAvx3 = HWY_AVX3_DL;
constexpr int64_t kAboveAvx2 = kAboveAvx3 | HWY_AVX3;
constexpr int64_t kAboveSsse3 = kAboveAvx2 | HWY_AVX2 | HWY_SSE4;
constexpr int64_t kAboveScalar = kAboveSsse3 | HWY_SSSE3;

constexpr std::array<std::pair<const char*, int64_t>, 4> kCaps = {{
    {"avx3", kAboveAvx3},
    {"avx2", kAboveAvx2},
    {"ssse3", kAboveSsse3},
    {"scalar", kAboveScalar},
}};

void CapFromEnvironment()
{
    const char* value = std::getenv(kInstructionCapVariable);
    if (const int64_t above = TargetsAbove(value ? value : ""); above != 0)
        hwy::DisableTargets(above);
}

} // namespace

int64_t TargetsAbove(const std::string& cap)
{
    if (cap.empty())
        return 0;
    for (const auto& [name, above] : kCaps)
        if (cap == name)
            return above;
    throw EException(EError_InvalidMode, std::string(kInstructionCapVariable) + " is \"" + cap +
                                             "\": it takes avx3, avx2, ssse3 or scalar, or nothing for no cap");
}

void ApplyInstructionCap()
{
    // A first call that throws leaves the static unset, so that the next call throws again.
    static const bool applied = (CapFromEnvironment(), true);
    (void)applied;
}

} // namespace Veltrane::Ambrix::Engine

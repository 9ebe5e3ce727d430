// What a file of Highway kernels includes. Such a file is compiled once for each instruction set:
//
//     #undef HWY_TARGET_INCLUDE
//     #define HWY_TARGET_INCLUDE "module/File.cpp"
//     #include "core/engine/Simd.h"
//
// A kernel runs its vector loop under `#if AMBRIX_SIMD` and leaves the rest of the row to a scalar loop. Without vector
// instructions that loop does the whole row, so it is also the reference for the others. See FloatPixels.cpp.
//
// There is no include guard: every pass must come through here.

#ifndef HWY_DISABLED_TARGETS
// Little would be gained over SSSE3 for one more pass of the compiler.
#define HWY_DISABLED_TARGETS HWY_SSE4
#endif

#include <hwy/foreach_target.h>

#include <hwy/highway.h>

// A kernel is called through AMBRIX_DISPATCH(Kernel)(arguments), which applies the cap of AMBRIX_MAX_INSTRUCTIONS
// before Highway first chooses a target.
#ifndef AMBRIX_DISPATCH
#include "core/engine/InstructionCap.h"
#define AMBRIX_DISPATCH(function) (::Veltrane::Ambrix::Engine::ApplyInstructionCap(), HWY_DYNAMIC_DISPATCH(function))
#endif

#ifndef AMBRIX_SIMD
#define AMBRIX_SIMD (HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128)
#endif

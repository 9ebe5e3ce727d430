#include "core/engine/InstructionCap.h"
#include "support/Images.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdlib>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

TEST(InstructionCap, EachCapKeepsTheTargetsAboveIt)
{
    struct Case
    {
        const char* cap;
        int64_t kept, left;
    };
    for (const auto& [cap, kept, left] : {
             Case{"", 0, HWY_AVX3 | HWY_AVX2 | HWY_SSSE3},
             Case{"avx3", 0, HWY_AVX3 | HWY_AVX2 | HWY_SSSE3},
             Case{"avx2", HWY_AVX3, HWY_AVX2 | HWY_SSSE3},
             Case{"ssse3", HWY_AVX3 | HWY_AVX2, HWY_SSSE3},
             Case{"scalar", HWY_AVX3 | HWY_AVX2 | HWY_SSSE3, 0},
         })
    {
        const int64_t above = Engine::TargetsAbove(cap);
        EXPECT_EQ(above & kept, kept) << cap;
        EXPECT_EQ(above & left, 0) << cap;
    }
}

TEST(InstructionCap, AnUnknownCapIsAnErrorAtEveryCall)
{
    for (const char* cap : {"AVX2", "sse4", "avx512", " avx2"})
        EXPECT_ERROR(Engine::TargetsAbove(cap), EError_InvalidMode);

    // Each child is a fresh run of this program, so that the cap is read anew.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv(Engine::kInstructionCapVariable, "avx1024", 1);
            const bool twice = ErrorOf(Engine::ApplyInstructionCap) == EError_InvalidMode &&
                               ErrorOf(Engine::ApplyInstructionCap) == EError_InvalidMode;
            std::exit(twice ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(InstructionCap, ACapHoldsForEveryKernelChosenAfterIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv(Engine::kInstructionCapVariable, "ssse3", 1);
            Engine::ApplyInstructionCap();
            const int64_t supported = hwy::SupportedTargets();
            std::exit((supported & (HWY_AVX3 | HWY_AVX2)) == 0 && supported != 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

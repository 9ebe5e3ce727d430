#include "support/Images.h"

#include "core/engine/Checks.h"
#include "core/engine/InstructionCap.h"

#include <hwy/targets.h>

#include <cstdio>
#include <random>
#include <string>

namespace Veltrane::Testing
{

using namespace Ambrix;

void FillRandom(EBaseROI& roi, unsigned seed)
{
    if (roi.IsEmpty())
        return;

    std::mt19937 random(seed);
    const PixelView view = CheckedView(&roi);
    for (int y = 0; y < view.height; ++y)
        std::generate_n(view.Row(y), view.RowBytes(), [&] { return static_cast<uint8_t>(random()); });
}

testing::AssertionResult SamePixels(const EBaseROI& actual, const EBaseROI& expected, int tolerance)
{
    if (actual.GetType() != expected.GetType() || !actual.HasSameSize(&expected))
        return testing::AssertionFailure()
               << actual.GetWidth() << " x " << actual.GetHeight() << " of type " << actual.GetType() << ", not "
               << expected.GetWidth() << " x " << expected.GetHeight() << " of type " << expected.GetType();

    const auto byteOf = [](const EBaseROI& roi, int x, int y, int index) -> int {
        if (roi.GetType() == EImageType_BW1)
            return static_cast<const EROIBW1&>(roi).GetPixel(x, y).Value;
        return roi.GetPixelPtr(x, y)[index];
    };
    for (int y = 0; y < actual.GetHeight(); ++y)
        for (int x = 0; x < actual.GetWidth(); ++x)
            for (int index = 0; index * 8 < actual.GetBitsPerPixel(); ++index)
            {
                const int found = byteOf(actual, x, y, index), wanted = byteOf(expected, x, y, index);
                if (std::abs(found - wanted) > tolerance)
                    return testing::AssertionFailure() << "byte " << index << " of pixel (" << x << ", " << y << ") is "
                                                       << found << ", not " << wanted;
            }
    return testing::AssertionSuccess();
}

EError ErrorOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const EException& exception)
    {
        return exception.GetError();
    }
    return EError_Ok;
}

std::string ErrorText(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const EException& exception)
    {
        return exception.What();
    }
    return {};
}

namespace
{

/// Names, once in a test program, the compiled targets that this run leaves out: those that the processor lacks or
/// that AMBRIX_MAX_INSTRUCTIONS caps. A test that passes there has not run them.
void NameTargetsNotRun()
{
    static const bool named = [] {
        std::string names;
        for (int64_t left = HWY_TARGETS & ~HWY_SSE4 & ~hwy::SupportedTargets(); left != 0; left &= left - 1)
            names += std::string(names.empty() ? "" : ", ") + hwy::TargetName(left & -left);
        if (!names.empty())
            std::fprintf(stderr, "Compiled for instruction sets that this run cannot use, not tested here: %s\n",
                         names.c_str());
        return true;
    }();
    (void)named;
}

} // namespace

void ForEachInstructionSet(const std::function<void()>& test)
{
    struct Restore
    {
        ~Restore() { hwy::SetSupportedTargetsForTest(0); }
    } restore;

    Engine::ApplyInstructionCap();
    NameTargetsNotRun();
    for (const int64_t target : hwy::SupportedAndGeneratedTargets())
    {
        if (target == HWY_SSE4)
            continue;
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        test();
    }
}

} // namespace Veltrane::Testing

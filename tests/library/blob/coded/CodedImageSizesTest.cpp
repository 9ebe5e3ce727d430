#include "library/blob/Blobs.h"
#include "support/Images.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

struct LayerSizes
{
    uint32_t count;
    int x;
    int y;
    int width;
    int height;
    EError error;
};

} // namespace

// A size that no image could have, or that is negative, is refused at once and leaves the layers as they were; what
// each refusal would otherwise reserve runs from gigabytes to a count that wraps around.
TEST(ECodedImage2, RefusesLayersThatNoImageCouldHave)
{
    const std::vector<LayerSizes> cases = {
        {2, 0, 0, 10, INT_MAX, EError_ImageTooLarge},  // 8 GiB of rows
        {2, 0, 0, INT_MAX, 10, EError_ImageTooLarge},  // 20 G pixels
        {2, 0, 0, 65536, 32768, EError_ImageTooLarge}, // 2 GiB pixels, one more than an image holds
        {1, 0, 0, 1, RunTable::kMostRows + 1, EError_ImageTooLarge},
        {2, 0, 0, -10, -10, EError_Parameter4OutOfRange}, // read back as a width of 4294967286
        {2, 0, 0, 10, -10, EError_Parameter5OutOfRange},
        {2, 0, 0, INT_MIN, 1, EError_Parameter4OutOfRange},
        {2, INT_MAX, 0, 10, 10, EError_Parameter2OutOfRange}, // its last column would pass the last int
        {2, 0, INT_MAX - 5, 10, 10, EError_Parameter3OutOfRange},
        {UINT32_MAX, 0, 0, 10, 10, EError_Parameter1OutOfRange},
        {1u << 24, 0, 0, 100, 100, EError_Parameter1OutOfRange}, // 16 M layers, each with 100 rows
    };
    ECodedImage2 coded = Encoded(Drawing({"#.#", "..#"}), true);
    const auto start = std::chrono::steady_clock::now();
    for (const LayerSizes& sizes : cases)
    {
        EXPECT_ERROR(coded.ResetLayers(sizes.count, sizes.x, sizes.y, sizes.width, sizes.height,
                                       EEncodingConnexity_Eight, false),
                     sizes.error)
            << sizes.count << " layers at " << sizes.x << ", " << sizes.y << " of " << sizes.width << " x "
            << sizes.height;
        ASSERT_EQ(coded.GetLayerCount(), 2u);
        EXPECT_EQ(coded.GetWidth(), 3u);
        EXPECT_EQ(coded.GetLayer(1)->GetElementCount(), 2u);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));

    // The largest that pass: an image's worth of empty rows, and 0 x 0.
    coded.ResetLayers(1, 0, 0, 1, 1 << 20, EEncodingConnexity_Four, true);
    EXPECT_EQ(coded.GetLayer(0)->GetHeight(), 1 << 20);
    coded.ResetLayers(3, -5, INT_MIN, 0, 0, EEncodingConnexity_Four, false);
    EXPECT_EQ(coded.GetWidth(), 0u);
}

// A layer index may be set to anything, but an encoding refuses one that no coded image holds before it touches the
// coded image: UINT32_MAX wrapped the layer count around to 0, and 100 million asked for as many layers.
TEST(EImageEncoder, RefusesALayerIndexThatNoCodedImageHolds)
{
    const EImageBW8 image = Drawing({"#.#", "..#"});
    ECodedImage2 coded = Encoded(image);
    for (const uint32_t index : {UINT32_MAX, UINT32_MAX - 1, 100'000'000u, ECodedImage2::kMostLayers})
    {
        EImageEncoder encoder;
        encoder.GetGrayscaleSingleThresholdSegmenter().SetWhiteLayerIndex(index);
        EXPECT_ERROR(encoder.Encode(image, coded), EError_ParametersOutOfRange) << index;
        ASSERT_EQ(coded.GetLayerCount(), 2u);
        EXPECT_EQ(coded.GetLayer(1)->GetElementCount(), 2u);
    }
    EImageEncoder encoder;
    encoder.GetGrayscaleSingleThresholdSegmenter().SetWhiteLayerIndex(ECodedImage2::kMostLayers - 1);
    encoder.Encode(image, coded);
    EXPECT_EQ(coded.GetLayerCount(), ECodedImage2::kMostLayers);
    EXPECT_EQ(coded.GetLayer(ECodedImage2::kMostLayers - 1)->GetElementCount(), 2u);
    EXPECT_ERROR(coded.ResetLayers(ECodedImage2::kMostLayers + 1, 0, 0, 3, 2, EEncodingConnexity_Eight, false),
                 EError_Parameter1OutOfRange);
}

TEST(EObjectSelection, RefusesARectangleOfNegativeSize)
{
    const ECodedImage2 coded = Encoded(Drawing({"#.#", "..#"}));
    EObjectSelection selection;
    selection.AddObjects(coded);
    for (const auto& size : std::vector<std::pair<int, int>>{{-1, 3}, {3, -1}, {INT_MIN, INT_MIN}})
    {
        const int width = size.first, height = size.second;
        EXPECT_ERROR(selection.AddObjectsUsingRectangle(coded, 0, 0, width, height, ERectangleMode_EntirelyOutside),
                     EError_ParametersOutOfRange);
        EXPECT_ERROR(selection.AddObjectsUsingRectangle(coded, 1, 0, 0, width, height, ERectangleMode_EntirelyOutside),
                     EError_ParametersOutOfRange);
        EXPECT_ERROR(selection.RemoveObjectsUsingRectangle(coded, 0, 0, width, height, ERectangleMode_EntirelyOutside),
                     EError_ParametersOutOfRange);
        EXPECT_ERROR(
            selection.RemoveObjectsUsingRectangle(coded, 1, 0, 0, width, height, ERectangleMode_EntirelyOutside),
            EError_ParametersOutOfRange);
        EXPECT_EQ(selection.GetElementCount(), 2u);
    }
    // Sizes at the end of the ints take every object, without wrapping around.
    selection.RemoveObjectsUsingRectangle(coded, -1, -1, INT_MAX, INT_MAX, ERectangleMode_EntirelyOutside);
    selection.RemoveObjectsUsingRectangle(coded, INT_MIN, INT_MIN, INT_MAX, INT_MAX, ERectangleMode_InsideOrOnBorder);
    EXPECT_EQ(selection.GetElementCount(), 2u);
    selection.RemoveObjectsUsingRectangle(coded, -1, -1, INT_MAX, INT_MAX, ERectangleMode_EntirelyInside);
    EXPECT_EQ(selection.GetElementCount(), 0u);
}

// The sanitizers reserve far more address space than a limit on it would leave.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define AMBRIX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define AMBRIX_SANITIZED 1
#endif
#endif

#ifndef AMBRIX_SANITIZED
namespace
{

/// What a call throws when the process may take only some more megabytes: the library's error, or this for a leak of
/// the standard one.
constexpr auto kBadAllocLeaked = static_cast<EError>(-1);

EError UnderMemoryLimit(size_t headroomMegabytes, const std::function<void()>& call)
{
    rlimit saved{};
    if (getrlimit(RLIMIT_AS, &saved) != 0)
        return EError_Ok;
    size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit tight = saved;
    tight.rlim_cur = std::min<rlim_t>(pages * sysconf(_SC_PAGESIZE) + (headroomMegabytes << 20), saved.rlim_cur);
    setrlimit(RLIMIT_AS, &tight);
    EError error = EError_Ok;
    try
    {
        error = ErrorOf(call);
    }
    catch (const std::bad_alloc&)
    {
        error = kBadAllocLeaked;
    }
    setrlimit(RLIMIT_AS, &saved);
    return error;
}

} // namespace
#endif

// Where memory runs out, every step of an encoding and of a selection tells it with the library's error: a chequer
// board of 2000 x 2000 pixels has 2 million objects, whose runs, labels and records take about 300 MB.
TEST(EImageEncoder, TellsMemoryRunningOutAsTheLibrarysError)
{
#ifdef AMBRIX_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than a limit leaves";
#else
    const EImageBW8 board = MakeImage(2000, 2000, [](int x, int y) { return (x + y) % 2 * 255; });
    EImageEncoder encoder;
    encoder.SetEncodingConnexity(EEncodingConnexity_Four);
    ECodedImage2 coded;
    EXPECT_EQ(UnderMemoryLimit(64, [&] { encoder.Encode(board, coded); }), EError_NotEnoughMemory);

    encoder.Encode(board, coded);
    EObjectSelection selection;
    selection.AddLayer(coded, 1);
    ASSERT_EQ(selection.GetElementCount(), 2'000'000u);
    const std::vector<std::pair<const char*, std::function<void()>>> reads = {
        {"Sort", [&] { selection.Sort(EFeature_GravityCenterX); }},
        {"GetElementIndex", [&] { selection.GetElementIndex(selection.GetElement(0)); }},
        {"AddHoles", [&] { selection.AddHoles(coded, 1); }},
        {"EllipseWidth", [&] { selection.GetFeatureAverage(EFeature_EllipseWidth); }},
        {"FeretBoxWidth", [&] { selection.GetFeatureAverage(EFeature_FeretBoxWidth); }},
    };
    for (const auto& [name, read] : reads)
        EXPECT_EQ(UnderMemoryLimit(4, read), EError_NotEnoughMemory) << name;
#endif
}

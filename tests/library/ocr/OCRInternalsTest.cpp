#include "core/engine/Sanitizers.h"
#include "ocr/internal/CharacterBoxes.h"
#include "ocr/internal/Sampling.h"
#include "support/Images.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <tuple>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::OCRInternals;
using namespace Veltrane::Testing;
using testing::ElementsAre;

namespace Veltrane::Ambrix
{

void PrintTo(const EOCR::Box& box, std::ostream* out)
{
    *out << "[" << box.left << " " << box.top << " " << box.right << " " << box.bottom << "]";
}

} // namespace Veltrane::Ambrix

namespace
{

TEST(OCRErrors, EachModeMeasuresTheDifferenceOfTheCells)
{
    struct Case
    {
        std::vector<uint8_t> sample, pattern;
        EMatchingMode mode;
        float error;
    };
    const Case cases[] = {
        {{0, 255, 0, 255}, {0, 255, 0, 255}, EMatchingMode_Rms, 0},
        {{0, 255, 0, 255}, {255, 0, 255, 0}, EMatchingMode_Rms, 1},
        {{0, 0, 0, 255}, {0, 0, 0, 0}, EMatchingMode_Rms, 0.5f},           // sqrt(1 / 4)
        {{0, 0, 0, 255}, {0, 0, 0, 0}, EMatchingMode_Standard, 0.25f},     // 1 / 4
        {{0, 255, 0, 255}, {255, 0, 255, 0}, EMatchingMode_Normalized, 1}, // a correlation of -1
        {{0, 100, 0, 100}, {0, 200, 0, 200}, EMatchingMode_Normalized, 0}, // contrast does not count
        {{0, 0, 0, 255}, {0, 0, 0, 0}, EMatchingMode_Normalized, 0.5f},    // flat: as Rms
    };
    for (const Case& test : cases)
        EXPECT_NEAR(CompareCells(test.sample, test.pattern, test.mode), test.error, 1e-6) << "mode " << test.mode;

    EXPECT_EQ(AspectPenalty(20, 40, 10, 20), 0.f);
    EXPECT_NEAR(AspectPenalty(40, 20, 20, 40), 0.25 * std::log(4.0), 1e-6);
}

TEST(OCRSampling, CellsTakeTheShareOfInkOfThePixelsThatTheyCover)
{
    // Ink in the middle column of a box three pixels wide, which two cells share half and half.
    EImageBW8 image = MakeImage(5, 4, [](int x, int) { return x == 2 ? 200 : 0; });
    const InkImage ink{PixelView(image), 0, 0, 100, true};
    const Box box{1, 0, 3, 3};
    EXPECT_THAT(SampleBox(ink, box, 0, 0, 2, 1), ElementsAre(85, 85)); // 0.5 of a cell of 1.5 pixels
    EXPECT_THAT(SampleBox(ink, box, 0, 0, 3, 2), ElementsAre(0, 255, 0, 0, 255, 0));

    // Moved by one pixel, and partly out of the image, which is background.
    EXPECT_THAT(SampleBox(ink, box, 1, 0, 3, 1), ElementsAre(255, 0, 0));
    EXPECT_THAT(SampleBox(ink, box, 0, 2, 3, 2), ElementsAre(0, 255, 0, 0, 0, 0));

    // Dark characters are the pixels below the level.
    const InkImage dark{PixelView(image), 0, 0, 100, false};
    EXPECT_THAT(SampleBox(dark, box, 0, 0, 3, 1), ElementsAre(255, 0, 255));
}

TEST(OCRBoxes, PiecesAreRepastedClosestFirstWithinTheMaximumSize)
{
    const CharLimits limits{10, 30, 10, 30};
    // Gaps of 5 and 3 pixels; the three together would be too wide.
    const std::vector<Box> boxes = {{0, 0, 9, 20}, {15, 0, 24, 20}, {28, 0, 35, 20}};
    EXPECT_THAT(Repaste(boxes, 8, limits), ElementsAre(Box{0, 0, 9, 20}, Box{15, 0, 35, 20}));
    EXPECT_THAT(Repaste(boxes, 3, limits), ElementsAre(boxes[0], boxes[1], boxes[2])) << "gaps must be below it";

    // A piece above another is pasted too, and one far down is not.
    EXPECT_THAT(Repaste({{0, 0, 9, 9}, {0, 12, 9, 20}, {0, 40, 9, 50}}, 8, limits),
                ElementsAre(Box{0, 0, 9, 20}, Box{0, 40, 9, 50}));
}

/// Unites the closest pair of all, lowest indices first among equals, until none is left: the rule, the slow way.
std::vector<Box> RepastedOneUnionAtATime(std::vector<Box> boxes, int spacing, const CharLimits& limits)
{
    const auto gap = [](int start1, int end1, int start2, int end2) {
        return std::max(0, std::max(start1, start2) - std::min(end1, end2) - 1);
    };
    std::vector<bool> removed(boxes.size());
    for (;;)
    {
        std::optional<std::tuple<int, size_t, size_t>> best;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
            {
                if (removed[i] || removed[j])
                    continue;
                const Box &a = boxes[i], &b = boxes[j];
                const int across = gap(a.left, a.right, b.left, b.right), down = gap(a.top, a.bottom, b.top, b.bottom);
                const Box united{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                                 std::max(a.bottom, b.bottom)};
                if (across >= spacing || down >= spacing || united.Width() > limits.maxWidth ||
                    united.Height() > limits.maxHeight)
                    continue;
                const std::tuple candidate{std::max(across, down), i, j};
                if (!best || candidate < *best)
                    best = candidate;
            }
        if (!best)
            break;
        const auto [distance, i, j] = *best;
        const Box &a = boxes[i], &b = boxes[j];
        boxes[i] = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
        removed[j] = true;
    }
    std::vector<Box> kept;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (!removed[i])
            kept.push_back(boxes[i]);
    return kept;
}

TEST(OCRBoxes, RepastingUnitesInTheOrderOfTheRuleAndInTimeThatGrowsWithTheSpecks)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 60; ++trial)
    {
        const int side = 20 + trial * 3, spacing = 1 + trial % 7;
        const CharLimits limits{1, 4 + trial % 13, 1, 5 + trial % 17};
        std::vector<Box> boxes;
        for (int i = 0; i < 40 + trial; ++i)
        {
            const int left = int(random() % side), top = int(random() % side);
            boxes.push_back({left, top, left + int(random() % 6), top + int(random() % 9)});
        }
        EXPECT_EQ(Repaste(boxes, spacing, limits), RepastedOneUnionAtATime(boxes, spacing, limits)) << trial;
    }

    // A speck every third pixel of a noisy frame: a hundred thousand boxes, each with dozens of pairs.
    std::vector<Box> specks;
    for (int y = 0; y < 1024; y += 3)
        for (int x = 0; x < 1024; x += 3)
            specks.push_back({x, y, x, y});
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Box> united = Repaste(specks, 4, {0, 48, 0, 72});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Well under a second in release; a sanitizer's checks make it ten times slower, and a pairwise union takes
    // minutes either way.
    const double mostSeconds = kAddressSanitizer || kThreadSanitizer ? 60.0 : 10.0;
    EXPECT_LT(seconds, mostSeconds);
    for (const Box& box : united)
        ASSERT_TRUE(box.Width() <= 48 && box.Height() <= 72);
    EXPECT_LT(united.size(), specks.size() / 100);
}

TEST(OCRBoxes, LinesAreReadTopToBottomAndEachLeftToRight)
{
    // The second box of the first line sits a little lower, and the third starts a new line.
    const std::vector<Box> boxes = {{50, 42, 60, 60}, {30, 5, 40, 25}, {0, 0, 10, 20}, {0, 40, 10, 60}};
    EXPECT_THAT(ReadingOrder(boxes),
                ElementsAre(Box{0, 0, 10, 20}, Box{30, 5, 40, 25}, Box{0, 40, 10, 60}, Box{50, 42, 60, 60}));
}

} // namespace

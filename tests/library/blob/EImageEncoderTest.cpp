#include "library/blob/Blobs.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

EImageEncoder& Continuous(EImageEncoder& encoder)
{
    encoder.GetGrayscaleSingleThresholdSegmenter().SetAbsoluteThreshold(128);
    encoder.SetContinuousModeEnabled(true);
    return encoder;
}

std::vector<Component> White(const ECodedImage2& coded, int rowOffset = 0)
{
    return ComponentsOf(coded.GetLayer(1)->GetElements(), rowOffset);
}

std::vector<Component> HolesByFloodFill(const EObject& object, int width, int height, bool eightConnected)
{
    const EImageBW8 painted = Painted(object.Runs(), width, height);
    const ElementLimits box = object.Limits();
    std::vector<Component> holes = FloodFill(width, height, eightConnected, [&](int x, int y) {
        return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom && painted.GetPixel(x, y).Value == 0;
    });
    std::erase_if(holes, [&](const Component& hole) {
        return hole.left == box.left || hole.right == box.right || hole.top == box.top || hole.bottom == box.bottom;
    });
    return holes;
}

/// The runs of the pixels that pass a test, in raster order, each with the number of its component as a plain
/// union-find by rank over the sweeps of consecutive rows numbers it.
struct ReferenceLabels
{
    std::vector<ERun> runs;
    std::vector<uint32_t> components;

    ReferenceLabels(const EImageBW8& image, uint8_t threshold, bool eightConnected)
    {
        std::vector<uint32_t> rowStarts;
        for (int y = 0; y < image.GetHeight(); ++y)
        {
            rowStarts.push_back(static_cast<uint32_t>(runs.size()));
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetPixel(x, y).Value >= threshold && (x == 0 || image.GetPixel(x - 1, y).Value < threshold))
                    runs.push_back({x, x, y});
                else if (image.GetPixel(x, y).Value >= threshold)
                    runs.back().end = x;
        }
        rowStarts.push_back(static_cast<uint32_t>(runs.size()));

        const auto count = static_cast<uint32_t>(runs.size());
        std::vector<uint32_t> parents(count, count), ranks(count, 0);
        const auto find = [&](uint32_t run) {
            while (parents[run] != count)
                run = parents[run];
            return run;
        };
        const auto join = [&](uint32_t above, uint32_t below) {
            const uint32_t a = find(above), b = find(below);
            if (a == b)
                return;
            if (ranks[a] < ranks[b])
                parents[a] = b;
            else
                parents[b] = a;
            ranks[a] += ranks[a] == ranks[b];
        };

        // Skip the runs above that end before the current one; join while they meet; advance the one that ends first.
        const int reach = eightConnected ? 1 : 0;
        for (size_t y = 1; y + 1 < rowStarts.size(); ++y)
            for (uint32_t j = rowStarts[y - 1], k = rowStarts[y]; j < rowStarts[y] && k < rowStarts[y + 1];)
            {
                if (runs[j].end + reach < runs[k].start)
                    ++j;
                else if (runs[k].end < runs[j].end + reach)
                {
                    if (runs[k].end >= runs[j].start - reach)
                        join(j, k);
                    ++k;
                }
                else
                {
                    join(j, k);
                    ++j;
                }
            }

        std::vector<uint32_t> numbers(count);
        for (uint32_t run = 0, next = 0; run < count; ++run)
            if (parents[run] == count)
                numbers[run] = next++;
        for (uint32_t run = 0; run < count; ++run)
            components.push_back(numbers[find(run)]);
    }
};

} // namespace

TEST(EImageEncoder, FindsTheObjectsAndHolesThatAFloodFillFinds)
{
    constexpr int kWidth = 70, kHeight = 45;
    size_t holeCount = 0;
    for (const bool eight : {false, true})
        for (const int threshold : {40, 100, 150, 220})
        {
            SCOPED_TRACE(testing::Message() << "eight " << eight << ", threshold " << threshold);
            const EImageBW8 image = RandomImage(kWidth, kHeight, threshold);
            EImageEncoder encoder;
            encoder.SetEncodingConnexity(eight ? EEncodingConnexity_Eight : EEncodingConnexity_Four);
            encoder.GetGrayscaleSingleThresholdSegmenter().SetAbsoluteThreshold(threshold);
            ECodedImage2 coded;
            encoder.Encode(image, coded);

            const auto isWhite = [&](int x, int y) { return image.GetPixel(x, y).Value >= threshold; };
            EXPECT_EQ(White(coded), FloodFill(kWidth, kHeight, eight, isWhite));
            for (const EObject& object : coded.GetLayer(1)->GetElements())
            {
                EXPECT_EQ(coded.GetElementAtPosition(object.ContourPoint().X, object.ContourPoint().Y), &object);
                if (object.Area() < 4)
                    continue;
                EXPECT_EQ(ComponentsOf(object.Holes()), HolesByFloodFill(object, kWidth, kHeight, eight));
                holeCount += object.GetHoleCount();
            }
            for (int y = -1; y <= kHeight; ++y)
                for (int x = -1; x <= kWidth; ++x)
                    ASSERT_EQ(coded.GetElementAtPosition(x, y) != nullptr,
                              x >= 0 && y >= 0 && x < kWidth && y < kHeight && isWhite(x, y));
        }
    EXPECT_GT(holeCount, 100u);
}

TEST(EImageEncoder, NumbersObjectsByTheRunThatStandsForThem)
{
    // The right arm wins the union at the bottom, so the cup comes after the dot.
    ECodedImage2 coded = Encoded(Drawing({"#.#.#", "#...#", "#####"}));
    EXPECT_EQ(coded.GetLayer(1)->GetElement(0)->Area(), 1u);
    EXPECT_EQ(coded.GetLayer(1)->GetElement(1)->Area(), 9u);
    EXPECT_EQ(coded.GetSingleEncodedLayerIndex(), 1u);
    EXPECT_EQ(coded.GetLayer(0)->GetElementCount(), 0u);
    EXPECT_ERROR(coded.GetLayer(1)->Label(), EError_InvalidOperation);
}

TEST(EImageEncoder, NumbersAndMeasuresObjectsAsAPlainLabellingDoes)
{
    // Noise, and the mean of 3 x 3 noise, for larger objects whose numbers hang on many unions of equal rank.
    const EImageBW8 noise = RandomImage(120, 90, 4);
    const EImageBW8 smooth = MakeImage(120, 90, [&](int x, int y) {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                sum += noise.GetPixel(std::clamp(x + dx, 0, 119), std::clamp(y + dy, 0, 89)).Value;
        return sum / 9;
    });
    for (const EImageBW8* image : {&noise, &smooth})
        for (const bool eight : {false, true})
            for (const uint8_t threshold : {90, 140, 200})
            {
                SCOPED_TRACE(testing::Message()
                             << "smooth " << (image == &smooth) << ", eight " << eight << ", threshold " << +threshold);
                EImageEncoder encoder;
                encoder.SetEncodingConnexity(eight ? EEncodingConnexity_Eight : EEncodingConnexity_Four);
                encoder.GetGrayscaleSingleThresholdSegmenter().SetAbsoluteThreshold(threshold);
                ECodedImage2 coded;
                encoder.Encode(*image, coded);

                const ReferenceLabels reference(*image, threshold, eight);
                const std::span<const EObject> objects = coded.GetLayer(1)->GetElements();
                ASSERT_EQ(objects.size(), std::ranges::max(reference.components) + 1);
                std::vector<std::vector<ERun>> runsOf(objects.size());
                for (size_t run = 0; run < reference.runs.size(); ++run)
                    runsOf.at(reference.components[run]).push_back(reference.runs[run]);
                for (size_t i = 0; i < objects.size(); ++i)
                {
                    const std::vector<ERun>& runs = runsOf[i];
                    ASSERT_EQ(objects[i].Runs().InRasterOrder(), runs) << "object " << i;

                    // Area, limits, contour point and gravity centre, from the pixels.
                    int64_t area = 0, twiceX = 0, twiceY = 0;
                    ElementLimits limits{INT32_MAX, runs.front().row, INT32_MIN, runs.back().row};
                    for (const ERun& run : runs)
                        for (int x = run.start; x <= run.end; ++x)
                        {
                            ++area;
                            twiceX += 2 * x + 1;
                            twiceY += 2 * run.row + 1;
                            limits.left = std::min(limits.left, x);
                            limits.right = std::max(limits.right, x);
                        }
                    EXPECT_EQ(objects[i].Area(), area);
                    EXPECT_EQ(objects[i].Limits(), limits);
                    EXPECT_EQ(objects[i].ContourPoint().X, runs.front().start);
                    EXPECT_EQ(objects[i].GravityCenterX(), static_cast<float>(twiceX / (2.0 * area)));
                    EXPECT_EQ(objects[i].GravityCenterY(), static_cast<float>(twiceY / (2.0 * area)));
                }
            }
}

TEST(EImageEncoder, StripsGiveTheObjectsOfTheWholeImage)
{
    for (const int threshold : {100, 150})
    {
        EImageBW8 image = RandomImage(60, 160, threshold);
        EImageEncoder encoder;
        encoder.GetGrayscaleSingleThresholdSegmenter().SetAbsoluteThreshold(threshold);
        ECodedImage2 coded;
        encoder.Encode(image, coded);
        const std::vector<Component> whole = White(coded);

        encoder.SetContinuousModeEnabled(true);
        encoder.FlushContinuousMode(coded);
        std::vector<Component> delivered;
        for (int top = 0; top <= 160; top += 16)
        {
            if (top < 160)
                encoder.Encode(EROIBW8(&image, 0, top, 60, 16), coded);
            else
                encoder.FlushContinuousMode(coded);
            EXPECT_EQ(coded.GetOriginY(), top % 160);
            std::ranges::copy(White(coded, top), std::back_inserter(delivered));
            for (uint32_t i = 0; i < coded.GetLayer(1)->GetElementCount(); ++i)
                ASSERT_EQ(coded.GetLayer(1)->GetElement(i)->GetElementIndex(), i);
        }
        std::ranges::sort(delivered);
        EXPECT_EQ(delivered, whole);

        encoder.FlushContinuousMode(coded);
        EXPECT_THAT(White(coded), IsEmpty());
    }
}

TEST(EImageEncoder, ContinuousModeFollowsItsSettings)
{
    const EImageBW8 strip = Drawing({"#..", "#..", "#.."});
    EImageEncoder encoder;
    ECodedImage2 coded;
    EXPECT_ERROR(encoder.FlushContinuousMode(coded), EError_NotInContinuousMode);

    Continuous(encoder).SetContinuousModeMaxHeight(2);
    encoder.Encode(strip, coded);
    EXPECT_EQ(coded.GetElementAtPosition(0, 0), nullptr);
    encoder.GetGrayscaleSingleThresholdSegmenter().SetBlackLayerIndex(4);
    encoder.Encode(Drawing({"#..", "..."}), coded);
    EXPECT_THAT(White(coded), ElementsAre(Component{-2, 0, 0, 0, 3}));
    EXPECT_FLOAT_EQ(coded.GetLayer(1)->GetElement(0)->GravityCenterY(), -0.5f);
    EXPECT_ERROR(coded.GetLayer(1)->GetElement(0)->PixelMin(strip), EError_ImageSizeMismatch);
    encoder.FlushContinuousMode(coded);
    EXPECT_EQ(coded.GetLayer(4)->GetElement(0)->Area(), 5u);

    encoder.Encode(strip, coded);
    encoder.SetSegmentationMethod(ESegmentationMethod_GrayscaleSingleThreshold);
    encoder.Encode(Drawing({"#...", "...."}), coded);
    EXPECT_THAT(White(coded), ElementsAre(Component{0, 0, 0, 0, 1}));

    EXPECT_ERROR(encoder.SetSegmentationMethod(ESegmentationMethod_None), EError_InvalidOperation);
    EXPECT_FALSE(encoder.GetContinuousModeEnabled());
}

TEST(EImageEncoder, AFailureChangesNeitherTheCodedImageNorTheCarriedRuns)
{
    const EImageBW8 strip = Drawing({"..#", "#..", "#.."}), small(3, 2);
    EImageEncoder encoder;
    ECodedImage2 coded;
    Continuous(encoder).Encode(strip, coded);
    const EObject* dot = coded.GetLayer(1)->GetElement(0);

    EXPECT_ERROR(encoder.Encode(EROIBW8(), coded), EError_NoImageAncestor);
    EXPECT_ERROR(encoder.Encode(EImageC24(3, 3), coded), EError_InvalidImageTypeForSegmenter);
    EXPECT_ERROR(encoder.Encode(EImageBW8(2, 3), coded), EError_ImageSizeMismatch);
    EXPECT_ERROR(encoder.EncodeMasked(strip, small, coded), EError_ImageSizeMismatch);
    auto& segmenter = encoder.GetGrayscaleSingleThresholdSegmenter();
    segmenter.SetMode(EGrayscaleSingleThreshold(5));
    EXPECT_ERROR(encoder.Encode(strip, coded), EError_UnknownSegmenterThresholdMode);
    segmenter.SetBlackLayerIndex(1);
    EXPECT_ERROR(encoder.Encode(strip, coded), EError_DuplicateLayerIndex);

    EXPECT_EQ(coded.GetElementAtPosition(2, 0), dot);
    segmenter.SetBlackLayerEncoded(false);
    encoder.FlushContinuousMode(coded);
    EXPECT_THAT(White(coded), ElementsAre(Component{-2, 0, -1, 0, 2}));
}

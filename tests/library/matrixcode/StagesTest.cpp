// On a clean picture the first attempt of a read succeeds, so the later ones are tried here one by one.

#include "blob/classic/ECodedImage.h"
#include "imaging/Imaging.h"
#include "matrixcode/internal/geometry/Segments.h"
#include "matrixcode/internal/hypotheses/ProfileCorrelation.h"
#include "matrixcode/internal/images/Strategies.h"
#include "matrixcode/internal/location/CandidateLocator.h"
#include "matrixcode/internal/reading/AutoDetector.h"
#include "matrixcode/internal/reading/CandidateReader.h"
#include "matrixcode/internal/reading/DistinctImages.h"
#include "matrixcode/internal/sides/SizeEstimation.h"
#include "support/Images.h"
#include "support/symbols/ReferenceEncoders.h"
#include "support/symbols/SymbolRenderer.h"

#include <gmock/gmock.h>

#include <climits>
#include <random>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnMatrixCode;
using namespace Veltrane::Testing;
using testing::ElementsAre;

namespace
{

const std::string kText = "Stage";

/// A rendered symbol, with its true outline as the candidate.
struct Scene
{
    Scene(int rows, int columns, const RenderOptions& options)
        : rendered(RenderSymbol(EncodeDataMatrix(kText, rows, columns), options))
    {
        pyramid.SetLevels(3, EImageType_BW8);
        pyramid.Level(0).SetSize(&image);
        PreparePyramid(pyramid, image, Preparation::Copy, 0, settings);

        Quad outline;
        for (int k = 0; k < kNumSides; ++k)
            outline[k] = {float(rendered.placement.Corners()[k].x - 0.5),
                          float(rendered.placement.Corners()[k].y - 0.5)};
        candidate.corners =
            InGridOrder(outline, options.mirrored ? EFlipping_Yes : EFlipping_No).StartingAt(kFirstCorner);
        candidate.grey = CandidateThreshold(PixelView(image), candidate.corners);
        fit = FitCandidateSides(image, candidate, context);
        truth = {FindLogicalSize(columns, rows, false), OrientationOf(-kFirstCorner),
                 ContrastOf(options.ink > options.background), (options.ink + options.background) / 2};
    }

    GridSearch Grids()
    {
        return {PixelView(image), candidate.corners, fit, decoder, {0, failures, triedGrids}, context};
    }

    static constexpr int kFirstCorner = kCornerM;
    static constexpr std::size_t kStoreBytes = std::size_t{1} << 20;

    RenderedSymbol rendered;
    EImageBW8& image = rendered.image;
    MatrixCodeSettings settings;
    MatrixCodeSearchParams params;
    ReadContext context{image, settings, params, Purpose::Reading};
    ImagePyramid pyramid;
    GridDecoder decoder;
    FailedGridSearches failures{kStoreBytes};
    GridDigestSet triedGrids{kStoreBytes};
    MatrixCodeCandidate candidate;
    SideFit fit;
    SizeHypothesis truth;
};

std::string TextOf(const Attempt& attempt)
{
    return attempt ? attempt->text : "";
}

/// A square and a rectangle, upright and turned, of both contrasts, also mirrored.
void ForEachScene(const std::function<void(Scene&)>& test)
{
    for (const auto& [rows, columns] : {std::pair{18, 18}, {12, 26}})
        for (const RenderOptions& options :
             {RenderOptions{.scale = 7, .ink = 40, .background = 210, .noise = 3},
              RenderOptions{.scale = 12, .mirrored = true, .angle = 125, .ink = 200, .background = 50}})
        {
            SCOPED_TRACE(testing::Message() << columns << " columns at " << options.angle);
            Scene scene(rows, columns, options);
            test(scene);
        }
}

} // namespace

TEST(MatrixCodeSides, AreToldApartAndCounted)
{
    ForEachScene([](Scene& scene) {
        EXPECT_EQ(scene.fit.FirstTimingSide(), FirstTimingSideOf(scene.truth.orientation));
        EXPECT_TRUE(scene.fit.IsTimingSide(scene.fit.FirstTimingSide() + 1));
        EXPECT_EQ(scene.fit.contrast, scene.truth.contrast);
        EXPECT_TRUE(CheckTimingSidesByPointGauge(scene.image, scene.candidate, scene.fit));
        EXPECT_EQ(
            MeasureTimingSides(scene.image, scene.candidate, scene.fit, ELogicalSize_20x20, scene.truth.contrast).size,
            scene.truth.size);
        EXPECT_EQ(EstimateSizeFromSides(scene.image, scene.candidate, scene.fit, ELogicalSize_20x20,
                                        scene.truth.contrast, scene.context),
                  scene.truth.size);
    });
}

TEST(MatrixCodeSides, TheFreeCornerIsPushedOutToTheEdge)
{
    Scene scene(18, 18, {.scale = 8});
    const Point m = scene.candidate.corners[0];
    Quad corners = scene.candidate.corners;
    AlignFreeCorners(PixelView(scene.image), corners, scene.fit);
    EXPECT_EQ(corners[0], m);
    corners[0] = m - Point{4, 0};
    AlignFreeCorners(PixelView(scene.image), corners, scene.fit);
    EXPECT_LT(Distance(corners[0], m), 1.5);
}

TEST(MatrixCodeHypotheses, BothCorrelationsFindTheSymbol)
{
    ForEachScene([](Scene& scene) {
        for (const bool learnt : {false, true})
        {
            if (learnt)
            {
                // Only one clock track then has the sign that counts, and it cannot tell 12 x 26 from 26 x 26.
                scene.params.RemoveContrast(Opposite(scene.truth.contrast));
                scene.params.RemoveLogicalSize(ELogicalSize_26x26);
            }
            const ReadContext context(scene.image, scene.settings, scene.params, Purpose::Reading);
            const auto hypotheses =
                BuildSizeHypotheses(scene.pyramid, Preparation::Copy, scene.candidate.corners, context);
            ASSERT_FALSE(hypotheses.empty());
            if (scene.truth.size == ELogicalSize_12x26)
            {
                EXPECT_EQ(hypotheses.at(1).size, ELogicalSize_12x12);
            }
            for (const SizeHypothesis& hypothesis : {hypotheses.front(), hypotheses.back()})
            {
                EXPECT_EQ(hypothesis.size, scene.truth.size);
                EXPECT_EQ(hypothesis.orientation, scene.truth.orientation);
                EXPECT_EQ(hypothesis.contrast, scene.truth.contrast);
            }
            EXPECT_NEAR(hypotheses.back().readingThreshold, scene.truth.readingThreshold, 3);
            EXPECT_GT(hypotheses.back().score, 0.98);
        }
    });
}

TEST(MatrixCodeHypotheses, AFlatBorderSuggestsNothing)
{
    const Scene flat(18, 18, {.ink = 200, .background = 200});
    EXPECT_EQ(SideCorrelationHypothesis(flat.pyramid, flat.candidate.corners, flat.context).size, ELogicalSize_Unknown);
    EXPECT_FALSE(CheckTimingSidesByPointGauge(flat.image, flat.candidate, flat.fit));
}

TEST(MatrixCodeGridSearch, ReadsOnRegularAndMeasuredLattices)
{
    ForEachScene([](Scene& scene) {
        const TimingMeasurement measured =
            MeasureTimingSides(scene.image, scene.candidate, scene.fit, scene.truth.size, scene.truth.contrast);
        for (const Attempt& symbol :
             {scene.Grids().SearchRegular(scene.truth), scene.Grids().SearchMeasured(scene.truth, measured.positions)})
        {
            ASSERT_EQ(TextOf(symbol), kText);
            for (int k = 0; k < kNumSides; ++k)
            {
                const ImagePoint centre = scene.rendered.placement.Corners(0.5)[k];
                EXPECT_LT(Distance(symbol->corners[k], {float(centre.x), float(centre.y)}), 1) << k;
            }
        }
    });
}

TEST(MatrixCodeGridSearch, ReportsTheNeighbouringSizeThatItDecoded)
{
    Scene scene(18, 18, {});
    SizeHypothesis miscounted = scene.truth;
    miscounted.size = ELogicalSize_16x16;
    EXPECT_FALSE(scene.Grids().SearchRegular(miscounted));
    EXPECT_EQ(scene.Grids().SearchNeighbouringSizes(miscounted).value().size, ELogicalSize_18x18);

    EXPECT_THAT(NeighbouringSizes(9), ElementsAre(ELogicalSize_10x10, ELogicalSize_11x11));
    EXPECT_THAT(NeighbouringSizes(27), ElementsAre(ELogicalSize_26x26, ELogicalSize_29x29));
    EXPECT_THAT(NeighbouringSizes(52), ElementsAre(ELogicalSize_49x49));
    EXPECT_THAT(NeighbouringSizes(64), ElementsAre());
}

TEST(MatrixCodeGridSearch, SearchesTheSamePixelsOnlyOnce)
{
    Scene scene(18, 18, {});
    ModulePattern ruined = EncodeDataMatrix(kText, 18, 18);
    for (int module = 0; module < 60; ++module)
        ruined.Flip(2 + module % 12, 2 + module / 12);
    const EImageBW8 undecodable = RenderSymbol(ruined, {}).image;
    const GridSearch onRuined(PixelView(undecodable), scene.candidate.corners, scene.fit, scene.decoder,
                              {1, scene.failures, scene.triedGrids}, scene.context);
    EXPECT_FALSE(onRuined.SearchRegular(scene.truth));

    // Any search now ends the read: the one that failed is not made again, but the same outline on other pixels is.
    scene.settings.timeOut_ = 0;
    EXPECT_FALSE(onRuined.SearchRegular(scene.truth));
    EXPECT_ERROR(onRuined.SearchRegular({.size = ELogicalSize_20x20, .contrast = scene.truth.contrast}),
                 EError_TimeoutReached);
    EXPECT_ERROR(scene.Grids().SearchRegular(scene.truth), EError_TimeoutReached);
    scene.settings.timeOut_ = MatrixCodeSettings().timeOut_;
    EXPECT_EQ(TextOf(scene.Grids().SearchRegular(scene.truth)), kText);

    // A store without room for a key makes the failed search again.
    FailedGridSearches full(0);
    const GridSearch forgetting(PixelView(undecodable), scene.candidate.corners, scene.fit, scene.decoder,
                                {1, full, scene.triedGrids}, scene.context);
    EXPECT_FALSE(forgetting.SearchRegular(scene.truth));
    scene.settings.timeOut_ = 0;
    EXPECT_ERROR(forgetting.SearchRegular(scene.truth), EError_TimeoutReached);
}

// A binarised image is kept a bit a pixel: its last pixel, and a grey level in place of white, still tell it apart.
TEST(MatrixCodeImages, AreNumberedByTheirPixels)
{
    const EImageBW8 grey = RandomImage(43, 30);
    const EImageBW8 binary = MakeImage(43, 30, [&](int x, int y) { return grey.GetPixel(x, y).Value < 128 ? 0 : 255; });
    for (const EImageBW8* image : {&grey, &binary})
    {
        EImageBW8 copy = *image, changed = *image, greyed = *image, wider(44, 30);
        changed.SetPixel(static_cast<uint8_t>(~changed.PixelAt(42, 29)[0]), 42, 29);
        greyed.SetPixel(static_cast<uint8_t>(binary.PixelAt(0, 0)[0] == 255 ? 254 : 1), 0, 0);
        EROIBW8 part(&wider, 1, 0, 43, 30);
        ZarnImage::Oper(EArithmeticLogicOperation_Copy, image, &part);

        DistinctImages images(std::size_t{1} << 20);
        const int first = images.NumberOf(*image);
        EXPECT_EQ(images.NumberOf(copy), first);
        EXPECT_EQ(images.NumberOf(part), first);
        EXPECT_NE(images.NumberOf(changed), first);
        EXPECT_NE(images.NumberOf(greyed), first);
        EXPECT_NE(images.NumberOf(wider), first);
        EXPECT_EQ(images.NumberOf(changed), images.NumberOf(changed));
    }

    // Past its bytes, each image is new.
    DistinctImages few(KeptImage(binary).Bytes());
    EXPECT_EQ(few.NumberOf(binary), few.NumberOf(binary));
    EXPECT_NE(few.NumberOf(grey), few.NumberOf(grey));
}

TEST(MatrixCodeImages, AKeptImageGivesItsPixelsBack)
{
    const EImageBW8 grey = RandomImage(21, 5);
    const EImageBW8 binary = MakeImage(21, 5, [](int x, int y) { return (x * 7 + y) % 3 == 0 ? 255 : 0; });
    for (const EImageBW8* image : {&grey, &binary})
    {
        EImageBW8 restored(21, 5);
        KeptImage(*image).CopyTo(restored);
        EXPECT_TRUE(SamePixels(restored, *image));
    }
    EXPECT_EQ(KeptImage(binary).Bytes(), 3u * 5u);
    EXPECT_EQ(KeptImage(grey).Bytes(), 21u * 5u);
    EXPECT_FALSE(KeptImage::Within(grey, 21 * 5 - 1));
    EXPECT_TRUE(KeptImage::Within(binary, 3 * 5));
}

TEST(MatrixCodeAutoDetect, ReadsWithoutAnOrientationAndReportsTheRealContrast)
{
    ForEachScene([](Scene& scene) {
        scene.params.RemoveContrast(Opposite(scene.truth.contrast));
        const ReadContext context(scene.image, scene.settings, scene.params, Purpose::Reading);
        AutoDetectImages madeImages(std::size_t{1} << 20);
        const Attempt symbol = AutoDetector(scene.image, 0, Preparation::Copy, scene.decoder, madeImages, context)
                                   .AutoDetectCandidate(scene.candidate.corners,
                                                        {.size = scene.truth.size, .contrast = scene.truth.contrast});
        ASSERT_EQ(TextOf(symbol), kText);
        EXPECT_EQ(symbol->contrast, scene.truth.contrast);
    });
}

TEST(MatrixCodeAutoDetect, ErasesSpecksOfUpTo20PixelsAtAnyHeight)
{
    // Strokes of 20 and of 21 pixels, each pair one row lower than the last.
    const auto strokes = [](bool withSpecks) {
        return MakeImage(4 * 300, 320, [=](int x, int y) {
            const int length = x % 4 == 0 ? 21 : x % 4 == 2 && withSpecks ? 20 : 0;
            return y >= x / 4 && y < x / 4 + length ? 255 : 0;
        });
    };
    EImageBW8 image = strokes(true);
    EraseSpecks(image, {image, {}, {}, Purpose::Reading});
    EXPECT_TRUE(SamePixels(image, strokes(false)));
}

TEST(MatrixCodeAutoDetect, ErasesTheBlobsThatTheBlobAnalysisFindsSmall)
{
    // Random pixels of several densities, in strips of the eraser's height and across them, at the borders too.
    std::mt19937 random(3);
    for (const int lightPercent : {8, 30, 50, 60, 88})
        for (const auto& [width, height] : {std::pair{67, 45}, {130, 600}, {1, 40}, {40, 1}})
        {
            std::bernoulli_distribution isLight(lightPercent / 100.0);
            EImageBW8 image = MakeImage(width, height, [&](int, int) { return isLight(random) ? 255 : 0; });
            EImageBW8 expected = MakeImage(width, height, [&](int x, int y) { return image.GetPixel(x, y).Value; });
            ECodedImage coded;
            coded.SetThreshold(kBinaryThreshold);
            coded.BuildObjects(&expected);
            for (const ECodedImageObject* blob = coded.FirstObject(); blob; blob = coded.NextObject(blob))
            {
                int area = 0;
                for (const ECodedImageRun& run : *blob)
                    area += run.Length;
                if (area <= 20)
                    for (const ECodedImageRun& run : *blob)
                        for (int x = run.X; x < run.X + run.Length; ++x)
                            expected.SetPixel(0, x, run.Y);
            }
            EraseSpecks(image, {image, {}, {}, Purpose::Reading});
            EXPECT_TRUE(SamePixels(image, expected)) << lightPercent << "% of " << width << " x " << height;
        }
}

class MatrixCodeStableDecoder : public testing::Test
{
protected:
    static constexpr float kInk = 20, kPaper = 220;

    Attempt Decode(StableDecoder& decoder) const
    {
        return decoder.Decode({},
                              [&](EFlipping flipping) { return flipping == EFlipping_No ? levels : ModuleLevels(); });
    }

    /// Gives a module on the diagonal a grey that lies this far on the wrong side of the threshold.
    void Spoil(int place, float by)
    {
        float& level = levels[place * 12 + place];
        level = static_cast<float>(scene.truth.readingThreshold) + (level == kInk ? by : -by);
    }

    Scene scene{12, 12, {.ink = int(kInk), .background = int(kPaper)}};
    ModuleLevels levels = SampleGridFromCorners(PixelView(scene.image), 0,
                                                InsetByHalfModule(scene.candidate.corners.StartingAt(-1), {12, 12}),
                                                SizeOf(scene.truth.size));
};

TEST_F(MatrixCodeStableDecoder, DoesNotCountErrorsThatAnotherThresholdAvoids)
{
    Spoil(2, 5);
    Spoil(5, 30);
    Spoil(8, 100);
    StableDecoder decoder(scene.decoder, scene.truth, scene.context);
    const Attempt symbol = Decode(decoder);
    ASSERT_EQ(TextOf(symbol), kText);
    EXPECT_EQ(symbol->errorsCorrected, 1);
    EXPECT_TRUE(IsCorrected(symbol->grid.At(8, 8)));
    EXPECT_EQ(symbol->readingThreshold, scene.truth.readingThreshold);
}

TEST_F(MatrixCodeStableDecoder, ASearchBelievesASmallSymbolAtTheThirdDifferentGrid)
{
    StableDecoder decoder(scene.decoder, scene.truth, scene.triedGrids, scene.context);
    for (int repeat = 0; repeat < 3; ++repeat)
        EXPECT_FALSE(Decode(decoder));
    Spoil(2, 100);
    EXPECT_FALSE(Decode(decoder));
    Spoil(5, 100);
    EXPECT_EQ(TextOf(Decode(decoder)), kText);
}

TEST(MatrixCodeLocation, ChoosesThePyramidByTheShorterSide)
{
    const std::array<int, 5> cases[] = {
        {1000, 800, 6, 6, 2}, {250, 900, 6, 5, 0}, {599, 700, 3, 3, 1}, {30, 30, 6, 1, 0}};
    for (const auto [width, height, mostLevels, count, firstSearched] : cases)
    {
        const PyramidLevels levels = ChoosePyramidLevels(width, height, {.maxNumPyramidLevels_ = mostLevels});
        EXPECT_EQ(std::pair(levels.count, levels.firstSearched), std::pair(count, firstSearched)) << width;
    }
}

TEST(MatrixCodeLocation, CompletesABareFinderToItsSquareAtAnyAngle)
{
    ModulePattern finder(16, 16);
    for (int module = 0; module < 16; ++module)
        finder.Set(0, module, true), finder.Set(module, 15, true);

    for (int angle = 0; angle < 360; angle += 17)
    {
        const auto [image, placement] = RenderSymbol(finder, {.angle = double(angle), .ink = 255, .background = 0});
        ECodedImage coded;
        coded.BuildObjects(&image);
        const ECodedImageObject& blob = *coded.FirstObject();
        const Quad corners = CandidateFromBlob(coded, blob, BlobExtremePoints(blob), false).corners;
        EXPECT_FALSE(IsTooSkewed(corners, 0.955f)) << angle;
        for (const ImagePoint truth : placement.Corners())
            EXPECT_TRUE(std::any_of(corners.corners.begin(), corners.corners.end(), [&](Point corner) {
                return Distance(corner, {float(truth.x), float(truth.y)}) < 10;
            })) << angle;
    }
}

TEST(MatrixCodeGeometry, RasterizesAndClips)
{
    using P = Pixel;
    EXPECT_THAT(RasterizeSegment({{0, 0}, {5, 2}}), ElementsAre(P{0, 0}, P{1, 0}, P{2, 1}, P{3, 1}, P{4, 2}, P{5, 2}));
    const PixelBox box{{1, 1}, {4, 9}};
    EXPECT_THAT(RasterizeSegment({{8, 9}, {-2, -1}}, box), ElementsAre(P{3, 4}, P{2, 3}, P{1, 2}));
    EXPECT_THAT(RasterizeSegment({{-5, 2}, {0, 3}}, box), ElementsAre());
    EXPECT_FLOAT_EQ(DistanceToBorder({50, 20}, 0, 100, 40), 49);
    EXPECT_NEAR(DistanceToBorder({50, 20}, -0.5235988f, 100, 40), 39, 1e-3);
}

TEST(MatrixCodeGeometry, ACandidatesThresholdSeesOnlyItsInside)
{
    for (const double angle : {0, 3, 45, 100})
    {
        // Were the quiet zone counted, it would be one of the two classes.
        Scene scene(12, 26, {.scale = 8, .angle = angle, .ink = 10, .background = 90});
        const Quad outline = scene.candidate.corners;
        const EImageBW8 onWhite = MakeImage(scene.image.GetWidth(), scene.image.GetHeight(), [&](int x, int y) {
            for (int side = 0; side < kNumSides; ++side)
                if ((ToPoint({x, y}) - outline[side]).Dot(outline.InwardNormal(side)) < -2)
                    return EBW8(255);
            return scene.image.GetPixel(x, y);
        });
        const GreySplit grey = CandidateThreshold(PixelView(onWhite), outline);
        EXPECT_NEAR(grey.darkMean, 10, 4) << angle;
        EXPECT_NEAR(grey.lightMean, 90, 4) << angle;
    }
}

TEST(MatrixCodeImages, ThePyramidHalvesInEveryMode)
{
    const EImageBW8 source = MakeImage(5, 3, [](int x, int y) { return 10 * y + x * x; });
    const std::tuple<PyramidReduction, bool, std::vector<int>> cases[] = {
        {PyramidReduction::Average, true, {5, 11}},
        {PyramidReduction::Average, false, {5, 11, 21, 20, 26, 36}},
        {PyramidReduction::Minimum, false, {0, 4, 16, 20, 24, 36}},
        {PyramidReduction::Maximum, true, {11, 19}}};
    for (const auto& [reduction, roundDown, expected] : cases)
    {
        EImageBW8 half;
        ImagePyramid(reduction, roundDown).Reduce(source, half);
        const int width = roundDown ? 2 : 3;
        const auto expectedAt = [&, &pixels = expected](int x, int y) { return pixels[y * width + x]; };
        EXPECT_TRUE(SamePixels(half, MakeImage(width, int(expected.size()) / width, expectedAt)));
    }

    // Wide enough for blocks taken eight at a time, with levels that carry into every bit, and blocks after them.
    const EImageBW8 wide =
        MakeImage(75, 5, [](int x, int y) { return (x * 97 + y * 61) % 7 == 0 ? 255 : (x * 31 + y * 17) % 256; });
    for (const bool roundDown : {true, false})
    {
        EImageBW8 half;
        ImagePyramid(PyramidReduction::Average, roundDown).Reduce(wide, half);
        const auto mean = [&](int x, int y) {
            const auto at = [&](int px, int py) { return int(wide.GetPixel(std::min(px, 74), std::min(py, 4)).Value); };
            return (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) / 4;
        };
        EXPECT_TRUE(SamePixels(half, MakeImage(roundDown ? 37 : 38, roundDown ? 2 : 3, mean)));
    }

    ImagePyramid pyramid;
    pyramid.SetLevels(2, EImageType_C24);
    EXPECT_ERROR(pyramid.SetLevels(3, EImageType_C48), EError_InvalidImageType);
    EXPECT_ERROR(pyramid.Level(2), EError_Parameter1OutOfRange);
    EXPECT_ERROR(pyramid.Build(), EError_InvalidImageType);
}

// Of the inverse, the result must be that of an inverted copy.
TEST(MatrixCodeImages, LocalBinarizeKeepsItsWindowInside)
{
    const EImageBW8 source = RandomImage(23, 12);
    for (const bool ofInverse : {false, true})
        for (const auto& [asked, noise] : {std::pair{0, 0}, {3, 2}, {30, -10}, {2, INT_MIN}, {2, INT_MAX}})
        {
            const int half = std::min(asked, 5), area = (2 * half + 1) * (2 * half + 1);
            const auto level = [&](int x, int y) {
                const int value = source.GetPixel(x, y).Value;
                return ofInverse ? 255 - value : value;
            };
            const EImageBW8 expected = MakeImage(23, 12, [&, margin = noise](int x, int y) {
                int sum = 0;
                for (int dy = -half; dy <= half; ++dy)
                    for (int dx = -half; dx <= half; ++dx)
                        sum += level(std::clamp(x, half, 22 - half) + dx, std::clamp(y, half, 11 - half) + dy);
                return (int64_t{level(x, y)} - margin) * area < sum ? 0 : 255;
            });
            EImageBW8 binary(23, 12);
            LocalBinarize(source, binary, asked, noise, ofInverse);
            EXPECT_TRUE(SamePixels(binary, expected)) << asked << (ofInverse ? " of the inverse" : "");
        }
}

TEST(MatrixCodeImages, AnAutoDetectRegionIsMadeAsTheWholeImageIsWithinIt)
{
    // Grey levels that leave blobs of every size after binarization, specks among them, up to the image's borders,
    // under light that changes across the binarization's window.
    const EImageBW8 grey = MakeImage(400, 300, [](int x, int y) {
        return std::min((x * 7 / 5 + y * 3 / 2) % 9 * 12 + (x ^ y) % 5 + std::abs(x - 200) * std::abs(y - 150) / 150,
                        255);
    });
    MatrixCodeSettings settings;
    MatrixCodeSearchParams params;
    const ReadContext context(grey, settings, params, Purpose::Reading);
    SpeckFinder specks; // one for all, as a read has
    for (const auto contrast : {EMatrixCodeContrastMode_BlackOnWhite, EMatrixCodeContrastMode_WhiteOnBlack})
    {
        EImageBW8 whole;
        whole.SetSize(&grey);
        BinarizeInk(grey, whole, contrast, settings);
        EraseSpecks(whole, context);
        for (const DeviceRect region :
             {DeviceRect{150, 100, 60, 40}, DeviceRect{0, 0, 50, 30}, DeviceRect{370, 280, 30, 20},
              DeviceRect{120, 0, 1, 120}, DeviceRect{0, 0, 8, 8}, DeviceRect{392, 292, 8, 8}})
        {
            EImageBW8 made;
            ASSERT_TRUE(MakeAutoDetectRegion(grey, made, specks, contrast, region, context));
            const EROIBW8 expected(&whole, region.left, region.top, region.width, region.height),
                got(&made, region.left, region.top, region.width, region.height);
            EXPECT_TRUE(SamePixels(got, expected)) << region.left << ", " << region.top << (contrast ? " light" : "");
        }
        EImageBW8 made;
        EXPECT_FALSE(MakeAutoDetectRegion(grey, made, specks, contrast, {50, 50, 300, 200}, context));
    }
}

TEST(MatrixCodeImages, RectifyingUndoesPerspective)
{
    const ModulePattern pattern = EncodeDataMatrix(kText, 14, 14);
    const Scene scene(14, 14, {.scale = 12, .sideRatio = 0.6, .angle = 70});
    EImageBW8 upright;
    RectifyQuadrilateral(upright, scene.image, scene.candidate.corners.StartingAt(-1), 140, 70);
    for (int row = 0; row < 14; ++row)
        for (int column = 0; column < 14; ++column)
            EXPECT_EQ(upright.GetPixel(10 * column + 5, 5 * row + 3).Value < 128, pattern.IsInk(column, row));
}

TEST(MatrixCodeImages, OfABinaryImageTheLevelsOfARectifiedSquareSplitItAsAllItsPixelsDo)
{
    // Light on the left half only, so that a quad can hold both levels, one of them, or reach beyond the image (0).
    const EImageBW8 image =
        MakeImage(120, 80, [](int x, int y) { return x < 60 && (x * 7 + y * 3) % 11 < 8 ? 255 : 0; });
    const auto quad = [](float left, float top, float side) {
        return Quad{
            {Point{left, top}, {left + side, top + 3}, {left + side - 2, top + side}, {left - 1, top + side - 4}}};
    };
    // The last one's first rows lie all in the dark half.
    const Quad fromTheDark{{Point{100, 10}, {100, 50}, {20, 50}, {20, 10}}};
    for (const Quad& outline :
         {quad(10, 10, 40), quad(70, 20, 40), quad(20, 10, 3), quad(-30, -20, 60), quad(90, 60, 50), fromTheDark})
    {
        EBWHistogramVector all, levels;
        RectifiedHistogram(all, image, outline, 40, 40);
        RectifiedLevels(levels, image, outline, 40, 40);
        for (int level = 0; level <= UINT8_MAX; ++level)
            EXPECT_EQ(levels[level], all[level] > 0 ? 1u : 0u) << level;
        EXPECT_EQ(SplitHistogram(levels).threshold, SplitHistogram(all).threshold) << outline[0].x;
    }
}

TEST(ProfileCorrelation, HasFourFormulasAndThreeSignRules)
{
    using Formula = ProfileCorrelation::Formula;
    using SignRule = ProfileCorrelation::SignRule;
    const std::vector<float> rising{1, 2, 3}, falling{6, 4, 2}, flat{5, 5, 5};
    const std::pair<ProfileCorrelation, float> cases[] = {{{Formula::Dice, SignRule::Keep}, 40.f / 70},
                                                          {{Formula::CentredDice, SignRule::Negate}, 0.8f},
                                                          {{Formula::Cosine, SignRule::Keep}, 20.f / 28},
                                                          {{Formula::Pearson, SignRule::Keep}, 0},
                                                          {{}, 1}};
    for (const auto& [correlation, expected] : cases)
        EXPECT_FLOAT_EQ(correlation.Measure(rising, falling), expected);

    bool reliable = true;
    EXPECT_EQ(ProfileCorrelation().Measure(rising, flat, &reliable), 0);
    ProfileCorrelation().Measure(rising, falling, &reliable);
    EXPECT_FALSE(reliable);
    EXPECT_ERROR(ProfileCorrelation().Measure(rising, {}), EError_VectorSizeMismatch);
}

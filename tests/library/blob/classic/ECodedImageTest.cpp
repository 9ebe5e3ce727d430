#include "blob/classic/ECodedImage.h"
#include "blob/classic/MinimumWidthBox.h"
#include "core/Core.h"
#include "library/blob/FloodFill.h"
#include "library/blob/Shapes.h"

#include <gmock/gmock.h>

#include <memory>
#include <numbers>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;
using testing::ElementsAre;

namespace
{

/// The selected objects, moved down by some rows.
std::vector<Component> Components(ECodedImage& coded, int rowOffset = 0)
{
    std::vector<Component> components;
    if (coded.SelectedObjectCount() > 0)
        coded.AnalyseObjects(Feature_Area, Feature_BoundingBoxWidth);
    for (int i = 0; i < coded.SelectedObjectCount(); ++i)
    {
        const auto edge = [&](EObjectFeature center, EObjectFeature size, float side) {
            return static_cast<int>(coded.ObjectFloatFeature(center, coded.ObjectAt(i)) +
                                    side * (coded.ObjectFloatFeature(size, coded.ObjectAt(i)) - 1) / 2);
        };
        components.push_back({edge(Feature_BoundingBoxCenterY, Feature_BoundingBoxHeight, -1) + rowOffset,
                              edge(Feature_BoundingBoxCenterX, Feature_BoundingBoxWidth, -1),
                              edge(Feature_BoundingBoxCenterY, Feature_BoundingBoxHeight, 1) + rowOffset,
                              edge(Feature_BoundingBoxCenterX, Feature_BoundingBoxWidth, 1),
                              coded.ObjectIntFeature(Feature_Area, coded.ObjectAt(i))});
    }
    std::sort(components.begin(), components.end());
    return components;
}

std::vector<int> SelectedNumbers(const ECodedImage& coded)
{
    std::vector<int> numbers;
    for (auto* object = coded.FirstObject(); object && object->Selected; object = coded.NextObject(object))
        numbers.push_back(object->ObjectNumber);
    EXPECT_EQ(std::ssize(numbers), coded.SelectedObjectCount());
    return numbers;
}

} // namespace

TEST(ECodedImage, FindsWhatAFloodFillFindsAlsoInStrips)
{
    constexpr int kWidth = 53, kHeight = 48, kStrip = 16;
    EImageBW8 image(kWidth, kHeight + kStrip);
    EROIBW8 noise(&image, 0, 0, kWidth, kHeight);
    for (const int connexity : {ECodedImage::kFourConnected, ECodedImage::kEightConnected})
    {
        FillRandom(noise, connexity);
        const auto expected =
            FloodFill(kWidth, kHeight, connexity, [&](int x, int y) { return image.GetPixel(x, y).Value > 140; });

        ECodedImage coded;
        coded.SetConnexity(connexity);
        coded.SetThreshold(140);
        coded.BuildObjects(&noise);
        EXPECT_EQ(Components(coded), expected);

        std::vector<Component> inStrips;
        coded.SetContinuousMode(true);
        for (int top = 0; top <= kHeight; top += kStrip)
        {
            const EROIBW8 strip(&image, 0, top, kWidth, kStrip);
            coded.BuildObjects(&strip);
            for (const Component& closed : Components(coded, top))
                inStrips.push_back(closed);
        }
        std::sort(inStrips.begin(), inStrips.end());
        EXPECT_EQ(inStrips, expected);
    }
}

TEST(ECodedImage, ClassifiesByOneOrTwoThresholds)
{
    const EImageBW8 ramp = MakeImage(6, 1, [](int x, int) { return 10 * x; });
    const EImageBW8 falling = MakeImage(6, 1, [](int x, int) { return 40 - 5 * x; }), tooSmall(5, 1);
    ECodedImage coded;
    coded.SetBlackClass(2);
    coded.SetNeutralClass(3);
    const auto classes = [&] {
        coded.BuildObjects(&ramp);
        std::string text;
        for (int x = 0; x < 6; ++x)
            text += std::to_string(coded.ObjectAtPosition(x, 0)->Class);
        return text;
    };

    coded.SetThreshold(10);
    EXPECT_EQ(classes(), "221111");
    coded.SetThresholdImage(&falling);
    EXPECT_EQ(classes(), "222111");
    coded.SetDoubleThreshold(10, 30);
    EXPECT_EQ(classes(), "233311");
    coded.SetDoubleThreshold(0, 999, &falling);
    EXPECT_EQ(classes(), "222333");

    coded.SetDoubleThreshold(31, 30);
    EXPECT_ERROR(classes(), EError_LowThresholdAboveHigh);
    coded.SetThresholdImage(&tooSmall);
    EXPECT_ERROR(classes(), EError_ImageSizeMismatch);
    EXPECT_ERROR(coded.SetWhiteClass(-1), EError_ParametersOutOfRange);
    EXPECT_EQ(coded.ObjectCount(), 2);
}

// The coded ROI is heard when it is destroyed: its grey levels are then refused, where they were read from the freed
// image; the features of the runs alone are still read.
TEST(ECodedImage, RefusesTheGreyLevelsOfACodedRoiThatWasDestroyed)
{
    ECodedImage coded;
    coded.SetThreshold(100);
    {
        const EImageBW8 image = MakeImage(8, 3, [](int x, int y) { return x > 2 && y == 1 ? 200 : 10; });
        coded.BuildObjects(&image);
        coded.AnalyseObjects(Feature_PixelGrayAverage);
        EXPECT_EQ(coded.ObjectFloatFeature(Feature_PixelGrayAverage, coded.ObjectAtPosition(4, 1)), 200);
    }
    EXPECT_EQ(coded.CodedRoi(), nullptr);
    EXPECT_ERROR(coded.AnalyseObjects(Feature_PixelGrayVariance), EError_NoImageMemory);
    const EImageBW8 other(1, 1);
    EXPECT_ERROR(coded.SelectObjectsInRoi(&other, ERectangleFilter_SelectInside), EError_NoImageAncestor);
    coded.AnalyseObjects(Feature_Area);
    EXPECT_EQ(coded.ObjectIntFeature(Feature_Area, coded.ObjectAtPosition(4, 1)), 5);
}

// A threshold image that is destroyed is heard: an encoding is refused until a threshold is set again, where it read
// the freed pixels.
TEST(ECodedImage, RefusesToEncodeByAThresholdImageThatWasDestroyed)
{
    const EImageBW8 ramp = MakeImage(6, 1, [](int x, int) { return 10 * x; });
    ECodedImage coded;
    const auto falling = [] {
        return std::make_unique<EImageBW8>(MakeImage(6, 1, [](int x, int) { return 40 - 5 * x; }));
    };
    for (const bool two : {false, true})
    {
        SCOPED_TRACE(two ? "two thresholds" : "one threshold");
        auto thresholds = falling();
        if (two)
            coded.SetDoubleThreshold(0, 999, thresholds.get());
        else
            coded.SetThresholdImage(thresholds.get());
        coded.BuildObjects(&ramp);
        thresholds.reset();
        EXPECT_ERROR(coded.BuildObjects(&ramp), EError_NoImageMemory);
        coded.SetThreshold(25);
        coded.BuildObjects(&ramp);
        EXPECT_EQ(coded.ObjectAtPosition(5, 0)->Class, 1);
    }
    // A coded image that goes first leaves nothing that the image would tell.
    auto thresholds = falling();
    {
        ECodedImage gone;
        gone.SetDoubleThreshold(0, 999, thresholds.get(), thresholds.get());
    }
    coded.SetThresholdImage(thresholds.get());
    thresholds.reset();
    EXPECT_ERROR(coded.BuildObjects(&ramp), EError_NoImageMemory);
}

TEST(ECodedImage, RightmostObjectSurvivesAMergeAndMaxObjectsStopsTheLinking)
{
    const EImageBW8 image = Drawing({"#.#.#", "#...#", "#####", ".....", ".###."});
    ECodedImage coded;
    coded.BuildObjects(&image);
    const ECodedImageObject* cup = coded.ObjectAtPosition(0, 0);
    EXPECT_EQ(coded.ObjectAtPosition(2, 0)->ObjectNumber, 0);
    EXPECT_EQ(cup->ObjectNumber, 1);
    EXPECT_EQ(cup->RunCount, 5);
    EXPECT_EQ(coded.NextRun(cup->LastRun), coded.FindObject(0)->FirstRun);
    EXPECT_EQ(coded.NextRun(coded.FindObject(2)->LastRun), nullptr);

    coded.SetMaxObjects(3);
    EXPECT_ERROR(coded.BuildObjects(&image), EError_TooManyObjects);
    EXPECT_THAT(SelectedNumbers(coded), ElementsAre(0, 1));
    EXPECT_EQ(coded.NextRun(coded.FindObject(0)->LastRun)->ObjectNumber, -1);
}

TEST(ECodedImage, MeasuresARectangle)
{
    const EImageBW8 image =
        MakeImage(64, 48, [](int x, int y) { return x >= 20 && x < 30 && y >= 30 && y < 35 ? 180 + x : 0; });
    const std::pair<EObjectFeature, float> expected[] = {
        {Feature_EllipseWidth, 11.489f},    {Feature_EllipseHeight, 5.657f},
        {Feature_EllipseAngle, 0},          {Feature_GravityCenterX, 24.5f},
        {Feature_GravityCenterY, 32},       {Feature_BoundingBoxWidth, 10},
        {Feature_BoundingBoxHeight, 5},     {Feature_FeretBox45Width, 9.899f},
        {Feature_FeretBox45CenterX, 24.5f}, {Feature_FeretBox22Width, 9.848f},
        {Feature_FeretBox68Width, 7.142f},  {Feature_FeretBox68CenterY, 32},
        {Feature_FeretBoxWidth, 4},         {Feature_FeretBoxHeight, 9},
        {Feature_MinWidthBoxWidth, 4},      {Feature_MinWidthBoxLength, 9},
        {Feature_MinWidthBoxAngle, -90},    {Feature_PixelGrayAverage, 204.5f},
        {Feature_PixelGrayVariance, 8.25f}, {Feature_WeightedGravityCenterX, 24.54f},
    };
    ECodedImage coded;
    coded.SetThreshold(100);
    coded.SetFeretAngle(90);
    coded.BuildObjects(&image);
    EXPECT_ERROR(coded.IntFeatureValue(Feature_Area, 0), EError_UnknownFeature);
    for (const auto& [feature, value] : expected)
    {
        coded.AnalyseObjects(feature);
        EXPECT_NEAR(coded.FloatFeatureValue(feature, 0), value, 0.01f) << "feature " << feature;
    }

    coded.AnalyseObjects(Feature_Area, Feature_PixelMin);
    EXPECT_EQ(coded.IntFeatureValue(Feature_Area, 0), 50);
    EXPECT_EQ(coded.IntFeatureValue(Feature_PixelMax, 0), 209);
    EXPECT_ERROR(coded.FloatFeatureValue(Feature_Area, 0), EError_InvalidDataType);
    EXPECT_ERROR(coded.IntFeatureValue(Feature_Area, 1), EError_BadObjectNumber);
    coded.BuildObjects(&image);
    EXPECT_ERROR(coded.IntFeatureValue(Feature_Area, 0), EError_FeatureNotCalculated);
    coded.UnselectAllObjects();
    EXPECT_ERROR(coded.AnalyseObjects(Feature_Area), EError_NoObjectSelected);
}

TEST(ECodedImage, EllipseAngleTurnsCounterClockwise)
{
    const EImageBW8 image = TurnedEllipse();
    ECodedImage coded;
    coded.BuildObjects(&image);
    coded.AnalyseObjects(Feature_EllipseWidth, Feature_EllipseAngle, Feature_MinWidthBoxWidth);
    EXPECT_NEAR(coded.FloatFeatureValue(Feature_EllipseWidth, 0), 120, 1);
    EXPECT_NEAR(coded.FloatFeatureValue(Feature_EllipseHeight, 0), 50, 1);
    EXPECT_NEAR(coded.FloatFeatureValue(Feature_EllipseAngle, 0), 150, 0.5);
    EXPECT_NEAR(coded.FloatFeatureValue(Feature_MinWidthBoxWidth, 0), 50, 1);
}

TEST(ECodedImage, HullHasOnlyTrueCorners)
{
    const EImageBW8 image = Drawing({"#.#..#..#", "###..#...", "#.#..#..."});
    ECodedImage coded;
    coded.BuildObjects(&image);
    EPathVector hull;
    coded.ObjectConvexHull(coded.ObjectAtPosition(0, 0), &hull);
    EXPECT_THAT(std::vector(hull.begin(), hull.end()), ElementsAre(EPath{0, 0}, EPath{0, 2}, EPath{2, 2}, EPath{2, 0}));
    coded.ObjectConvexHull(coded.ObjectAtPosition(5, 0), &hull);
    EXPECT_THAT(std::vector(hull.begin(), hull.end()), ElementsAre(EPath{5, 0}, EPath{5, 2}));
    EXPECT_FLOAT_EQ(MinimumWidthBox(&hull).angle, std::numbers::pi_v<float>);
    coded.ObjectConvexHull(coded.ObjectAtPosition(8, 0), &hull);
    EXPECT_THAT(std::vector(hull.begin(), hull.end()), ElementsAre(EPath{8, 0}, EPath{8, 0}));
    EXPECT_EQ(MinimumWidthBox(&hull).centerX, 8);
}

TEST(ECodedImage, FiltersMoveObjectsToTheHeadOrTheTail)
{
    const EImageBW8 image = Drawing({"#..........", "..##.###...", ".........##", ".........##"});
    ECodedImage coded;
    EXPECT_ERROR(coded.SelectObjectsInRoi(&image, ERectangleFilter_UnselectNotInside), EError_NoImageAncestor);
    coded.BuildObjects(&image);
    coded.AnalyseObjects(Feature_Area);

    coded.FilterObjectsByFeature(Feature_Area, 2, 3, EFeatureFilter_UnselectInRange);
    EXPECT_THAT(SelectedNumbers(coded), ElementsAre(0, 3));
    coded.FilterObjectsByFeature(Feature_Area, 2, 0, EFeatureFilter_SelectFromMinimum);
    EXPECT_THAT(SelectedNumbers(coded), ElementsAre(2, 1, 0, 3));
    coded.SelectObjectsInRoi(&image, ERectangleFilter_UnselectNotInside);
    EXPECT_THAT(SelectedNumbers(coded), ElementsAre(2, 1));

    // The left border column is touched, the right one is not.
    coded.SelectObjectsInRectangle(3, 0, 3, 3, ERectangleFilter_UnselectTouching);
    EXPECT_THAT(SelectedNumbers(coded), ElementsAre(2));
    EXPECT_ERROR(coded.SelectObjectByNumber(4), EError_ListError);
}

TEST(ECodedImage, DrawingCoversTheZoomedPixels)
{
    EImageBW8 image = RandomImage(12, 9), canvas(24, 18);
    const EROIBW8 roi(&image, 2, 1, 10, 8);
    ECodedImage coded;
    coded.SetThreshold(128);
    coded.BuildObjects(&roi);

    auto context = Zarn::CreateImageDC(&canvas);
    context->SetPen({kWhiteColor});
    EGDIDrawAdapter adapter(*context);
    coded.DrawObjects(&adapter, EDrawnObjects_Selected, 2);
    Zarn::ReleaseImageDC(&canvas, std::move(context));
    EXPECT_TRUE(SamePixels(canvas, MakeImage(24, 18, [&](int x, int y) {
                               return x >= 4 && y >= 2 && image.GetPixel(x / 2, y / 2).Value > 128 ? 255 : 0;
                           })));
}

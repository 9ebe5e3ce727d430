#include "ImageCanvas.h"
#include "Widgets/catalogue/ToolSet.h"
#include "Widgets/handlers/DetectorHandlers.h"
#include "Widgets/handlers/MorphologyHandlers.h"
#include "Widgets/handlers/StatisticsHandlers.h"
#include "Widgets/handlers/ThresholdHandlers.h"
#include "Widgets/handlers/ToolCreation.h"
#include "documents/lists/ImageListManager.h"
#include "documents/lists/VectorListManager.h"
#include "framework/Script.h"
#include "support/Images.h"
#include "support/TemporaryFolder.h"
#include "support/replay/Replay.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using namespace Ambrix;
using testing::HasSubstr;
using testing::Not;

class Handlers : public testing::Test
{
protected:
    ~Handlers() override
    {
        VectorListManager::Release();
        ImageListManager::Release();
        ToolSet::Release();
    }

    /// A grey image of the list, filled by pixelAt(x, y).
    template <class Function>
    EROIBW8& GreyImage(const std::string& name, int width, int height, Function pixelAt)
    {
        ImageListManager::CreateImage({name, ImageType::BW8, width, height});
        auto& image = *dynamic_cast<EROIBW8*>(ImageListManager::FindImage(name));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.SetPixel(EBW8(static_cast<uint8_t>(pixelAt(x, y))), x, y);
        return image;
    }

    /// Notes the codes that a handler broadcasts.
    struct Listener : IObserver
    {
        void OnNotify(Broadcaster*, EventCode code, const std::string&) override { codes.push_back(code); }
        std::vector<EventCode> codes;
    };
};

TEST_F(Handlers, GreyStatisticsOfARampAndItsHistogram)
{
    GreyImage("Ramp", 256, 256, [](int x, int) { return x; });
    GrayScaleStatsHandler statistics("stats");
    statistics.SetProperty("SourceImage", "Ramp");
    for (const char* key : {"PixelMin.Switch", "PixelMax.Switch", "Average.Switch", "Variance.Switch", "StdDev.Switch"})
        statistics.SetProperty(key, true);
    statistics.SetProperty("PixelCount", true);
    const Script cpp;
    statistics.ExecuteOperation("Execute");

    EXPECT_EQ(statistics.GetProperty("PixelMin").integer, 0);
    EXPECT_EQ(statistics.GetProperty("PixelMax").integer, 255);
    EXPECT_FLOAT_EQ(statistics.GetProperty("Average").number, 127.5f);
    EXPECT_NEAR(statistics.GetProperty("Variance").number, 5461.25f, 0.1f);
    EXPECT_NEAR(statistics.GetProperty("StdDev").number, 73.90f, 0.005f);
    EXPECT_EQ(statistics.GetProperty("PixelsBelow").integer, 0);
    EXPECT_EQ(statistics.GetProperty("PixelsBetween").integer, 32768);
    EXPECT_EQ(statistics.GetProperty("PixelsAbove").integer, 32768);
    // The three extremes and the average come from one pass, recorded once.
    EXPECT_THAT(cpp.GetText(), HasSubstr("ZarnImage::PixelStat(&Ramp, pixelMin, pixelMax, average);"));
    EXPECT_THAT(cpp.GetText(), Not(HasSubstr("ZarnImage::PixelMin(")));
    EXPECT_THAT(cpp.GetText(), HasSubstr("ZarnImage::PixelCount(&Ramp, 0, 127, pixelsBelow, pixelsBetween"));

    VectorListManager::CreateVector({"Histogram1", VectorType::Histogram});
    HistogramHandler histogram("histogram");
    EXPECT_FALSE(histogram.IsPropertyEnabled("DestinationVector"));
    histogram.SetProperty("SourceImage", "Ramp");
    histogram.SetProperty("DestinationVector", "Histogram1");
    histogram.ExecuteOperation("Execute");
    const auto& bins = dynamic_cast<EBWHistogramVector&>(*VectorListManager::FindVector("Histogram1")->GetVector());
    ASSERT_EQ(bins.GetNumElements(), 256);
    for (int level = 0; level < 256; ++level)
        ASSERT_EQ(bins[level], 256u) << level;
    EXPECT_THAT(cpp.GetText(), HasSubstr("ZarnImage::Histogram(&Ramp, &Histogram1);"));
}

TEST_F(Handlers, StatisticsRefuseAnotherPixelTypeWithoutRecordingAndRespectTheirSwitches)
{
    ImageListManager::CreateImage({"Colour", ImageType::C24, 8, 8});
    GreyImage("Grey", 8, 8, [](int, int) { return 9; });
    GrayScaleStatsHandler grey("stats");
    grey.SetProperty("SourceImage", "Colour");
    grey.SetProperty("PixelMin.Switch", true);
    const Script cpp;
    EXPECT_THROW(grey.ExecuteOperation("Execute"), VeraZizoviException);
    EXPECT_THAT(cpp.GetText(), Not(HasSubstr("PixelMin(")));

    EXPECT_FALSE(grey.IsPropertyEnabled("PixelCountMinThreshold"));
    EXPECT_TRUE(grey.IsPropertyEnabled("PixelsBelow"));
    grey.SetProperty("SourceImage", "Grey");
    grey.SetProperty("PixelMin.Switch", false);
    grey.SetProperty("Variance.Switch", true);
    grey.ExecuteOperation("Execute");
    EXPECT_FLOAT_EQ(grey.GetProperty("Average").number, 0); // the variance's average is not shown
    EXPECT_THROW(grey.ExecuteOperation("Run"), VeraZizoviException);

    ColorStatsHandler colour("colourStats");
    colour.SetProperty("SourceImage", "Colour");
    EXPECT_FALSE(colour.IsPropertyEnabled("Covariance"));
    colour.SetProperty("PixelVarianceSwitch", true);
    colour.ExecuteOperation("Execute");
    EXPECT_THAT(cpp.GetText(),
                HasSubstr("ZarnImage::PixelVariance(&Colour, variance0, variance1, variance2, covariance01, "
                          "covariance12, covariance20, average0, average1, average2);"));
}

TEST_F(Handlers, CannyRecordsItsNewModeWithItsDefaultsAndAppliesLikeTheLibrary)
{
    EROIBW8& source = GreyImage(
        "Image1", 40, 30, [](int x, int y) { return (x - 20) * (x - 20) + (y - 15) * (y - 15) < 100 ? 200 : 20; });
    ImageListManager::CreateImage({"Image2", ImageType::BW8, 10, 10});
    auto handler = CreateToolHandler("cannyEdgeDetector1", "ZarnImage::CannyEdgeDetector");
    Listener listener;
    handler->AddObserver(&listener);
    EXPECT_FALSE(handler->IsPropertyEnabled("ThresholdingMode"));
    handler->SetProperty("SourceImage", "Image1");
    handler->SetProperty("DestinationImage", "Image2");

    const Script cpp;
    handler->SetProperty("ThresholdingMode", 1);
    EXPECT_THAT(cpp.GetText(), HasSubstr(R"(
    cannyEdgeDetector1.SetHighThreshold(128.00f);
    cannyEdgeDetector1.SetLowThreshold(0.00f);
    cannyEdgeDetector1.SetThresholdingMode(ECannyThresholdingMode_Absolute);
)"));
    EXPECT_FLOAT_EQ(handler->GetProperty("HighThreshold").number, 128);
    try
    {
        handler->SetProperty("LowThreshold_Abs", -1.f);
        ADD_FAILURE();
    }
    catch (const VeraZizoviException& failure)
    {
        EXPECT_THAT(failure.what(), HasSubstr("Unable to set LowThreshold_Abs value!\n\nDetails:\n"));
    }
    handler->SetProperty("LowThreshold_Abs", 50.f);
    handler->SetProperty("HighThreshold_Abs", 100.f);
    EXPECT_THAT(cpp.GetText(), HasSubstr("cannyEdgeDetector1.SetHighThreshold(100.00f);"));

    listener.codes.clear();
    handler->ExecuteOperation("Apply");
    EXPECT_EQ(listener.codes.back(), EventCode::ImageReplaced); // the destination took the source's size
    ECannyEdgeDetector direct;
    direct.SetThresholdingMode(ECannyThresholdingMode_Absolute);
    direct.SetLowThreshold(50);
    direct.SetHighThreshold(100);
    EImageBW8 expected(40, 30);
    direct.Apply(source, expected);
    EXPECT_TRUE(Testing::SamePixels(*ImageListManager::FindImage("Image2"), expected));
    EXPECT_THAT(cpp.GetText(), HasSubstr("Image2.SetSize(&Image1);\n    cannyEdgeDetector1.Apply(Image1, Image2);"));

    handler->SetProperty("Smoothing", false);
    EXPECT_FALSE(handler->IsPropertyEnabled("SmoothingScale"));
    handler->SetProperty("DestinationImage", "Missing");
    EXPECT_THROW(handler->ExecuteOperation("Apply"), VeraZizoviException);
    handler->RemoveObserver(&listener);
}

TEST_F(Handlers, HarrisFindsTheFourCornersOfASquareAndListsThem)
{
    GreyImage("Square", 80, 80, [](int x, int y) { return x >= 20 && x < 60 && y >= 20 && y < 60 ? 255 : 0; });
    EHarrisCornerDetectorHandler harris("harris1");
    EXPECT_EQ(harris.GetTitle(), "harris1");
    EXPECT_FLOAT_EQ(harris.GetProperty("DerivationScale").number, 0.7f);
    harris.SetProperty("SourceImage", "Square");
    const Script cpp;
    harris.ExecuteOperation("Apply");

    ASSERT_EQ(harris.GetRowCount(), 4);
    EXPECT_EQ(harris.GetTitle(), "4 points - harris1");
    const ValueRows rows = harris.GetRows(0, 3);
    for (const auto& corner : {std::pair{19.5f, 19.5f}, {59.5f, 19.5f}, {19.5f, 59.5f}, {59.5f, 59.5f}})
    {
        const bool found = std::ranges::any_of(rows, [&](const StringList& row) {
            return std::hypot(std::stof(row[1]) - corner.first, std::stof(row[2]) - corner.second) <= 2.5f;
        });
        EXPECT_TRUE(found) << corner.first << ", " << corner.second;
    }
    EXPECT_THAT(cpp.GetText(), HasSubstr("harris1.Apply(Square, harris1InterestPoints);"));

    harris.SetProperty("IntegrationScale", 2.f);
    EXPECT_FLOAT_EQ(harris.GetProperty("DerivationScale").number, 1.4f);
    EXPECT_THAT(cpp.GetText(), HasSubstr("harris1.SetIntegrationScale(2.00f);"));
    EXPECT_THAT(cpp.GetText(), Not(HasSubstr("SetDerivationScale")));

    harris.SetVisibleColumns({"GradientOrientation"});
    EXPECT_EQ(harris.GetColumnNames(), (StringList{"Index", "X", "Y", "GradientOrientation"}));
    harris.SetProperty("ThresholdingMode", 1);
    EXPECT_FLOAT_EQ(harris.GetProperty("Threshold").number, 16);
    EXPECT_THROW(harris.SetProperty("IntegrationScale", 0.f), VeraZizoviException);
}

TEST_F(Handlers, HarrisDrawsItsPointsOrOnlyTheSelectedOnesWhileTheirOptionIsChecked)
{
    GreyImage("Square", 80, 80, [](int x, int y) { return x >= 20 && x < 60 && y >= 20 && y < 60 ? 255 : 0; });
    EHarrisCornerDetectorHandler harris("harris1");
    harris.SetProperty("SourceImage", "Square");
    harris.ExecuteOperation("Apply");
    ASSERT_EQ(harris.GetRowCount(), 4);
    const ValueRows rows = harris.GetRows(0, 3);

    // Which of the four points have a mark drawn on them.
    const auto marked = [&] {
        Testing::ImageCanvas canvas(80, 80);
        harris.Draw(&canvas, 1);
        const EImageC24 drawing = canvas.Finish();
        std::vector<int> points;
        for (int point = 0; point < 4; ++point)
        {
            const int x = static_cast<int>(std::lround(std::stof(rows[point][1])));
            const int y = static_cast<int>(std::lround(std::stof(rows[point][2])));
            bool near = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    near |= drawing.GetPixel(x + dx, y + dy) != EC24(0, 0, 0);
            if (near)
                points.push_back(point);
        }
        return points;
    };
    EXPECT_EQ(marked(), (std::vector<int>{0, 1, 2, 3}));
    harris.SetSelection({1, 3});
    EXPECT_EQ(marked(), (std::vector<int>{1, 3}));
    harris.SetCheckedDrawingOptions({});
    EXPECT_TRUE(marked().empty());
    harris.SetCheckedDrawingOptions({"HarrisInterestPoints"});
    harris.ClearSelection();
    EXPECT_EQ(marked(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Handlers, HitAndMissWithTheInitialKernelMarksIsolatedPixelsAlsoInPlace)
{
    const auto scene = [](int x, int y) {
        const bool isolated = (x == 2 && y == 2) || (x == 8 && y == 3) || (x == 4 && y == 8);
        const bool block = x >= 10 && x <= 11 && y >= 10 && y <= 11;
        return isolated || block ? 255 : 0;
    };
    GreyImage("Dots", 16, 16, scene);
    ImageListManager::CreateImage({"Marks", ImageType::BW8, 16, 16});
    HitAndMissHandler handler("hitAndMiss");
    handler.SetProperty("SourceImage", "Dots");
    handler.SetProperty("DestinationImage", "Marks");
    const Script cpp;
    // As the kernel control sends its first kernel: the sizes, then every cell, with a foreground centre.
    handler.SetProperty("HalfWidth", 1);
    handler.SetProperty("HalfHeight", 1);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
        {
            handler.SetProperty("XCursor", x);
            handler.SetProperty("YCursor", y);
            handler.SetProperty("HitAndMissValue", x == 0 && y == 0 ? 2 : 0);
        }

    const auto marked = [](const EBaseROI& image) {
        std::vector<std::pair<int, int>> pixels;
        const auto& grey = dynamic_cast<const EROIBW8&>(image);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (grey.GetPixel(x, y).Value != 0)
                    pixels.emplace_back(x, y);
        return pixels;
    };
    const std::vector<std::pair<int, int>> isolated = {{2, 2}, {8, 3}, {4, 8}};
    handler.ExecuteOperation("Execute");
    EXPECT_EQ(marked(*ImageListManager::FindImage("Marks")), isolated);
    handler.SetProperty("DestinationImage", "Source::0");
    handler.ExecuteOperation("Execute");
    EXPECT_EQ(marked(*ImageListManager::FindImage("Dots")), isolated);
    EXPECT_THAT(cpp.GetText(), HasSubstr("hitAndMissKernel"));
    EXPECT_THAT(cpp.GetText(), HasSubstr(".SetValue(0, 0, EHitAndMissValue_Foreground);"));
    EXPECT_THAT(cpp.GetText(), HasSubstr("ZarnImage::HitAndMiss(&Dots, &Dots, hitAndMissKernel"));

    handler.SetProperty("XCursor", 3);
    try
    {
        handler.SetProperty("HitAndMissValue", 2);
        ADD_FAILURE();
    }
    catch (const VeraZizoviException& failure)
    {
        EXPECT_THAT(failure.what(), HasSubstr("Unable to set HitAndMissValue value!"));
    }
}

TEST_F(Handlers, MinMaxCreatesItsImagesAfterTheSourceAndSaturates)
{
    GreyImage("Image1", 12, 12, [](int x, int) { return x < 6 ? 5 : 250; });
    MakeMinMaxHandler handler("makeMinMax");
    Listener listener;
    handler.AddObserver(&listener);
    handler.SetProperty("SourceImage", "Image1");
    handler.SetProperty("GeometricMargin", 0);
    const Script cpp;
    handler.ExecuteOperation("Execute");
    EXPECT_EQ(listener.codes.back(), EventCode::ImageReplaced);
    const auto& minimum = dynamic_cast<EROIBW8&>(*ImageListManager::FindImage("Image1Min"));
    const auto& maximum = dynamic_cast<EROIBW8&>(*ImageListManager::FindImage("Image1Max"));
    EXPECT_EQ(minimum.GetPixel(0, 0).Value, 0);
    EXPECT_EQ(minimum.GetPixel(11, 0).Value, 240);
    EXPECT_EQ(maximum.GetPixel(0, 0).Value, 15);
    EXPECT_EQ(maximum.GetPixel(11, 0).Value, 255);
    EXPECT_THAT(cpp.GetText(), HasSubstr("ZarnImage::ErodeDisk(&Image1, &Image1Min, 0);\n    "
                                         "ZarnImage::Oper(EArithmeticLogicOperation_Subtract, &Image1Min, 10, "
                                         "&Image1Min);"));
    handler.ExecuteOperation("Execute");
    EXPECT_EQ(listener.codes.back(), EventCode::ImageChanged);
    handler.SetProperty(kSelectionDialogDisplayed, true);
    EXPECT_FALSE(handler.IsPropertyEnabled("GeometricMargin"));
    EXPECT_TRUE(handler.IsPropertyEnabled("MinDestinationImage"));
    handler.RemoveObserver(&listener);
}

TEST_F(Handlers, ThresholdPreviewsColourTheLevelsAndPickTheClickedPixel)
{
    GreyImage("Grey", 16, 16, [](int x, int y) { return 16 * y + x; });
    ThresholdHandler grey("TempThresholdTool");
    const PropertyKey mode("Mode", "Simple Threshold"), level("AbsoluteThreshold", "Simple Threshold");
    grey.SetProperty({"SourceImage", "Simple Threshold"}, "Grey");
    grey.SetProperty(mode, 0);
    grey.SetProperty(level, 100);
    grey.SetProperty({"AboveOrOnThresholdColor", "Simple Threshold"}, "Reddish");
    grey.SetProperty({"BelowThresholdColor", "Simple Threshold"}, "Bluish");
    const Script cpp;
    grey.ExecuteOperation("Execute");
    EXPECT_TRUE(grey.IsSelected());
    const EC24Vector& colours = grey.GetColourTable();
    EXPECT_EQ(colours[99], EC24(99, 99, 255));    // bluish below
    EXPECT_EQ(colours[100], EC24(255, 100, 100)); // an absolute level is above, as the segmenter has it
    EXPECT_EQ(colours[200], EC24(255, 200, 200)); // reddish above

    grey.SetProperty(mode, 1);
    grey.SetProperty({"RelativeThreshold", "Simple Threshold"}, 1.f);
    grey.ExecuteOperation("Execute");
    EXPECT_EQ(grey.GetProperty(level).integer, 255);

    grey.SelectZone({5, 3, 10, 10}); // a drag picks nothing
    EXPECT_EQ(grey.GetProperty(mode).integer, 1);
    grey.SelectZone({5, 3, 0, 0});
    EXPECT_EQ(grey.GetProperty(mode).integer, 0);
    EXPECT_EQ(grey.GetProperty(level).integer, 53);
    grey.SelectZone({40, 3, 0, 0}); // outside the image: ignored
    EXPECT_EQ(grey.GetProperty(level).integer, 53);
    EXPECT_EQ(cpp.GetText().find("ZarnImage"), std::string::npos);
}

TEST_F(Handlers, ColourRangeFindsTheRedPatchAndNotTheBlueOne)
{
    ImageListManager::CreateImage({"Scene", ImageType::C24, 20, 10});
    auto& scene = dynamic_cast<EROIC24&>(*ImageListManager::FindImage("Scene"));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            scene.SetPixel(x < 10 ? EC24(250, 5, 3) : EC24(3, 5, 250), x, y);
    ColorThresholdHandler colour("TempThresholdTool", true);
    colour.SetProperty("SourceImage", "Scene");
    PropertyValue red, tolerance;
    red.colour = {0, 0, 255}; // blue first
    tolerance.colour = {10, 10, 10};
    colour.SetProperty("Threshold", red);
    colour.SetProperty("Tolerance", tolerance);
    colour.ExecuteOperation("Execute");
    ASSERT_TRUE(colour.GetResult());
    EXPECT_EQ(colour.GetResult()->GetPixel(2, 2), EC24(250, 5, 3));
    EXPECT_EQ(colour.GetResult()->GetPixel(15, 2), EC24(0, 0, 0));

    colour.SelectZone({15, 4, 0, 0});
    EXPECT_EQ(colour.GetProperty("Threshold").colour, (PropertyValue::Colour{250, 5, 3}));
    EXPECT_EQ(colour.GetResult()->GetPixel(15, 2), EC24(3, 5, 250));
}

TEST_F(Handlers, TheRecordedScriptOfTheImageToolsCompilesAndGivesTheSameResults)
{
    const Testing::TemporaryFolder folder;
    Testing::MakeImage(40, 30, [](int x, int y) {
        return x >= 10 && x < 30 && y >= 8 && y < 22 ? 220 : 30;
    }).Save(folder.File("part.png"));
    const Script cpp;
    ImageListManager::CreateImageFromFiles("Part", {folder.File("part.png")});
    ImageListManager::CreateImage({"Edges", ImageType::BW8, 40, 30});
    VectorListManager::CreateVector({"Bins", VectorType::Histogram});

    GrayScaleStatsHandler statistics("stats");
    statistics.SetProperty("SourceImage", "Part");
    for (const char* key : {"PixelMin.Switch", "Average.Switch", "StdDev.Switch", "PixelCount", "GravityCenterSwitch"})
        statistics.SetProperty(key, true);
    statistics.ExecuteOperation("Execute");
    HistogramHandler histogram("histogram");
    histogram.SetProperty("SourceImage", "Part");
    histogram.SetProperty("DestinationVector", "Bins");
    histogram.ExecuteOperation("Execute");
    ECannyEdgeDetectorHandler canny("canny1");
    canny.SetProperty("SourceImage", "Part");
    canny.SetProperty("DestinationImage", "Edges");
    canny.SetProperty("ThresholdingMode", 1);
    canny.ExecuteOperation("Apply");
    EHarrisCornerDetectorHandler harris("harris1");
    harris.SetProperty("SourceImage", "Part");
    harris.SetProperty("SubpixelPrecision", false);
    harris.ExecuteOperation("Apply");
    MakeMinMaxHandler minMax("minMax");
    minMax.SetProperty("SourceImage", "Part");
    minMax.ExecuteOperation("Execute");
    ImageListManager::CreateImage({"Marks", ImageType::BW8, 40, 30});
    HitAndMissHandler hitAndMiss("hitAndMiss");
    hitAndMiss.SetProperty("SourceImage", "Edges");
    hitAndMiss.SetProperty("DestinationImage", "Marks");
    hitAndMiss.SetProperty("HalfWidth", 1);
    hitAndMiss.SetProperty("HalfHeight", 0);
    for (int x = -1; x <= 1; ++x)
    {
        hitAndMiss.SetProperty("XCursor", x);
        hitAndMiss.SetProperty("HitAndMissValue", x == 0 ? 2 : 0);
    }
    hitAndMiss.ExecuteOperation("Execute");

    const Testing::Replay replay(cpp.GetText(), "Keep(Edges); Keep(PartMin); Keep(PartMax); Keep(Marks); "
                                                "Print(pixelMin.Value, average, stdDev, pixelsBetween, gravityCenterX, "
                                                "Bins.GetElement(220), harris1InterestPoints.GetPointCount());");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_TRUE(replay.KeptImageIs(0, *ImageListManager::FindImage("Edges")));
    EXPECT_TRUE(replay.KeptImageIs(1, *ImageListManager::FindImage("PartMin")));
    EXPECT_TRUE(replay.KeptImageIs(2, *ImageListManager::FindImage("PartMax")));
    EXPECT_TRUE(replay.KeptImageIs(3, *ImageListManager::FindImage("Marks")));
    const auto& bins = dynamic_cast<EBWHistogramVector&>(*VectorListManager::FindVector("Bins")->GetVector());
    EXPECT_EQ(
        replay.Numbers(),
        (std::vector<double>{30, statistics.GetProperty("Average").number, statistics.GetProperty("StdDev").number,
                             static_cast<double>(statistics.GetProperty("PixelsBetween").integer),
                             statistics.GetProperty("GravityCenter").point.x, static_cast<double>(bins[220]),
                             static_cast<double>(harris.GetRowCount())}));
}

TEST_F(Handlers, TheRecordedColourStatisticsThroughAMaskCompileAndGiveTheSameFigures)
{
    const Testing::TemporaryFolder folder;
    Testing::MakeImage<EC24>(30, 20, [](int x, int y) {
        return EC24(static_cast<uint8_t>(8 * x), static_cast<uint8_t>(10 * y), static_cast<uint8_t>(x * y % 256));
    }).Save(folder.File("colours.png"));
    Testing::MakeImage(30, 20, [](int x, int y) {
        return x >= 5 && x < 25 && y >= 4 && y < 16 ? 255 : 0;
    }).Save(folder.File("mask.png"));
    const Script cpp;
    ImageListManager::CreateImageFromFiles("Colours", {folder.File("colours.png")});
    ImageListManager::CreateImageFromFiles("Mask", {folder.File("mask.png")});

    ColorStatsHandler statistics("colourStats");
    statistics.SetProperty("SourceImage", "Colours");
    statistics.SetProperty(PropertyKey("SourceImage").MaskKey(), "Mask");
    for (const char* key : {"Average.Switch", "PixelVarianceSwitch", "PixelStdDevSwitch"})
        statistics.SetProperty(key, true);
    statistics.ExecuteOperation("Execute");

    // The figures inside the mask alone, from the pixels themselves.
    double sums[3] = {};
    int count = 0;
    for (int y = 4; y < 16; ++y)
        for (int x = 5; x < 25; ++x, ++count)
        {
            sums[0] += 8 * x;
            sums[1] += 10 * y;
        }
    const auto average = statistics.GetProperty("Average").triple;
    EXPECT_NEAR(average[0], sums[0] / count, 1e-3);
    EXPECT_NEAR(average[1], sums[1] / count, 1e-3);

    const Testing::Replay replay(cpp.GetText(), "Print(average0, average1, average2, variance0, variance2, "
                                                "covariance01, covariance20, stdDev1, corrCoeff12);");
    ASSERT_TRUE(replay.Succeeded());
    const auto variance = statistics.GetProperty("Variance").triple;
    const auto covariance = statistics.GetProperty("Covariance").triple;
    const auto deviation = statistics.GetProperty("StdDev").triple;
    const auto correlation = statistics.GetProperty("CorrCoeff").triple;
    EXPECT_EQ(replay.Numbers(), (std::vector<double>{average[0], average[1], average[2], variance[0], variance[2],
                                                     covariance[0], covariance[2], deviation[1], correlation[1]}));
}

TEST_F(Handlers, ARunWithoutItsImagesSaysWhichIsMissingAndRecordsNothing)
{
    GreyImage("Image1", 8, 8, [](int, int) { return 0; });
    const Script cpp;
    ECannyEdgeDetectorHandler canny("canny1");
    EHarrisCornerDetectorHandler harris("harris1");
    HitAndMissHandler hitAndMiss("hitAndMiss");
    MakeMinMaxHandler minMax("minMax");
    const std::string declarations = cpp.GetText();
    struct Case
    {
        IGenericHandler& tool;
        const char* operation;
    };
    for (const Case& run :
         {Case{canny, "Apply"}, Case{harris, "Apply"}, Case{hitAndMiss, "Execute"}, Case{minMax, "Execute"}})
    {
        run.tool.SetProperty("SourceImage", "");
        try
        {
            run.tool.ExecuteOperation(run.operation);
            ADD_FAILURE() << run.tool.GetName() << " ran without a source";
        }
        catch (const VeraZizoviException& failure)
        {
            EXPECT_STREQ(failure.what(), "No source image selected!") << run.tool.GetName();
        }
    }
    for (IGenericHandler* tool : {static_cast<IGenericHandler*>(&canny), static_cast<IGenericHandler*>(&hitAndMiss)})
    {
        tool->SetProperty("SourceImage", "Image1");
        tool->SetProperty("DestinationImage", "Closed");
        try
        {
            tool->ExecuteOperation(tool == &canny ? "Apply" : "Execute");
            ADD_FAILURE() << tool->GetName() << " ran without a destination";
        }
        catch (const VeraZizoviException& failure)
        {
            EXPECT_STREQ(failure.what(), "No destination image selected!") << tool->GetName();
        }
    }
    EXPECT_EQ(cpp.GetText(), declarations);
}

TEST_F(Handlers, GreyStatisticsAndHistogramThroughAMaskCountOnlyItsPixelsAndNameTheMaskedCalls)
{
    GreyImage("Ramp", 256, 256, [](int x, int) { return x; });
    GreyImage("LeftHalf", 256, 256, [](int x, int) { return x < 128 ? 255 : 0; });
    const Script cpp;
    const Script basic(ScriptLanguage::VisualBasic);
    GrayScaleStatsHandler statistics("stats");
    statistics.SetProperty("SourceImage", "Ramp");
    statistics.SetProperty(PropertyKey("SourceImage").MaskKey(), "LeftHalf");
    for (const char* key : {"PixelMax.Switch", "Average.Switch", "PixelCount"})
        statistics.SetProperty(key, true);
    statistics.ExecuteOperation("Execute");
    EXPECT_EQ(statistics.GetProperty("PixelMax").integer, 127);
    EXPECT_FLOAT_EQ(statistics.GetProperty("Average").number, 63.5f);
    EXPECT_EQ(statistics.GetProperty("PixelsBetween").integer, 128 * 256); // every masked level is at most 127
    EXPECT_EQ(statistics.GetProperty("PixelsAbove").integer, 0);

    VectorListManager::CreateVector({"Histogram1", VectorType::Histogram});
    HistogramHandler histogram("histogram");
    histogram.SetProperty("SourceImage", "Ramp");
    histogram.SetProperty(PropertyKey("SourceImage").MaskKey(), "LeftHalf");
    histogram.SetProperty("DestinationVector", "Histogram1");
    histogram.ExecuteOperation("Execute");
    const auto& bins = dynamic_cast<EBWHistogramVector&>(*VectorListManager::FindVector("Histogram1")->GetVector());
    EXPECT_EQ(bins[127], 256u);
    EXPECT_EQ(bins[128], 0u);

    for (const char* line :
         {"ZarnImage::PixelMax(&Ramp, &LeftHalf, pixelMax);", "ZarnImage::PixelAverage(&Ramp, &LeftHalf, average);",
          "ZarnImage::Histogram(&Ramp, &LeftHalf, &Histogram1);"})
        EXPECT_THAT(cpp.GetText(), HasSubstr(line));
    for (const char* line : {"ZarnImageInstance.PixelMaxMasked Ramp, LeftHalf, pixelMax\n",
                             "ZarnImageInstance.PixelAverageMaskedBW8 Ramp, LeftHalf, average\n",
                             "ZarnImageInstance.PixelCountMasked Ramp, LeftHalf, 0, 127, ",
                             "ZarnImageInstance.HistogramMasked Ramp, LeftHalf, Histogram1\n"})
        EXPECT_THAT(basic.GetText(), HasSubstr(line));
}

} // namespace
} // namespace Veltrane::AbxVeraZizovi

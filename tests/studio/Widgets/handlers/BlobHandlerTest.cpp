#include "Widgets/handlers/BlobHandler.h"
#include "ImageCanvas.h"
#include "Widgets/catalogue/ToolSet.h"
#include "Widgets/handlers/SegmenterHandlers.h"
#include "documents/lists/ImageListManager.h"
#include "framework/Script.h"
#include "support/Images.h"
#include "support/TemporaryFolder.h"
#include "support/replay/Replay.h"

#include <gmock/gmock.h>

#include <set>
#include <tuple>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using namespace Ambrix;
using testing::HasSubstr;

/// Black, with white rectangles of 10 x 10, 20 x 10 and 30 x 30, the last with a hole of 6 x 6.
EImageBW8 Rectangles()
{
    return Testing::MakeImage(80, 60, [](int x, int y) {
        const auto inside = [&](int left, int top, int width, int height) {
            return x >= left && x < left + width && y >= top && y < top + height;
        };
        const bool white = inside(5, 5, 10, 10) || inside(25, 5, 20, 10) || inside(5, 20, 30, 30);
        return white && !inside(17, 32, 6, 6) ? 255 : 0;
    });
}

class BlobTool : public testing::Test
{
protected:
    BlobTool()
    {
        Rectangles().Save(folder.File("rectangles.png"));
        ImageListManager::CreateImageFromFiles("Image1", {folder.File("rectangles.png")});
    }
    ~BlobTool() override
    {
        ImageListManager::Release();
        ToolSet::Release();
    }

    /// The areas of the listed elements, and their average.
    static std::vector<std::string> Areas(ECodedImage2Handler& tool)
    {
        std::vector<std::string> areas;
        for (const StringList& row : tool.GetRows(0, tool.GetRowCount() - 1))
            areas.push_back(row.at(3));
        return areas;
    }

    Testing::TemporaryFolder folder;
    const Script cpp;
};

TEST_F(BlobTool, EncodesListsSelectsAndAddsHoles)
{
    ECodedImage2Handler tool("codedImage1");
    EXPECT_EQ(tool.GetSubHandler("SegmentationMethod")->GetName(),
              "codedImage1Encoder.GetGrayscaleSingleThresholdSegmenter()");
    EXPECT_FALSE(tool.IsPropertyEnabled({"SelectionType", "Selection"}));
    EXPECT_FALSE(tool.IsOperationEnabled({"Flush", "Encoder"}));
    EXPECT_THAT(cpp.GetText(), HasSubstr("codedImage1ObjectSelection.SetFeretAngle(0.00f);"));
    tool.SetProperty({"SourceImage", "Encoder"}, "Image1");
    tool.ExecuteOperation({"Encode", "Encoder"});

    EXPECT_EQ(tool.GetTitle(), "3 objects - codedImage1");
    EXPECT_EQ(tool.GetColumnNames(), (StringList{"LayerIndex", "ObjectIndex", "RunCount"}));
    tool.SetVisibleColumns({"Area"});
    tool.SortBy("Area");
    EXPECT_EQ(Areas(tool), (std::vector<std::string>{"100", "200", "864"}));
    EXPECT_EQ(tool.GetRows(0, 0).at(0).at(0), "White (1)");
    const ValueRows summary = tool.GetDetailRows();
    EXPECT_EQ(tool.GetDetailColumnNames(), (StringList{"Statistical Result", "RunCount", "Area"}));
    ASSERT_EQ(summary.size(), 4u);
    EXPECT_EQ(summary[0].at(2), "388.00");
    EXPECT_EQ(summary[3].at(2), "864");

    tool.SelectZone({30, 8, 0, 0}); // on the rectangle of 20 x 10
    EXPECT_EQ(tool.GetSelection(), std::vector<int>{1});
    EXPECT_EQ(tool.GetProperty({"XPos", "Selection"}).integer, 30);
    tool.SelectZone({70, 55, 0, 0}); // the background
    EXPECT_TRUE(tool.GetSelection().empty());

    tool.SetProperty({"SingleThresholdMode", "Selection"}, 0); // Less
    tool.SetProperty({"Threshold", "Selection"}, 150.7f);
    tool.ExecuteOperation({"Remove", "Selection"});
    EXPECT_EQ(tool.GetTitle(), "2 objects - codedImage1");
    tool.ExecuteOperation({"Add", "Holes"});
    EXPECT_EQ(tool.GetTitle(), "3 elements - codedImage1");
    EXPECT_EQ(tool.GetColumnNames().at(1), "ObjectIndex(:HoleIndex)");

    EXPECT_THAT(cpp.GetText(), HasSubstr(R"(
    codedImage1Encoder.Encode(Image1, codedImage1);
    codedImage1ObjectSelection.Clear();
    codedImage1ObjectSelection.AddObjects(codedImage1);
)"));
    EXPECT_THAT(cpp.GetText(),
                HasSubstr("codedImage1ObjectSelection.RemoveUsingUnsignedIntegerFeature(EFeature_Area, 150, "
                          "ESingleThresholdMode_Less);\n    codedImage1ObjectSelection.AddHoles(codedImage1);"));
}

TEST_F(BlobTool, ChangesOfMethodReplaceTheSegmenterAndAFailedEncodeEmptiesTheTable)
{
    ECodedImage2Handler tool("blob1");
    tool.SetProperty({"SourceImage", "Encoder"}, "Image1");
    tool.ExecuteOperation({"Encode", "Encoder"});
    tool.SetSelection({0, 2});

    tool.SetProperty({"SegmentationMethod", "Encoder"}, 3);
    IGenericHandler* colour = tool.GetSubHandler("SegmentationMethod");
    EXPECT_NE(dynamic_cast<ColorSingleThresholdSegmenterHandler*>(colour), nullptr);
    tool.SetProperty({"SegmentationMethod", "Encoder"}, 3);
    EXPECT_EQ(tool.GetSubHandler("SegmentationMethod"), colour);
    EXPECT_THAT(cpp.GetText(),
                HasSubstr("blob1Encoder.SetSegmentationMethod(ESegmentationMethod_ColorSingleThreshold);"));

    EXPECT_THROW(tool.ExecuteOperation({"Encode", "Encoder"}), VeraZizoviException); // a colour method on grey
    EXPECT_EQ(tool.GetRowCount(), 0);
    EXPECT_TRUE(tool.GetSelection().empty());
    EXPECT_TRUE(tool.GetDetailRows().empty());
    EXPECT_EQ(tool.GetTitle(), "blob1");
    tool.SortBy("Area"); // nothing to sort, and nothing freed to touch
}

TEST_F(BlobTool, TheSegmentersAnswerTheirOwnParameters)
{
    ECodedImage2Handler tool("blob1");
    tool.SetProperty({"SourceImage", "Encoder"}, "Image1");
    IGenericHandler& grey = *tool.GetSubHandler("SegmentationMethod");
    grey.SetProperty("RelativeThreshold", 0.5f);
    EXPECT_EQ(grey.GetProperty("Mode").integer, 1);
    EXPECT_THROW(grey.SetProperty("RelativeThreshold", 1.0001f), VeraZizoviException);
    tool.ExecuteOperation({"Encode", "Encoder"});
    EXPECT_THAT(grey.GetProperty("ThresholdResume").text, testing::MatchesRegex("50 % \\([0-9]+\\)"));
    grey.SetProperty("AbsoluteThreshold", 128);
    EXPECT_EQ(grey.GetProperty("ThresholdResume").text, "128");
    EXPECT_TRUE(grey.IsPropertyEnabled("ThresholdResume"));

    tool.SetProperty({"SegmentationMethod", "Encoder"}, 8);
    IGenericHandler& labels = *tool.GetSubHandler("SegmentationMethod");
    labels.SetProperty("MinLayer", 70000);
    EXPECT_EQ(labels.GetProperty("MinLayer").integer, 4464);

    tool.SetProperty({"SegmentationMethod", "Encoder"}, 2);
    IGenericHandler& range = *tool.GetSubHandler("SegmentationMethod");
    PropertyValue threshold, tolerance;
    threshold.colour = {250, 250, 250};
    tolerance.colour = {10, 10, 10};
    range.SetProperty("Tolerance", tolerance);
    range.SetProperty("Threshold", threshold);
    EXPECT_EQ(range.GetProperty("LowThreshold").colour, (PropertyValue::Colour{240, 240, 240}));
    EXPECT_EQ(range.GetProperty("HighThreshold").colour, (PropertyValue::Colour{255, 255, 255}));
    EXPECT_FALSE(range.IsPropertyEnabled("Threshold")); // a grey source
}

TEST_F(BlobTool, TheReferenceImageIsForgottenOnceItIsClosed)
{
    ImageListManager::CreateImageFromFiles("Reference", {folder.File("rectangles.png")});
    ECodedImage2Handler tool("blob1");
    tool.SetProperty({"SourceImage", "Encoder"}, "Image1");
    tool.SetProperty({"SegmentationMethod", "Encoder"}, 7);
    tool.GetSubHandler("SegmentationMethod")->SetProperty("ReferenceImage", "Reference");
    tool.ExecuteOperation({"Encode", "Encoder"});
    ImageListManager::RemoveImage("Reference");
    // The segmenter has no image to compare with any more: the library refuses instead of reading freed pixels.
    EXPECT_THROW(tool.ExecuteOperation({"Encode", "Encoder"}), VeraZizoviException);
}

TEST_F(BlobTool, PixelFeaturesReadTheAttachedImageWhileItLivesAndThenTheSource)
{
    Testing::MakeImage(80, 60, [](int, int) { return 40; }).Save(folder.File("grey.png"));
    ImageListManager::CreateImageFromFiles("Attached", {folder.File("grey.png")});
    ECodedImage2Handler tool("blob1");
    tool.SetProperty({"SourceImage", "Encoder"}, "Image1");
    tool.SetProperty({"AttachedImage", "Advanced"}, "Attached");
    tool.ExecuteOperation({"Encode", "Encoder"});
    tool.SetVisibleColumns({"PixelGrayAverage"});
    EXPECT_EQ(tool.GetRows(0, 0).at(0).back(), "40.00");
    EXPECT_THAT(cpp.GetText(), HasSubstr("blob1ObjectSelection.SetAttachedImage(&Attached);"));

    ImageListManager::RemoveImage("Attached");
    EXPECT_EQ(tool.GetRows(0, 0).at(0).back(), "255.00");
}

TEST_F(BlobTool, TheScriptRecordedOnAnRoiCountsTheSameObjects)
{
    EROIBW8 roi;
    roi.Attach(ImageListManager::FindImage("Image1"), 0, 0, 50, 18);
    roi.SetTitle("Roi1");
    ScriptGenerator::DeclareInstance("EROIBW8", "Roi1");
    ScriptGenerator::EmitMethodCall("Roi1", "Attach", {Arg::Address("Image1")});
    ScriptGenerator::EmitMethodCall("Roi1", "SetPlacement", {0, 0, 50, 18});

    ECodedImage2Handler tool("codedImage1");
    tool.SetProperty({"SourceImage", "Encoder"}, " - Roi1");
    tool.ExecuteOperation({"Encode", "Encoder"});
    ASSERT_EQ(tool.GetRowCount(), 2); // the two small rectangles

    const Testing::Replay replay(cpp.GetText(), "Print(codedImage1ObjectSelection.GetElementCount());");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Numbers(), std::vector<double>{2});
}

TEST_F(BlobTool, TheScriptOfEachOtherSegmentationMethodCountsTheSameObjects)
{
    // Two red squares and a blue one on grey, for the colour methods.
    Testing::MakeImage<EC24>(60, 20, [](int x, int y) {
        const bool square = y >= 5 && y < 15 && x % 20 >= 5 && x % 20 < 15;
        return !square ? EC24(90, 90, 90) : x < 40 ? EC24(250, 5, 3) : EC24(3, 5, 250);
    }).Save(folder.File("colours.png"));
    ImageListManager::CreateImageFromFiles("Colours", {folder.File("colours.png")});
    Testing::MakeImage(80, 60, [](int, int) { return 100; }).Save(folder.File("low.png"));
    Testing::MakeImage(80, 60, [](int x, int) { return x < 40 ? 255 : 0; }).Save(folder.File("high.png"));
    ImageListManager::CreateImageFromFiles("Low", {folder.File("low.png")});
    ImageListManager::CreateImageFromFiles("High", {folder.File("high.png")});

    const auto encode = [](ECodedImage2Handler& tool, const char* source, int method) -> IGenericHandler& {
        tool.SetProperty({"SourceImage", "Encoder"}, source);
        tool.SetProperty({"SegmentationMethod", "Encoder"}, method);
        return *tool.GetSubHandler("SegmentationMethod");
    };
    PropertyValue red, tolerance, blue;
    red.colour = {3, 5, 250}; // blue first
    tolerance.colour = {10, 10, 10};
    blue.colour = {200, 0, 0};

    ECodedImage2Handler range("range1");
    IGenericHandler& rangeSegmenter = encode(range, "Colours", 2);
    rangeSegmenter.SetProperty("Tolerance", tolerance);
    rangeSegmenter.SetProperty("Threshold", red);
    range.ExecuteOperation({"Encode", "Encoder"});
    EXPECT_EQ(range.GetRowCount(), 2); // the red squares, not the blue one

    ECodedImage2Handler single("single1");
    encode(single, "Colours", 3).SetProperty("Threshold", blue);
    single.ExecuteOperation({"Encode", "Encoder"});
    EXPECT_EQ(single.GetRowCount(), 1); // the blue square alone has every component at least that of the threshold

    ECodedImage2Handler twoLevels("double1");
    IGenericHandler& twoLevelsSegmenter = encode(twoLevels, "Image1", 4);
    twoLevelsSegmenter.SetProperty("LowThreshold", 100);
    twoLevelsSegmenter.SetProperty("HighThreshold", 200);
    twoLevelsSegmenter.SetProperty("BlackLayerEncoded", true);
    twoLevels.ExecuteOperation({"Encode", "Encoder"});

    ECodedImage2Handler images("images1");
    IGenericHandler& imagesSegmenter = encode(images, "Image1", 6);
    imagesSegmenter.SetProperty("LowImage", "Low");
    imagesSegmenter.SetProperty("HighImage", "High");
    images.ExecuteOperation({"Encode", "Encoder"});

    ECodedImage2Handler reference("reference1");
    encode(reference, "Image1", 7).SetProperty("ReferenceImage", "High");
    reference.ExecuteOperation({"Encode", "Encoder"});

    ECodedImage2Handler labels("labels1");
    IGenericHandler& labelsSegmenter = encode(labels, "Image1", 8);
    labelsSegmenter.SetProperty("MinLayer", 1);
    labelsSegmenter.SetProperty("MaxLayer", 255);
    labels.ExecuteOperation({"Encode", "Encoder"});
    EXPECT_EQ(labels.GetRowCount(), 3); // the three rectangles, all of label 255

    std::vector<double> counts;
    std::string print = "Print(";
    for (ECodedImage2Handler* tool : {&range, &single, &twoLevels, &images, &reference, &labels})
    {
        counts.push_back(tool->GetRowCount());
        print += (counts.size() > 1 ? ", " : "") + tool->GetName() + "ObjectSelection.GetElementCount()";
    }
    const Testing::Replay replay(cpp.GetText(), print + ");");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Numbers(), counts);
}

TEST_F(BlobTool, VisualBasicGetsItsOwnNamesForTheMaskedEncodingAndTheLayerOperations)
{
    Testing::MakeImage(80, 60, [](int, int) { return 255; }).Save(folder.File("mask.png"));
    ImageListManager::CreateImageFromFiles("Mask", {folder.File("mask.png")});
    const Script basic(ScriptLanguage::VisualBasic);
    ECodedImage2Handler tool("blob1");
    tool.SetProperty({"SourceImage", "Encoder"}, "Image1");
    tool.SetProperty(PropertyKey("SourceImage", "Encoder").MaskKey(), "Mask");
    tool.ExecuteOperation({"Encode", "Encoder"});
    ASSERT_EQ(tool.GetRowCount(), 3);

    tool.SetProperty({"ThresholdType", "Selection"}, "Double");
    tool.SetProperty({"High", "Selection"}, 150.f);
    tool.ExecuteOperation({"Remove", "Selection"}); // the area of the first rectangle is 100
    EXPECT_EQ(tool.GetRowCount(), 2);
    tool.SetProperty({"AllLayers", "Holes"}, false);
    tool.SetProperty({"AllObjects", "Holes"}, true);
    tool.SetProperty({"LayerIndex", "Holes"}, 1);
    tool.ExecuteOperation({"Add", "Holes"});
    EXPECT_EQ(tool.GetTitle(), "3 elements - blob1");

    const std::string cppText = cpp.GetText(), basicText = basic.GetText();
    EXPECT_THAT(cppText, HasSubstr("blob1Encoder.Encode(Image1, Mask, blob1);"));
    EXPECT_THAT(cppText, HasSubstr("blob1ObjectSelection.RemoveUsingUnsignedIntegerFeature(EFeature_Area, 0, 150, "));
    EXPECT_THAT(cppText, HasSubstr("blob1ObjectSelection.AddHoles(blob1, 1);"));
    for (const char* line :
         {"blob1Encoder.EncodeMasked Image1, Mask, blob1\n",
          "blob1ObjectSelection.RemoveUsingUnsignedIntegerFeatureDoubleThreshold EFeature_Area, 0, 150, ",
          "blob1ObjectSelection.AddHolesInLayer blob1, 1\n"})
        EXPECT_THAT(basicText, HasSubstr(line));
}

TEST_F(BlobTool, DrawsEveryElementInAColourOfItsOwnAndASelectedOneAloneInTheSameColour)
{
    ECodedImage2Handler tool("blob1");
    tool.SetProperty({"SourceImage", "Encoder"}, "Image1");
    tool.ExecuteOperation({"Encode", "Encoder"});
    const auto draw = [&] {
        Testing::ImageCanvas canvas(80, 60);
        tool.Draw(&canvas, 1);
        return canvas.Finish();
    };
    // One pixel inside each rectangle, and one in the hole of the largest.
    const std::pair<int, int> probes[] = {{10, 10}, {35, 10}, {10, 30}};
    const EC24 black(0, 0, 0);

    const EImageC24 all = draw();
    EXPECT_EQ(all.GetPixel(19, 34), black);
    std::set<std::tuple<uint8_t, uint8_t, uint8_t>> colours;
    for (const auto& [x, y] : probes)
    {
        const EC24 pixel = all.GetPixel(x, y);
        EXPECT_NE(pixel, black) << x << ", " << y;
        colours.insert({pixel.C0, pixel.C1, pixel.C2});
    }
    EXPECT_EQ(colours.size(), 3u);

    for (int row = 0; row < 3; ++row)
    {
        tool.SetSelection({row});
        const EImageC24 selected = draw();
        int drawn = 0;
        for (const auto& [x, y] : probes)
            if (selected.GetPixel(x, y) != black)
            {
                ++drawn;
                EXPECT_EQ(selected.GetPixel(x, y), all.GetPixel(x, y)) << "row " << row;
            }
        EXPECT_EQ(drawn, 1) << "row " << row;
    }

    // The bounding boxes alone: an outline around each element, with its diagonals while they are checked.
    tool.ClearSelection();
    const auto countDrawn = [&](const EImageC24& drawing) {
        int count = 0;
        for (int y = 0; y < drawing.GetHeight(); ++y)
            for (int x = 0; x < drawing.GetWidth(); ++x)
                count += drawing.GetPixel(x, y) != black;
        return count;
    };
    tool.SetCheckedDrawingOptions({"Bounding Box"});
    const EImageC24 boxes = draw();
    EXPECT_NE(boxes.GetPixel(5, 10), black); // the left side of the first rectangle's box
    EXPECT_EQ(boxes.GetPixel(10, 7), black); // inside it, off its diagonals
    tool.SetCheckedDrawingOptions({"Bounding Box", "Diagonals"});
    EXPECT_GT(countDrawn(draw()), countDrawn(boxes));
}

} // namespace
} // namespace Veltrane::AbxVeraZizovi

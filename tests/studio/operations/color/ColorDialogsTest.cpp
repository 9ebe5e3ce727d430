#include "studio/operations/OperationFixture.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

namespace
{

class ColorDialogsTest : public OperationTest
{
protected:
    wxWindow& NewLookup(wxWindow& dialog, const std::string& name = "Lut")
    {
        studio.WillName(name);
        Click(dialog, "Create a new Color Lookup");
        return *FindTopLevel("EColorLookup (" + name + ")");
    }

    static EC24 PixelOf(const EBaseROI* image) { return dynamic_cast<const EROIC24&>(*image).GetPixel(3, 3); }

    PkvImgDoc& orange = studio.OpenImage("Orange", Uniform(EC24(200, 100, 50)));
    PkvImgDoc& result = studio.OpenImage("Result", Uniform(EC24(1, 2, 3), 16, 16));
    PkvImgDoc& grey = studio.OpenImage("Grey", Uniform(EBW8(7), 16, 16));
};

TEST_F(ColorDialogsTest, ConversionPreparesTheLookupOnlyWhenItMust)
{
    const char *from = "List of Color Systems for Source Image", *to = "List of Color Systems for Destination Image";
    wxWindow& dialog = studio.Open(WindowKind::ColorConversion);
    ChooseImages(dialog, "Orange", "Result");
    Choose(dialog, to, "LAB");
    EXPECT_THAT(Recorded(dialog), IsEmpty());
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("With this color system, you must select a color lookup !",
                                                       "You must select a EColorLookup !"));

    wxWindow& lookup = NewLookup(dialog);
    Click(dialog, "Execute"); // from RGB to RGB
    Choose(dialog, to, "LAB");
    const std::vector<std::string> all{"Orange.SetColorSystem(EColorSystem_Rgb);",
                                       "Lut.ConvertFromRgb(EColorSystem_Lab);", "Lut.Transform(&Orange, &Result);"};
    EXPECT_EQ(Recorded(dialog), all);
    EXPECT_THAT(Recorded(dialog), ElementsAre(all[2]));
    EXPECT_THAT(Recorded(lookup, "6 Bits"), ElementsAre("Lut.SetIndexBits(6);"));
    SetCheck(lookup, "Interpolation");
    EXPECT_EQ(Recorded(dialog), all);
    EXPECT_EQ(TextOf(lookup, "Color System Out"), "EColorSystem_Lab");
    lookup.Move(0, 300);
    SaveScreenshot("color-conversion");

    Choose(dialog, from, "LAB");
    EXPECT_EQ(TextOf(dialog, to), "RGB");
    SetCheck(dialog, "Same as source image");
    Choose(dialog, "Source Image", "Result");
    Click(dialog, "Execute");
    EXPECT_TRUE(SamePixels(*result.GetImage(), *orange.GetImage(), 3));
    Choose(dialog, "Source Image", "Orange");
    EXPECT_THAT(Recorded(dialog), ElementsAre("Orange.SetColorSystem(EColorSystem_Lab);", StartsWith("Lut.Transform")));
    EXPECT_TRUE(Replays({&result, &orange}));
}

TEST_F(ColorDialogsTest, MosaicsAreEncodedBalancedAndDecoded)
{
    const OtherScripts scripts;
    wxWindow& dialog = studio.Open(WindowKind::ColorConversion);
    NewLookup(dialog);
    ChooseImages(dialog, "Orange", "Grey");
    EXPECT_EQ(Recorded(dialog).back(), "ZarnImage::Convert(&Orange, &Grey);");
    Click(dialog, "Bayer Encoded");
    SetCheck(dialog, "Even Row", false);
    EXPECT_THAT(Recorded(dialog), ElementsAre("ZarnColor::C24ToBayer(&Orange, &Grey, true, false);"));

    Choose(dialog, "Source Image", "Grey");
    Click(dialog, "Execute"); // the lookup holds no white balance yet
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(GetErrorText(EError_UnsupportedColorTransform)));
    EXPECT_EQ(studio.TimedOperation(), "TransformBayer");

    wxWindow& balance = studio.Open(WindowKind::WhiteBalance);
    ChooseImages(balance, "Orange", "Result");
    Choose(balance, "Color Lookup", "Lut");
    Click(balance, "From Source");
    Click(balance, "Execute");
    EXPECT_TRUE(SamePixels(*result.GetImage(), Uniform(EC24(117, 117, 117)), 1));

    Click(dialog, "Execute");
    Choose(dialog, "Destination Image", "Orange");
    EXPECT_THAT(Recorded(dialog), ElementsAre("ZarnColor::BayerToC24(&Grey, &Orange, true, false, true, false);"));
    EXPECT_TRUE(SamePixels(*orange.GetImage(), *result.GetImage(), 1));
    EXPECT_TRUE(Replays({&grey, &result, &orange}));
    EXPECT_TRUE(ParsesAsCSharp(scripts.cSharp.GetText()));
    EXPECT_THAT(scripts.cSharp.GetText(), HasSubstr("PixelAverage(Orange, ref f32Red, ref f32Green, ref f32Blue)"));
}

TEST_F(ColorDialogsTest, WhiteBalanceRecordsPresetsByNameAndLeavesOutDefaults)
{
    wxWindow& dialog = studio.Open(WindowKind::WhiteBalance);
    NewLookup(dialog).Move(0, 300);
    ChooseImages(dialog, "Orange", "Result");
    const auto setUp = [&] { return Recorded(dialog).end()[-2]; };
    EXPECT_EQ(setUp(), "Lut.WhiteBalance();");
    Spin(dialog, "Gain", 1);
    EXPECT_EQ(setUp(), "Lut.WhiteBalance(1.01f);");
    Choose(dialog, "Predefined Gamma", "PAL");
    EXPECT_EQ(setUp(), "Lut.WhiteBalance(1.01f, ZarnColor::GetPalGamma());");
    Type(dialog, "Gamma", "0.4567");
    Choose(dialog, "Predefined White Reference", "D65 (DayLight)");
    EXPECT_THAT(setUp(),
                HasSubstr("0.4567f, ZarnColor::GetCieD65R(), ZarnColor::GetCieD65G(), ZarnColor::GetCieD65B()"));
    SaveScreenshot("white-balance");

    wxFocusEvent leave(wxEVT_KILL_FOCUS);
    Find<wxTextCtrl>(dialog, "Red").HandleWindowEvent(leave);
    EXPECT_THAT(setUp(), HasSubstr("96.70f, 103.334f, 91.381f)"));
    EXPECT_TRUE(Replays({&result}));

    Type(dialog, "Gamma", "0");
    EXPECT_THAT(Recorded(dialog), IsEmpty());
    EXPECT_EQ(studio.TakeMessages().at(0).caption, "Error while performing WhiteBalance !");
}

TEST_F(ColorDialogsTest, ComponentsAreReadThroughALookupAndWrittenAlone)
{
    wxWindow& window = studio.Open(WindowKind::ColorComponent);
    Choose(window, "Source Image (Color)", "Orange");
    Choose(window, "Destination Image (Gray Scale)", "Grey");
    Click(window, "Execute");
    EXPECT_TRUE(SamePixels(*grey.GetImage(), Uniform(EBW8(200))));

    NewLookup(window).Move(0, 300);
    Choose(window, "Color System", "VSH");
    Click(window, "Saturation");
    const std::string get = "ZarnColor::GetComponent(&Orange, &Grey, 1, &Lut);";
    EXPECT_THAT(Recorded(window), ElementsAre("Lut.ConvertFromRgb(EColorSystem_Vsh);", get));
    EXPECT_THAT(Recorded(window), ElementsAre(get));
    const uint8_t saturation = grey.GetImageBW8()->GetPixel(3, 3).Value;
    EXPECT_NEAR(saturation, 191, 4);
    SaveScreenshot("get-component");

    SelectPage(window, "Set Component");
    Choose(window, "Source Image (Gray Scale)", "Grey");
    Click(window, "Blue");
    for (const char* destination : {"Orange", "Result"})
    {
        Choose(window, "Destination Image (Color)", destination);
        Click(window, "Execute");
    }
    EXPECT_TRUE(SamePixels(*orange.GetImage(), Uniform(EC24(200, 100, saturation))));
    EXPECT_TRUE(SamePixels(*result.GetImage(), Uniform(EC24(0, 0, saturation))));
    EXPECT_TRUE(Replays({&grey, &orange, &result}));

    Click(window, "Close");
    EXPECT_EQ(TextOf(studio.Open(WindowKind::ColorComponent), "Color System"), "RGB");
}

TEST_F(ColorDialogsTest, GainOffsetPreviewsInTheDestinationWithItsOwnTable)
{
    wxWindow& dialog = studio.Open(WindowKind::ColorGainOffset);
    ChooseImages(dialog, "Orange", "Result");
    EXPECT_THAT(Recorded(dialog), IsEmpty());
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("You must select a EColorLookup !"));
    wxWindow& lookup = NewLookup(dialog);
    SetCheck(lookup, "Interpolation");
    Slide(dialog, "Gain for Component 0", 500);
    Type(dialog, "Current Offset Value for Component 2", "0.2");
    const EImageC24 adjusted = Uniform(EC24(100, 100, 101));
    EXPECT_TRUE(SamePixels(*result.GetPreviewImage(), adjusted, 1));
    EXPECT_EQ(PixelOf(result.GetImage()), EC24(1, 2, 3));

    Click(dialog, "Close");
    EXPECT_FALSE(result.GetPreviewImage());
    wxWindow& balance = studio.Open(WindowKind::WhiteBalance);
    ChooseImages(balance, "Orange", "Result");
    Choose(balance, "Color Lookup", "Lut");
    Click(balance, "Execute");
    EXPECT_FALSE(result.GetPreviewImage());
    studio.Open(WindowKind::ColorGainOffset);
    EXPECT_TRUE(SamePixels(*result.GetPreviewImage(), adjusted, 1));

    Choose(dialog, "Color System", "LAB");
    Type(dialog, "Current Offset Value for Component 1", "-200");
    EXPECT_THAT(Recorded(dialog),
                ElementsAre("Lut.AdjustGainOffset(EColorSystem_Lab, 1.00f, 0.00f, 1.00f, -128.00f, 1.00f, 0.00f);",
                            "Lut.Transform(&Orange, &Result);"));
    EXPECT_TRUE(Replays({&result}));
    SaveScreenshot("color-gain-offset");
}

TEST_F(ColorDialogsTest, GainOffsetPreviewIsWhatExecuteWrites)
{
    // Random pixels, through an interpolated 6-bit table in LCH, whose hue goes the short way round.
    const EImageC24 noise = RandomImage<EC24>(400, 300, 5);
    studio.OpenImage("Noise", noise);
    wxWindow& dialog = studio.Open(WindowKind::ColorGainOffset);
    ChooseImages(dialog, "Noise", "Result");
    wxWindow& lookup = NewLookup(dialog);
    SetCheck(lookup, "Interpolation");
    Click(lookup, "6 Bits");
    Choose(dialog, "Color System", "LCH");
    Slide(dialog, "Gain for Component 0", 1200);
    Type(dialog, "Current Offset Value for Component 2", "0.1");
    const EImageC24 previewed = dynamic_cast<const EImageC24&>(*result.GetPreviewImage());

    Click(dialog, "Execute");
    EXPECT_TRUE(SamePixels(*result.GetImage(), previewed));
    EXPECT_FALSE(SamePixels(previewed, noise, 40)) << "the preview shows a change";
}

TEST_F(ColorDialogsTest, ChoicesFallBackWhenALookupAnImageOrARoiGoes)
{
    EBaseROI* roi = orange.AddRoi(*orange.GetImage(), 0, 0, 8, 8, "Roi");
    studio.Open(WindowKind::ColorLookup, "First");
    wxWindow& second = studio.Open(WindowKind::ColorLookup, "Second");
    std::vector<wxWindow*> dialogs;
    for (const WindowKind kind : {WindowKind::ColorConversion, WindowKind::WhiteBalance, WindowKind::ColorGainOffset})
    {
        wxWindow& dialog = *dialogs.emplace_back(&studio.Open(kind));
        ChooseImages(dialog, "- Roi (0, 0) (8, 8)", "Result");
        Choose(dialog, "Color Lookup", "Second");
    }

    for (const Answer answer : {Answer::No, Answer::Yes})
    {
        studio.WillAnswer(answer);
        Click(second, "Close");
    }
    orange.RemoveRoi(roi);
    theApp().Documents().Close(result);
    for (wxWindow* dialog : {dialogs[2], dialogs[1], dialogs[0]})
    {
        EXPECT_EQ(TextOf(*dialog, "Color Lookup") + TextOf(*dialog, "Source Image") +
                      TextOf(*dialog, "Destination Image"),
                  "FirstOrangeOrange");
        Click(*dialog, "Execute");
    }
    EXPECT_TRUE(Replays({&orange}));
}

} // namespace

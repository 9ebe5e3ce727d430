#include "studio/operations/OperationFixture.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;

namespace
{

// One script from many dialogs: each declares its own variables once, and none clashes with another's.
class ScriptReplayTest : public OperationTest
{
protected:
    void GainOffset()
    {
        wxWindow& dialog = studio.Open(WindowKind::GainOffset);
        ChooseImages(dialog, "Halves", "Scaled");
        Type(dialog, "Gain", "1.5");
        Type(dialog, "Offset", "10");
        Click(dialog, "Execute");
    }

    void Register()
    {
        wxWindow& dialog = studio.Open(WindowKind::Register);
        ChooseImages(dialog, "Picture", "Registered");
        Click(dialog, "Reset Pivots");
        for (const auto& [name, text] :
             {std::pair{"X0", "330"}, {"Y0", "245"}, {"X1", "570"}, {"Y1", "245"}, {"X2", "330"}, {"Y2", "65"}})
            Type(dialog, std::string("Destination Pivots > ") + name, text);
        Click(dialog, "Execute");
    }

    void RingWarp()
    {
        wxWindow& dialog = studio.Open(WindowKind::RingWarp);
        ChooseImages(dialog, "Picture", "Unrolled");
        Click(dialog, "Execute");
        Click(dialog, "Execute");
        SetCheck(dialog, "Full Circle");
        Click(dialog, "Resize");
        Click(dialog, "Execute");
        Type(dialog, "Center X", "300.25");
        Click(dialog, "Execute");
    }

    void UniformizeAndSubtract()
    {
        wxWindow& uniformize = studio.Open(WindowKind::Uniformize);
        ChooseImages(uniformize, "Grey100", "Uniform");
        Choose(uniformize, "Light Reference", "Grey200");
        Click(uniformize, "Execute");

        wxWindow& arithmetic = studio.Open(WindowKind::ArithLogic);
        Choose(arithmetic, "Operation", "Subtract");
        Choose(arithmetic, "Source Image 0", "Grey100");
        Choose(arithmetic, "Destination Image", "Difference");
        ClickAt(Find<wxTextCtrl>(arithmetic, "Source 1 > Gray threshold value"), {5, 5});
        Type(arithmetic, "Source 1 > Gray threshold value", "30");
        Click(arithmetic, "Execute");
    }

    void Colour()
    {
        wxWindow& conversion = studio.Open(WindowKind::ColorConversion);
        ChooseImages(conversion, "Orange", "Lab");
        studio.WillName("Lut");
        Click(conversion, "Create a new Color Lookup");
        Choose(conversion, "List of Color Systems for Destination Image", "LAB");
        Click(conversion, "Execute");
        Click(conversion, "Execute");

        wxWindow& balance = studio.Open(WindowKind::WhiteBalance);
        ChooseImages(balance, "Orange", "Balanced");
        Choose(balance, "Color Lookup", "Lut");
        Click(balance, "From Source");
        Click(balance, "Execute");

        wxWindow& components = studio.Open(WindowKind::ColorComponent);
        Choose(components, "Source Image (Color)", "Orange");
        Choose(components, "Destination Image (Gray Scale)", "Red");
        Click(components, "Execute");
        SelectPage(components, "Set Component");
        Choose(components, "Source Image (Gray Scale)", "Grey100");
        Choose(components, "Destination Image (Color)", "BlueSet");
        Click(components, "Blue");
        Click(components, "Execute");
    }

    PkvImgDoc& halves =
        studio.OpenImage("Halves", MakeImage(640, 480, [](int x, int) { return EBW8(x < 320 ? 100 : 200); }));
    PkvImgDoc& scaled = studio.NewImage("Scaled", 512, 512);
    PkvImgDoc& picture = studio.OpenImage("Picture", RandomImage(640, 480));
    PkvImgDoc& registered = studio.NewImage("Registered", 640, 480);
    PkvImgDoc& unrolled = studio.NewImage("Unrolled", 64, 64);
    PkvImgDoc& grey100 = studio.OpenImage("Grey100", Uniform(EBW8(100)));
    PkvImgDoc& grey200 = studio.OpenImage("Grey200", Uniform(EBW8(200)));
    PkvImgDoc& uniform = studio.NewImage("Uniform", 16, 16);
    PkvImgDoc& difference = studio.NewImage("Difference", 16, 16);
    PkvImgDoc& orange = studio.OpenImage("Orange", Uniform(EC24(200, 100, 50)));
    PkvImgDoc& lab = studio.OpenImage("Lab", Uniform(EC24(1, 2, 3), 16, 16));
    PkvImgDoc& balanced = studio.OpenImage("Balanced", Uniform(EC24(1, 2, 3), 16, 16));
    PkvImgDoc& red = studio.NewImage("Red", 16, 16);
    PkvImgDoc& blueSet = studio.OpenImage("BlueSet", Uniform(EC24(9, 8, 7)));
};

TEST_F(ScriptReplayTest, TheWholeScriptGivesWhatTheStudioShowedAndParsesAsCSharp)
{
    const OtherScripts scripts;
    GainOffset();
    Register();
    RingWarp();
    UniformizeAndSubtract();
    Colour();
    ASSERT_THAT(studio.TakeMessageTexts(), testing::IsEmpty());

    // Ground truth for a few, so that a replay that agrees with a wrong studio is caught too.
    EXPECT_EQ(scaled.GetImageBW8()->GetPixel(400, 5), EBW8(255));
    EXPECT_EQ(registered.GetImageBW8()->GetPixel(110, 105), picture.GetImageBW8()->GetPixel(100, 100));
    EXPECT_EQ(unrolled.GetImageWidth(), 565);
    EXPECT_EQ(uniform.GetImageBW8()->GetPixel(3, 3), EBW8(127));
    EXPECT_EQ(difference.GetImageBW8()->GetPixel(3, 3), EBW8(70));
    EXPECT_EQ(red.GetImageBW8()->GetPixel(3, 3), EBW8(200));
    EXPECT_TRUE(SamePixels(*blueSet.GetImage(), Uniform(EC24(9, 8, 100))));
    EXPECT_TRUE(Replays({&scaled, &registered, &unrolled, &uniform, &difference, &lab, &balanced, &red, &blueSet}))
        << studio.Script();
    EXPECT_TRUE(ParsesAsCSharp(scripts.cSharp.GetText()));
}

} // namespace

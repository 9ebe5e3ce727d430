#include "ocr/verification/EOCV.h"
#include "core/EException.h"
#include "core/Zarn.h"
#include "imaging/statistics/AutoThreshold.h"
#include "support/RecordingAdapter.h"
#include "support/TextRenderer.h"

#include <gmock/gmock.h>

#include <numbers>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace
{

constexpr std::string_view kText = "LOT 4711";
constexpr int kCharCount = 7; // the blank is no character
constexpr double kFirstX = 60, kLineY = 60, kPitch = 48;

TextOptions Print(double dx = 0, double dy = 0, double angle = 0, double noise = 0)
{
    TextOptions options;
    options.x = kFirstX + dx;
    options.y = kLineY + dy;
    options.angle = angle;
    options.noise = noise;
    options.width = 480;
    options.height = 130;
    return options;
}

/// Learnt from a clean rendering with the proposals alone, as a user who only presses Next.
void LearnCleanPrint(EOCV& ocv, const EImageBW8& pattern)
{
    ocv.SetInk(EOCVInk_Light);
    ocv.CreateTemplateObjects(&pattern);
    ocv.CreateTemplateChars();
    ocv.CreateTemplateTexts();
    ocv.Learn(&pattern);
}

struct Learnt
{
    Learnt()
    {
        LearnCleanPrint(ocv, pattern);
        ocv.SetPositionSecurityFactor(1.2f);
        ocv.SetQualitySecurityFactor(3.3f);
    }

    EImageBW8 pattern = RenderText(kText, Print());
    EOCV ocv;
};

std::vector<bool> CharVerdicts(const EOCV& ocv)
{
    std::vector<bool> verdicts;
    verdicts.reserve(ocv.GetNumFoundChars());
    for (int i = 0; i < ocv.GetNumFoundChars(); ++i)
        verdicts.push_back(ocv.GetFoundChar(i).Passed);
    return verdicts;
}

std::string Describe(const EOCV& ocv)
{
    std::ostringstream text;
    for (int i = 0; i < ocv.GetNumFoundChars(); ++i)
    {
        const EOCVChar& item = ocv.GetFoundChar(i);
        text << i << ": off " << item.PositionError << ", ink " << item.AreaDeviation << ", correlation "
             << item.Correlation << "\n";
    }
    return text.str();
}

TEST(EOCV, ACleanPrintGivesOneObjectAndOneCharacterPerLetterAndOneText)
{
    const Learnt learnt;
    const EOCV& ocv = learnt.ocv;
    ASSERT_EQ(ocv.GetNumTemplateObjects(), kCharCount);
    ASSERT_EQ(ocv.GetNumTemplateChars(), kCharCount);
    ASSERT_EQ(ocv.GetNumTemplateTexts(), 1);
    EXPECT_EQ(ocv.GetTemplateText(0).Chars, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

    // Each character stands where the renderer put it: the blank leaves out one pitch after "LOT".
    const double places[kCharCount] = {0, 1, 2, 4, 5, 6, 7};
    for (int i = 0; i < kCharCount; ++i)
    {
        const EOCVChar& item = ocv.GetTemplateChar(i);
        EXPECT_NEAR(item.Box.CenterX(), kFirstX + places[i] * kPitch, 4) << i;
        EXPECT_NEAR(item.Box.CenterY(), kLineY, 2) << i;
        EXPECT_EQ(item.IndexInText, i);
    }
    EXPECT_TRUE(ocv.IsLearnt());
    EXPECT_FALSE(ocv.IsInspected());
    EXPECT_EQ(ocv.GetNumFoundChars(), kCharCount);
}

struct Pose
{
    double dx, dy, degrees;
};

class EOCVPose : public testing::TestWithParam<Pose>
{
};

TEST_P(EOCVPose, TheSamePrintShiftedTurnedAndNoisyPasses)
{
    Learnt learnt;
    const Pose pose = GetParam();
    const EImageBW8 print = RenderText(kText, Print(pose.dx, pose.dy, pose.degrees, 8));
    learnt.ocv.Inspect(&print);

    ASSERT_EQ(learnt.ocv.GetNumFoundTexts(), 1);
    const EOCVText& text = learnt.ocv.GetFoundText(0);
    EXPECT_TRUE(text.Found);
    EXPECT_NEAR(text.Angle, pose.degrees, 0.5);
    EXPECT_NEAR(text.CenterX - learnt.ocv.GetTemplateText(0).Box.CenterX(), pose.dx, 1);
    EXPECT_NEAR(text.CenterY - learnt.ocv.GetTemplateText(0).Box.CenterY(), pose.dy, 1);
    EXPECT_THAT(CharVerdicts(learnt.ocv), ElementsAreArray(std::vector<bool>(kCharCount, true)))
        << Describe(learnt.ocv);
    EXPECT_TRUE(learnt.ocv.IsPassed());
    EXPECT_TRUE(learnt.ocv.IsInspected());
}

TEST(EOCV, AnglesAreInTheCurrentUnit)
{
    Learnt learnt;
    const AngleUnitPelk radians(EAngleUnit_Radians);
    learnt.ocv.SetAngleTolerance(0.1f);
    const EImageBW8 print = RenderText(kText, Print(0, 0, 3));
    learnt.ocv.Inspect(&print);
    EXPECT_NEAR(learnt.ocv.GetFoundText(0).Angle, 3 * std::numbers::pi / 180, 0.01);
    EXPECT_NEAR(learnt.ocv.GetAngleTolerance(), 0.1f, 1e-6);
    {
        const AngleUnitPelk degrees(EAngleUnit_Degrees);
        EXPECT_NEAR(learnt.ocv.GetAngleTolerance(), 5.73f, 0.01f);
    }
    EXPECT_TRUE(learnt.ocv.IsPassed()) << Describe(learnt.ocv);
}

INSTANTIATE_TEST_SUITE_P(Poses, EOCVPose, testing::Values(Pose{6, 0, 2}, Pose{0, -6, -2}, Pose{-4, 4, 2}));

/// The print at its learnt place, drawn character by character, with one of them spoilt.
enum class Defect
{
    Missing,
    Replaced,
    HalfErased,
    Moved
};

EImageBW8 SpoiltPrint(int spoilt, Defect defect)
{
    EImageBW8 print = RenderText("", Print(0, 0, 0, 6));
    const TextOptions options = Print();
    int place = 0;
    for (const char letter : kText)
    {
        if (letter == ' ')
        {
            ++place;
            continue;
        }
        TextOptions drawn = options;
        drawn.x = kFirstX + place * kPitch;
        std::string glyph(1, letter);
        const int index = place - (place > 3 ? 1 : 0);
        if (index == spoilt && defect == Defect::Moved)
            drawn.x += 5;
        if (index == spoilt && defect == Defect::Replaced)
            glyph = "X";
        if (index != spoilt || defect != Defect::Missing)
            DrawText(print, glyph, drawn);
        if (index == spoilt && defect == Defect::HalfErased)
            for (int y = static_cast<int>(kLineY); y < 100; ++y)
                for (int x = static_cast<int>(drawn.x) - 20; x < static_cast<int>(drawn.x) + 20; ++x)
                    print.SetPixel(EBW8{40}, x, y);
        ++place;
    }
    return print;
}

struct Spoilt
{
    int index;
    Defect defect;
};

class EOCVDefect : public testing::TestWithParam<Spoilt>
{
};

TEST_P(EOCVDefect, FailsThatCharacterAlone)
{
    Learnt learnt;
    const Spoilt spoilt = GetParam();
    const EImageBW8 print = SpoiltPrint(spoilt.index, spoilt.defect);
    learnt.ocv.Inspect(&print);

    std::vector<bool> expected(kCharCount, true);
    expected[static_cast<size_t>(spoilt.index)] = false;
    EXPECT_THAT(CharVerdicts(learnt.ocv), ElementsAreArray(expected)) << Describe(learnt.ocv);
    const EOCVText& text = learnt.ocv.GetFoundText(0);
    EXPECT_TRUE(text.Found);
    EXPECT_FALSE(text.Passed);
    EXPECT_FALSE(learnt.ocv.IsPassed());

    const EOCVChar& item = learnt.ocv.GetFoundChar(spoilt.index);
    switch (spoilt.defect)
    {
    case Defect::Missing: EXPECT_LT(item.AreaDeviation, -0.9f); break;
    case Defect::Replaced: EXPECT_FALSE(item.CorrelationPassed && item.AreaPassed); break;
    case Defect::HalfErased: EXPECT_FALSE(item.AreaPassed); break;
    case Defect::Moved:
        EXPECT_NEAR(item.PositionError, 5, 1);
        EXPECT_FALSE(item.PositionPassed);
        EXPECT_TRUE(item.AreaPassed);
        EXPECT_TRUE(item.CorrelationPassed);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Defects, EOCVDefect,
                         testing::Values(Spoilt{0, Defect::Missing}, Spoilt{4, Defect::Missing},
                                         Spoilt{1, Defect::Replaced}, Spoilt{3, Defect::Replaced},
                                         Spoilt{2, Defect::HalfErased}, Spoilt{6, Defect::HalfErased},
                                         Spoilt{4, Defect::Moved}, Spoilt{5, Defect::Moved}));

TEST(EOCV, TheSecurityFactorsWidenTheLimits)
{
    Learnt learnt;
    const EImageBW8 print = SpoiltPrint(4, Defect::Moved);
    learnt.ocv.SetPositionSecurityFactor(3);
    learnt.ocv.Inspect(&print);
    EXPECT_TRUE(learnt.ocv.IsPassed()) << Describe(learnt.ocv);
}

TEST(EOCV, ATextThatWouldLeaveTheImageOrIsNotThereIsNotFound)
{
    Learnt learnt;
    for (const EImageBW8& print : {RenderText(kText, Print(-58, 0)), RenderText("", Print(0, 0, 0, 6))})
    {
        learnt.ocv.Inspect(&print);
        ASSERT_EQ(learnt.ocv.GetNumFoundTexts(), 1);
        EXPECT_FALSE(learnt.ocv.GetFoundText(0).Found);
        EXPECT_THAT(CharVerdicts(learnt.ocv), ElementsAreArray(std::vector<bool>(kCharCount, false)));
        EXPECT_FALSE(learnt.ocv.IsPassed());
    }
}

TEST(EOCV, LearningWithNothingSelectedOrInspectingBeforeLearningThrowsAndChangesNothing)
{
    const EImageBW8 pattern = RenderText(kText, Print());
    EOCV ocv;
    try
    {
        ocv.Inspect(&pattern);
        FAIL();
    }
    catch (const EException& exception)
    {
        EXPECT_EQ(exception.GetError(), EError_NoPatternLearnt);
    }
    EXPECT_FALSE(ocv.IsInspected());

    ocv.SetInk(EOCVInk_Light);
    ocv.CreateTemplateObjects(&pattern);
    ocv.ToggleTemplateObjectSelection(0, 0, 10000, 10000, true);
    EXPECT_THROW(ocv.CreateTemplateChars(), EException);
    EXPECT_EQ(ocv.GetNumTemplateChars(), 0);

    ocv.ToggleTemplateObjectSelection(0, 0, 10000, 10000);
    ocv.CreateTemplateChars();
    ocv.CreateTemplateTexts();
    ocv.ToggleTemplateTextSelection(0, 0, 10000, 10000, true);
    EXPECT_THROW(ocv.Learn(&pattern), EException);
    EXPECT_FALSE(ocv.IsLearnt());
    EXPECT_EQ(ocv.GetNumTemplateTexts(), 1);
}

TEST(EOCV, ARubberBandTakesWhatItHoldsAndAClickWhatItHits)
{
    Learnt learnt;
    EOCV& ocv = learnt.ocv;
    ocv.CreateTemplateObjects(&learnt.pattern);
    const EOCVBox l = ocv.GetTemplateObject(0).Box, o = ocv.GetTemplateObject(1).Box;

    ocv.ToggleTemplateObjectSelection(0, 0, 10000, 10000, true);
    ocv.ToggleTemplateObjectSelection(l.X, l.Y, o.Right() - l.X, o.Bottom() - l.Y + 1); // band around "LO", cutting T
    ocv.ToggleTemplateObjectSelection(static_cast<int>(ocv.GetTemplateObject(6).Box.CenterX()), 60, 1, 1); // a click
    std::vector<bool> selected;
    selected.reserve(ocv.GetNumTemplateObjects());
    for (int i = 0; i < ocv.GetNumTemplateObjects(); ++i)
        selected.push_back(ocv.GetTemplateObject(i).Selected);
    EXPECT_THAT(selected, ElementsAre(true, true, false, false, false, false, true));

    ocv.ToggleTemplateObjectSelection(l.X, l.Y, l.Width, l.Height); // again over "L" turns it back
    EXPECT_FALSE(ocv.GetTemplateObject(0).Selected);
}

TEST(EOCV, ItemsAreDrawnWhereTheyLieFilteredByTheirSelection)
{
    Learnt learnt;
    EOCV& ocv = learnt.ocv;
    ocv.CreateTemplateObjects(&learnt.pattern);
    const EOCVBox l = ocv.GetTemplateObject(0).Box;
    ocv.ToggleTemplateObjectSelection(l.X, l.Y, l.Width, l.Height);

    RecordingAdapter selected, unselected;
    ocv.DrawTemplateObjects(&selected, EOCVSelection_Selected, 2, 0, 10, 5);
    ocv.DrawTemplateObjects(&unselected, EOCVSelection_NotSelected, 2, 0, 10, 5);
    EXPECT_EQ(selected.Calls("Rectangle").size(), 6u);
    EXPECT_THAT(unselected.calls,
                ElementsAre("Rectangle " + std::to_string((l.X + 10) * 2) + " " + std::to_string((l.Y + 5) * 2) + " " +
                            std::to_string(l.Width * 2) + " " + std::to_string(l.Height * 2)));

    // A turned text is outlined turned.
    const EImageBW8 print = RenderText(kText, Print(0, 0, 2));
    ocv.CreateTemplateChars();
    ocv.CreateTemplateTexts();
    ocv.Learn(&learnt.pattern);
    ocv.Inspect(&print);
    RecordingAdapter texts;
    ocv.DrawFoundTexts(&texts);
    ASSERT_EQ(texts.Calls("Polygon").size(), 1u);
}

TEST(EOCV, GroupingJoinsObjectsIntoOneCharacterAndCharactersIntoOneTextPerLine)
{
    EOCV ocv;
    ocv.SetInk(EOCVInk_Light);
    TextOptions options = Print();
    options.height = 200;
    const EImageBW8 pattern = RenderText("LOT 4711\nEXP 12", options);
    ocv.CreateTemplateObjects(&pattern);
    ocv.CreateTemplateChars();
    ocv.CreateTemplateTexts();
    ASSERT_EQ(ocv.GetNumTemplateTexts(), 2);
    EXPECT_EQ(ocv.GetTemplateText(0).Chars.size(), 7u);
    EXPECT_EQ(ocv.GetTemplateText(1).Chars.size(), 5u);

    // "LO" of the first line as one character.
    ocv.ToggleTemplateObjectSelection(0, 0, 10000, 10000, true);
    ocv.ToggleTemplateObjectSelection(30, 30, 125 - 30, 60);
    ocv.GroupSelectedObjects();
    EXPECT_EQ(ocv.GetNumTemplateChars(), 11);
    EXPECT_EQ(ocv.GetNumTemplateTexts(), 0);
    ocv.CreateTemplateTexts();
    ASSERT_EQ(ocv.GetNumTemplateTexts(), 2);
    EXPECT_EQ(ocv.GetTemplateChar(ocv.GetTemplateText(0).Chars[0]).Objects.size(), 2u);

    // Both lines as one text, then apart again.
    ocv.ToggleTemplateCharSelection(0, 0, 10000, 10000, true);
    ocv.ToggleTemplateCharSelection(0, 0, 10000, 10000);
    ocv.GroupSelectedChars();
    ASSERT_EQ(ocv.GetNumTemplateTexts(), 1);
    EXPECT_EQ(ocv.GetTemplateText(0).Chars.size(), 11u);
    ocv.SplitSelectedTexts();
    EXPECT_EQ(ocv.GetNumTemplateTexts(), 11);
}

TEST(EOCV, ATouchUpLinePartsCharactersThatTouch)
{
    EOCV ocv;
    ocv.SetInk(EOCVInk_Light);
    TextOptions options = Print();
    options.pitch = 21; // the bars of the two T run together
    const EImageBW8 pattern = RenderText("TT", options);
    ocv.CreateTemplateObjects(&pattern);
    ASSERT_EQ(ocv.GetNumTemplateObjects(), 1);

    // A black line, two pixels wide, down the middle between the letters.
    for (const int x : {70, 71})
        ocv.AddTouchUpLine(x, 0, x, 129, false);
    ocv.CreateTemplateObjects(&pattern);
    EXPECT_EQ(ocv.GetNumTemplateObjects(), 2);
    EXPECT_EQ(ocv.GetTemplateImage().GetPixel(70, 60).Value, 0);

    ocv.RemoveAllTouchUpLines();
    ocv.CreateTemplateObjects(&pattern);
    EXPECT_EQ(ocv.GetNumTemplateObjects(), 1);
}

} // namespace

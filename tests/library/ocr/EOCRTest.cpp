#include "ocr/EOCR.h"

#include "core/ESerializer.h"
#include "core/drawing/EDrawAdapter.h"
#include "support/Images.h"
#include "support/RecordingAdapter.h"
#include "support/TemporaryFolder.h"
#include "support/fonts/FontText.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

uint32_t ClassOf(char code)
{
    return code >= '0' && code <= '9' ? EOCRClass_Digit : EOCRClass_UpperCase;
}

struct Box
{
    int left, top, width, height;
};

std::vector<Box> Boxes(const EOCR& ocr)
{
    std::vector<Box> boxes;
    boxes.reserve(ocr.GetNumChars());
    for (int i = 0; i < ocr.GetNumChars(); ++i)
        boxes.push_back({ocr.GetCharOrgX(i), ocr.GetCharOrgY(i), ocr.GetCharWidth(i), ocr.GetCharHeight(i)});
    return boxes;
}

std::vector<Box> Segment(EOCR& ocr, const EROIBW8& roi)
{
    ocr.BuildObjects(&roi);
    ocr.FindAllChars(&roi);
    return Boxes(ocr);
}

/// Each box lies around the character drawn at its place: centred within a few pixels of x + i * pitch.
void ExpectAround(const std::vector<Box>& boxes, const TextOptions& options, int perLine, int offsetX = 0,
                  int offsetY = 0)
{
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const int column = i % perLine, line = i / perLine;
        const double x = offsetX + options.x + double(column) * options.pitch;
        const double y = offsetY + options.y + double(line) * options.linePitch;
        EXPECT_NEAR(boxes[i].left + boxes[i].width / 2.0, x, 4) << "box " << i;
        EXPECT_NEAR(boxes[i].top + boxes[i].height / 2.0, y, 8) << "box " << i;
    }
}

/// A reader that has learnt every character of the alphabet from its print at the default size.
EOCR& LearntReader()
{
    static const std::unique_ptr<EOCR> ocr = [] {
        auto reader = std::make_unique<EOCR>();
        const EImageBW8 image = RenderFontText(kAlphabet);
        Segment(*reader, image);
        EXPECT_EQ(reader->GetNumChars(), int(kAlphabet.size()));
        for (int i = 0; i < reader->GetNumChars(); ++i)
            reader->LearnPattern(&image, i, kAlphabet[size_t(i)], ClassOf(kAlphabet[size_t(i)]));
        return reader;
    }();
    return *ocr;
}

std::string Shuffled(unsigned seed)
{
    std::string text(kAlphabet);
    std::mt19937 random(seed);
    std::shuffle(text.begin(), text.end(), random);
    return text;
}

TEST(EOCR, FindsEveryCharacterInReadingOrder)
{
    EOCR ocr;
    const TextOptions plain;
    ExpectAround(Segment(ocr, RenderFontText(kAlphabet, plain)), plain, 36);
    EXPECT_EQ(ocr.GetNumChars(), 36);

    // Two lines, the second read after the whole first.
    const std::string twoLines = std::string(kAlphabet.substr(0, 18)) + "\n" + std::string(kAlphabet.substr(18));
    std::vector<Box> boxes = Segment(ocr, RenderFontText(twoLines, plain));
    EXPECT_EQ(boxes.size(), 36u);
    ExpectAround(boxes, plain, 18);

    // A ROI away from the corner of its image: boxes in the image's coordinates, and nothing of the print outside it.
    TextOptions offset;
    offset.x = 140;
    offset.y = 90;
    offset.width = 2000;
    offset.height = 200;
    EImageBW8 big = RenderFontText("W" + std::string(kAlphabet), offset);
    const EROIBW8 roi(&big, 148, 50, 1760, 120);
    boxes = Segment(ocr, roi);
    EXPECT_EQ(boxes.size(), 36u);
    ExpectAround(boxes, plain, 36, 148, 50);

    // Dark print on a light ground.
    TextOptions inverted;
    inverted.ink = 40;
    inverted.background = 200;
    const EImageBW8 dark = RenderFontText(kAlphabet, inverted);
    ocr.SetTextColor(EOCRColor_BlackOnWhite);
    ExpectAround(Segment(ocr, dark), inverted, 36);
    EXPECT_EQ(ocr.GetNumChars(), 36);
}

TEST(EOCR, ReadsBackWhatItLearnt)
{
    EOCR& ocr = LearntReader();
    const EImageBW8 image = RenderFontText(kAlphabet);
    EXPECT_EQ(ocr.Recognize(&image, 256), kAlphabet);
    for (int i = 0; i < ocr.GetNumChars(); ++i)
    {
        EXPECT_EQ(ocr.GetFirstCharError(i), 0.f) << kAlphabet[size_t(i)];
        EXPECT_NE(ocr.GetSecondCharCode(i), ocr.GetFirstCharCode(i));
        EXPECT_GT(ocr.GetSecondCharError(i), 0.f);
        EXPECT_EQ(ocr.GetCharConfidence(i), 100.f);
    }
    EXPECT_EQ(ocr.Recognize(&image, 5), "01234") << "at most the maximum";
}

TEST(EOCR, ReadsOtherSizesThroughNoiseInEachMatchingMode)
{
    EOCR& ocr = LearntReader();
    for (const EMatchingMode mode : {EMatchingMode_Rms, EMatchingMode_Standard, EMatchingMode_Normalized})
        for (const double size : {36.0, 53.0})
        {
            ocr.SetMatchingMode(mode);
            TextOptions options;
            options.size = size;
            options.noise = 10;
            options.seed = unsigned(size);
            const std::string text = Shuffled(1) + "\n" + Shuffled(2);
            const std::string expected = Shuffled(1) + Shuffled(2);
            const EImageBW8 image = RenderFontText(text, options);

            const std::string read = ocr.Recognize(&image, 256);
            ASSERT_EQ(read.size(), expected.size()) << "mode " << mode << " at " << size;
            int right = 0;
            float worst = 0;
            for (size_t i = 0; i < read.size(); ++i)
            {
                right += read[i] == expected[i];
                worst = std::max(worst, ocr.GetFirstCharError(int(i)));
            }
            EXPECT_GE(right, 0.98 * double(expected.size())) << "mode " << mode << " at " << size << ": " << read;
            EXPECT_LT(worst, 0.25f) << "mode " << mode << " at " << size;
        }
    ocr.SetMatchingMode(EMatchingMode_Rms);
}

TEST(EOCR, ClassesChooseAmongThePatterns)
{
    EOCR& ocr = LearntReader();
    const EImageBW8 image = RenderFontText("0O");
    EXPECT_EQ(ocr.Recognize(&image, 256, EOCRClass_Digit), "00");
    EXPECT_EQ(ocr.GetFirstCharCode(1), '0');
    EXPECT_NE(ocr.GetSecondCharCode(1), 'O');
    EXPECT_EQ(ocr.Recognize(&image, 256, EOCRClass_UpperCase), "OO");
    EXPECT_EQ(ocr.Recognize(&image, 256, std::vector<unsigned>{EOCRClass_Digit, EOCRClass_UpperCase}), "0O");
    EXPECT_EQ(ocr.RecognizeClasses(&image, 256, {EOCRClass_UpperCase}), "O") << "as many as there are sets";
    EXPECT_EQ(ocr.Recognize(&image, 256, std::vector<unsigned>{}), "");

    // A class without patterns.
    EXPECT_EQ(ocr.Recognize(&image, 256, EOCRClass_LowerCase), "??");
    EXPECT_EQ(ocr.GetFirstCharCode(0), 0);
    EXPECT_EQ(ocr.GetFirstCharError(0), -1.f);
    EXPECT_EQ(ocr.GetCharConfidence(0), 0.f);
}

TEST(EOCR, RepastesPiecesAndCutsWideBoxes)
{
    // An H cut through by a gap of two rows.
    EImageBW8 cut = RenderFontText("H");
    for (int y = 39; y < 41; ++y)
        for (int x = 0; x < cut.GetWidth(); ++x)
            cut.SetPixel(EBW8(40), x, y);
    EOCR ocr;
    ocr.SetSegmentationMode(ESegmentationMode_KeepObjects);
    EXPECT_EQ(Segment(ocr, cut).size(), 2u);
    ocr.SetSegmentationMode(ESegmentationMode_RepasteObjects);
    const std::vector<Box> pasted = Segment(ocr, cut);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_GE(pasted[0].height, 30);

    // Two wide letters that touch make one box too wide to be a character, unless it is cut.
    TextOptions close;
    close.pitch = 24;
    const EImageBW8 touching = RenderFontText("WW", close);
    EXPECT_TRUE(Segment(ocr, touching).empty());
    ocr.SetCutLargeChars(true);
    const std::vector<Box> halves = Segment(ocr, touching);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(halves[0].left + halves[0].width, halves[1].left) << "no spacing between the parts";
    EXPECT_NEAR(halves[0].width, halves[1].width, 1);

    // With a relative spacing the parts stand apart by that share of their width.
    ocr.SetRelativeSpacing(0.1f);
    const std::vector<Box> spaced = Segment(ocr, touching);
    ASSERT_EQ(spaced.size(), 2u);
    EXPECT_NEAR(spaced[1].left - (spaced[0].left + spaced[0].width), 0.1 * spaced[0].width, 1);
}

TEST(EOCR, FiltersBySize)
{
    EOCR ocr;
    EImageBW8 image = RenderFontText("-I-");
    EXPECT_EQ(Segment(ocr, image).size(), 1u) << "the dashes are below both minima";
    ocr.SetMinCharWidth(30);
    EXPECT_EQ(Segment(ocr, image).size(), 1u) << "the I is narrow but high";
    ocr.SetRemoveNarrowOrFlat(true);
    EXPECT_TRUE(Segment(ocr, image).empty());
    ocr.SetMinCharWidth(16);
    ocr.SetMaxCharHeight(20);
    EXPECT_TRUE(Segment(ocr, image).empty()) << "too high";

    // A character cut by the ROI's edge counts only without RemoveBorder.
    EOCR border;
    const EROIBW8 roi(&image, 0, 0, 90, 80);
    EXPECT_TRUE(Segment(border, roi).empty());
    border.SetRemoveBorder(false);
    EXPECT_EQ(Segment(border, roi).size(), 1u);
    border.SetNoiseArea(10000);
    EXPECT_TRUE(Segment(border, roi).empty()) << "all is noise";
}

TEST(EOCR, HitsAndDrawsBoxesInTheView)
{
    EOCR ocr;
    const EImageBW8 image = RenderFontText("AB");
    Segment(ocr, image);
    ASSERT_EQ(ocr.GetNumChars(), 2);
    const int left = ocr.GetCharLeft(1), top = ocr.GetCharTop(1), right = ocr.GetCharRight(1),
              bottom = ocr.GetCharBottom(1);

    // At zoom 2 and pan (-10, -5), pixel (u, v) covers view pixels 2 (u - 10) to 2 (u - 10) + 1.
    int index = 7;
    EXPECT_TRUE(ocr.HitChars(2 * (left - 10), 2 * (top - 5), index, 2, 0, -10, -5));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(ocr.HitChars(2 * (right - 10) + 1, 2 * (bottom - 5) + 1, index, 2, 0, -10, -5));
    EXPECT_FALSE(ocr.HitChars(2 * (right - 10) + 2, 2 * (top - 5), index, 2, 0, -10, -5));
    EXPECT_EQ(index, -1);

    RecordingAdapter adapter;
    ocr.DrawChar(&adapter, 1, 2, 0, -10, -5);
    EXPECT_THAT(adapter.calls,
                testing::ElementsAre("Rectangle " + std::to_string(2 * (left - 10)) + " " +
                                     std::to_string(2 * (top - 5)) + " " + std::to_string(2 * (right - left + 1)) +
                                     " " + std::to_string(2 * (bottom - top + 1))));
}

TEST(EOCR, RefusesWhatItCannotDo)
{
    EOCR ocr;
    const EImageBW8 image = RenderFontText("AB");
    EROIBW8 parentless;
    EXPECT_ERROR(ocr.BuildObjects(&parentless), EError_NoImageAncestor);
    EXPECT_ERROR(ocr.BuildObjects(nullptr), EError_NullPointer);
    EXPECT_ERROR(ocr.SetMinCharWidth(-1), EError_Parameter1OutOfRange);
    EXPECT_ERROR(ocr.SetShiftYTolerance(-1), EError_Parameter1OutOfRange);
    EXPECT_ERROR(ocr.SetThreshold(256), EError_Parameter1OutOfRange);
    EXPECT_ERROR(ocr.SetThreshold(-7), EError_Parameter1OutOfRange);
    EXPECT_ERROR(ocr.NewFont(0, 9), EError_Parameter1OutOfRange);
    EXPECT_ERROR(ocr.NewFont(5, 0), EError_Parameter2OutOfRange);

    Segment(ocr, image);
    EXPECT_ERROR(ocr.LearnPattern(&image, 2, 'A', EOCRClass_UpperCase), EError_Parameter2OutOfRange);
    EXPECT_ERROR(ocr.GetCharWidth(2), EError_ParametersOutOfRange);
    EXPECT_ERROR(ocr.GetSecondCharCode(-1), EError_ParametersOutOfRange);
    EXPECT_EQ(ocr.GetFirstCharCode(2), 0);
    EXPECT_EQ(ocr.GetFirstCharError(2), -1.f);
    EXPECT_EQ(ocr.GetCharConfidence(2), -1.f);
    EXPECT_EQ(ocr.GetCharOrgX(2), -1);

    ocr.NewFont(40, 9);
    EXPECT_ERROR(ocr.LearnPattern(&image, 0, 'A', EOCRClass_UpperCase), EError_CharacterTooSmall);
    EXPECT_EQ(ocr.GetNumPatterns(), 0);

    ocr.NewFont(5, 9);
    // The characters were found in the whole image: the other half, or another image, holds no such character.
    const EImageBW8 other = RenderFontText("XY");
    EROIBW8 half(const_cast<EImageBW8*>(&image), image.GetWidth() / 2, 0, image.GetWidth() / 2, image.GetHeight());
    EXPECT_ERROR(ocr.LearnPattern(&half, 0, 'A', EOCRClass_UpperCase), EError_Parameter1OutOfRange);
    EXPECT_ERROR(ocr.LearnPattern(&other, 0, 'A', EOCRClass_UpperCase), EError_Parameter1OutOfRange);
    EXPECT_EQ(ocr.GetNumPatterns(), 0);
    EXPECT_ERROR(ocr.LearnPattern(&image, 0, 300, EOCRClass_UpperCase), EError_CharacterCodeOutOfRange);
    EXPECT_EQ(ocr.GetNumPatterns(), 0);
    ocr.LearnPattern(&image, 0, 'B', EOCRClass_UpperCase);
    EXPECT_ERROR(ocr.SetPatternCode(1, 'A'), EError_ParametersOutOfRange);
    ocr.SetPatternCode(0, 'A');
    EXPECT_EQ(ocr.Recognize(&image, 256), "AA");
}

TEST(EOCR, LearnsAtTheLastLevelOrAtANewOne)
{
    EOCR ocr;
    const EImageBW8 image = RenderFontText("A");
    Segment(ocr, image);
    const int level = ocr.GetThresholdLevel();
    EXPECT_GT(level, 40);
    EXPECT_LE(level, 200);

    // A level set after the segmentation is the last level; an absurdly low one learns a full box.
    ocr.SetThreshold(1);
    EXPECT_EQ(ocr.GetThresholdLevel(), 1);
    ocr.LearnPattern(&image, 0, 'A', EOCRClass_UpperCase);
    ocr.SetThreshold(-4);
    ocr.LearnPattern(&image, 0, 'A', EOCRClass_UpperCase, false);
    EXPECT_EQ(ocr.Recognize(&image, 1), "A");
    EXPECT_EQ(ocr.GetFirstCharError(0), 0.f) << "the pattern learnt at the automatic level";
    EXPECT_GT(ocr.GetSecondCharError(0), -2.f);
}

TEST(EOCR, KeepsItsFontInAFile)
{
    EOCR& learnt = LearntReader();
    learnt.SetMatchingMode(EMatchingMode_Standard);
    learnt.SetCharSpacing(5);
    learnt.SetRelativeThreshold(0.25f);
    learnt.SetPatternClass(3, EOCRClass_Digit | EOCRClass_Special);
    const TemporaryFolder folder;
    const std::string path = folder.File("font.ocr");
    {
        auto writer = ESerializer::CreateFileWriter(path);
        learnt.Serialize(writer.get());
        writer->Close();
    }
    learnt.SetMatchingMode(EMatchingMode_Rms);
    learnt.SetCharSpacing(8);
    learnt.SetRelativeThreshold(0.5f);
    learnt.SetPatternClass(3, EOCRClass_Digit);
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x45\x4F\x10\x1A", 4));
    EXPECT_EQ(bytes.size(), 4 + 21 * 4 + 4 + 36 * (16 + 45));

    EOCR loaded;
    loaded.Load(path);
    EXPECT_EQ(loaded.GetMatchingMode(), EMatchingMode_Standard);
    EXPECT_EQ(loaded.GetCharSpacing(), 5);
    EXPECT_EQ(loaded.GetRelativeThreshold(), 0.25f);
    EXPECT_EQ(loaded.GetPatternClass(3), EOCRClass_Digit | EOCRClass_Special);
    ASSERT_EQ(loaded.GetNumPatterns(), 36);
    const EImageBW8 image = RenderFontText(Shuffled(3));
    EXPECT_EQ(loaded.Recognize(&image, 256), Shuffled(3));
    EXPECT_EQ(loaded.GetFirstCharError(5), 0.f);

    // A file cut short, or damaged, changes nothing.
    const std::string shortPath = folder.File("short.ocr"), badPath = folder.File("bad.ocr");
    WriteFile(shortPath, bytes.substr(0, bytes.size() - 10));
    std::string damaged = bytes;
    damaged[4] = 9; // the text colour
    WriteFile(badPath, damaged);
    loaded.NewFont(6, 10);
    EXPECT_ERROR(loaded.Load(shortPath), EError_FileErrorWhileReading);
    EXPECT_ERROR(loaded.Load(badPath), EError_BadFileFormat);
    EXPECT_ERROR(loaded.Load(folder.File("none.ocr")), EError_CouldNotOpenFile);
    WriteFile(badPath, "not a font at all");
    EXPECT_ERROR(loaded.Load(badPath), EError_BadFileFormat);
    EXPECT_EQ(loaded.GetNumPatterns(), 0);
    EXPECT_EQ(loaded.GetPatternWidth(), 6);
    EXPECT_EQ(loaded.GetMatchingMode(), EMatchingMode_Standard);
}

} // namespace

namespace
{

TEST(EOCR, ShiftsWithinTheTolerancesOnlyImproveTheFit)
{
    EOCR& ocr = LearntReader();
    TextOptions options;
    options.size = 53;
    options.noise = 10;
    const EImageBW8 image = RenderFontText(Shuffled(4), options);
    auto errors = [&] {
        EXPECT_EQ(ocr.Recognize(&image, 256), Shuffled(4));
        std::vector<float> found;
        found.reserve(ocr.GetNumChars());
        for (int i = 0; i < ocr.GetNumChars(); ++i)
            found.push_back(ocr.GetFirstCharError(i));
        return found;
    };
    const std::vector<float> unshifted = errors();
    ocr.SetShiftXTolerance(2);
    ocr.SetShiftYTolerance(1);
    ocr.SetShiftingMode(EShiftingMode_Chars);
    const std::vector<float> perChar = errors();
    ocr.SetShiftingMode(EShiftingMode_Text);
    const std::vector<float> perText = errors();
    ocr.SetShiftXTolerance(0);
    ocr.SetShiftYTolerance(0);

    float sumUnshifted = 0, sumPerChar = 0, sumPerText = 0;
    for (size_t i = 0; i < unshifted.size(); ++i)
    {
        EXPECT_LE(perChar[i], unshifted[i]) << i;
        sumUnshifted += unshifted[i];
        sumPerChar += perChar[i];
        sumPerText += perText[i];
    }
    EXPECT_LT(sumPerChar, sumUnshifted) << "some character fits better moved";
    EXPECT_LE(sumPerText, sumUnshifted + 1e-4f);
    EXPECT_LE(sumPerChar, sumPerText + 1e-4f) << "a shift per character fits at least as well as one for all";
}

TEST(EOCR, ATextWithoutCharactersIsReadAtOnceWhateverTheShiftTolerance)
{
    // Without a box to bound them, these tolerances once asked for every shift of a square 4 billion pixels wide.
    EOCR ocr;
    ocr.SetShiftXTolerance(std::numeric_limits<int>::max());
    ocr.SetShiftYTolerance(std::numeric_limits<int>::max());
    const EImageBW8 blank(64, 32);
    EXPECT_EQ(ocr.Recognize(&blank, 8), "");
}

} // namespace

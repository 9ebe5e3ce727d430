#include "matrixcode/EMatrixCodeReader.h"

#include "GridFixtures.h"
#include "core/Zarn.h"
#include "core/engine/Sanitizers.h"
#include "support/Images.h"
#include "support/RecordingAdapter.h"
#include "support/symbols/SymbolRenderer.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <random>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;
using namespace std::string_literals;
using testing::ElementsAre;

namespace
{

const std::string kText = "Ambrix";

/// An empty result if nothing is read.
EMatrixCode Read(const EROIBW8& image, EMatrixCodeReader&& reader = {})
{
    EMatrixCode code;
    ErrorOf([&] { code = reader.Read(&image); });
    return code;
}

EImageBW8 Picture(int rows, int columns, const RenderOptions& options = {})
{
    return RenderSymbol(EncodeDataMatrix(kText, rows, columns), options).image;
}

double DistanceBetween(const EPoint& found, ImagePoint truth)
{
    return std::hypot(found.X - truth.x, found.Y - truth.y);
}

} // namespace

TEST(MatrixCodeReader, ReadsEveryEcc200SizeFromBothEncoders)
{
    for (int index = ELogicalSize_10x10; index <= ELogicalSize_16x48; ++index)
    {
        const auto size = ZarnMatrixCode::SizeOf(static_cast<ELogicalSize>(index));
        SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.columns));
        const std::string text = RandomText(2 * size.dataCodewords, "0123456789");
        std::vector patterns{EncodeDataMatrix(text, size.rows, size.columns)};
        if (index != ELogicalSize_144x144)
            patterns.push_back(EncodeWithDmtx(text, DmtxEncodation::Ascii, size.rows, size.columns));
        for (const ModulePattern& pattern : patterns)
        {
            const EMatrixCode code = Read(RenderSymbol(pattern).image);
            EXPECT_EQ(code.GetDecodedString(), text);
            EXPECT_EQ(code.GetLogicalSize(), index);
            EXPECT_EQ(code.GetNumColumns(), pattern.Columns());
            EXPECT_EQ(code.GetNumRows(), pattern.Rows());
            EXPECT_EQ(code.GetFamily(), EFamily_ECC200);
            EXPECT_EQ(code.GetErrorsCorrected(), 0);
        }
    }
}

TEST(MatrixCodeReader, ReturnsTheExactBytes)
{
    const std::string macro = "[)>\03605\035DATA\036\004", zeros = "\0A\0"s;
    const std::string binary = RandomText(278, "\x80\x91\xA2\xB3\xC4\xD5\xE6\xFF");
    std::vector<std::pair<ModulePattern, std::string>> cases{
        {EncodeDataMatrix("1234A", 10, 10), "1234A"},
        {EncodeDataMatrix(zeros, 12, 12), zeros},
        {EncodeDataMatrix(binary, 64, 64), binary},
        {EncodeWithZint(BARCODE_DATAMATRIX, macro), macro},
        {EncodeWithZint(BARCODE_DATAMATRIX, "[10]ABCDEFGHIJKL[21]MNOPQRSTUVWX", {.inputMode = GS1_MODE}),
         "10ABCDEFGHIJKL\03521MNOPQRSTUVWX"}};
    for (int encodation = 0; encodation <= static_cast<int>(DmtxEncodation::Base256); ++encodation)
        cases.emplace_back(EncodeWithDmtx("AMBRIX 12345", static_cast<DmtxEncodation>(encodation)), "AMBRIX 12345");

    for (const auto& [pattern, text] : cases)
    {
        const EMatrixCode code = Read(RenderSymbol(pattern).image);
        EXPECT_EQ(code.GetDecodedString(), text);
        EXPECT_EQ(code.GetDecodedData(), ByteArray(text.begin(), text.end()));
    }
}

TEST(MatrixCodeReader, ReadsTurnedInvertedAndMirroredSymbols)
{
    constexpr double kScale = 8;
    for (const auto& [rows, columns] : {std::pair{16, 16}, {12, 26}})
        for (const double angle : {0, 30, 90, 200})
            for (const int variant : {0, 1, 2, 3})
            {
                const bool inverted = variant & 1, mirrored = variant & 2;
                SCOPED_TRACE(testing::Message() << columns << " columns, " << angle << " degrees, variant " << variant);
                const auto [image, placement] =
                    RenderSymbol(EncodeDataMatrix(kText, rows, columns), {.scale = kScale,
                                                                          .mirrored = mirrored,
                                                                          .angle = angle,
                                                                          .ink = inverted ? 255 : 0,
                                                                          .background = inverted ? 0 : 255});
                const EMatrixCode code = Read(image);
                EXPECT_EQ(code.GetDecodedString(), kText);
                EXPECT_EQ(code.GetContrastMode(),
                          inverted ? EMatrixCodeContrastMode_WhiteOnBlack : EMatrixCodeContrastMode_BlackOnWhite);
                EXPECT_EQ(code.GetFlipping(), mirrored ? EFlipping_Yes : EFlipping_No);
                EXPECT_LT(DistanceBetween(code.GetCenter(), placement.Centre()), kScale / 2);

                // Corners are refined along x and y in turn. In this pose that slides one 6 pixels along its bar.
                const bool slides = columns == 26 && angle == 200 && mirrored;
                for (int k = 0; k < 4; ++k)
                    EXPECT_LT(DistanceBetween(code.GetCorner(k), placement.Corners(0.5)[k]),
                              kScale * (slides && k == 2 ? 0.7 : 0.5))
                        << k;
            }
}

// At 2 pixels a module the clock track lies within 2 pixels of the edge, nearer than the transitions are first counted.
TEST(MatrixCodeReader, ReadsSymbolsOfTwoPixelsAModuleTurnedAndOffTheGrid)
{
    constexpr double kScale = 2;
    const std::string text = "2718281";
    const ModulePattern pattern = EncodeWithDmtx(text, DmtxEncodation::Ascii, 14, 14);
    for (const double angle : {0, 6, 12, 18, 24, 27})
        for (const double offset : {0.0, 0.5})
        {
            SCOPED_TRACE(testing::Message() << angle << " degrees, " << offset << " px off");
            const auto [image, placement] = RenderSymbol(pattern, {.scale = kScale,
                                                                   .angle = angle,
                                                                   .samplesPerSide = 16,
                                                                   .width = 48,
                                                                   .height = 48,
                                                                   .centre = ImagePoint{24 + offset, 24 + offset}});
            const EMatrixCode code = Read(image);
            EXPECT_EQ(code.GetDecodedString(), text);
            if (!code.GetDecodedString().empty())
            {
                EXPECT_LT(DistanceBetween(code.GetCenter(), placement.Centre()), kScale);
            }
        }
}

TEST(MatrixCodeReader, ReadsTheOlderFamilies)
{
    ModulePattern known = KnownEcc050Symbol();
    for (const int errors : {0, 1})
    {
        const EMatrixCode code = Read(RenderSymbol(known).image);
        EXPECT_EQ(code.GetDecodedString(), "AB12-X");
        EXPECT_EQ(code.GetFamily(), EFamily_ECC050);
        EXPECT_EQ(code.GetLogicalSize(), ELogicalSize_13x13);
        EXPECT_EQ(code.GetErrorsCorrected(), errors);
        known.Flip(5, 5);
    }

    for (int family = EFamily_ECC000; family <= EFamily_ECC140; ++family)
    {
        const ModulePattern pattern =
            EncodeEcc140(Ecc140Message("42", Ecc140Format::Base11), static_cast<Ecc140Family>(family), 9 + 10 * family);
        const EMatrixCode code =
            Read(RenderSymbol(pattern, {.mirrored = family % 2 == 1, .angle = 50.0 * family}).image);
        EXPECT_EQ(code.GetDecodedString(), "42") << family;
        EXPECT_EQ(code.GetFamily(), family);
    }
}

TEST(MatrixCodeReader, EveryStrategyReadsOnItsOwn)
{
    for (int mode = 0; mode < MatrixCodeSearchParams::kNumPreprocessingModes; ++mode)
        for (const bool inverted : {false, true})
        {
            if (mode == (inverted ? 6 : 5))
                continue; // Each of these two brings out one kind of ink.
            SCOPED_TRACE(testing::Message() << "mode " << mode << (inverted ? ", inverted" : ""));
            const EImageBW8 image = Picture(
                16, 16, {.scale = 6, .angle = 20, .ink = inverted ? 200 : 60, .background = inverted ? 60 : 200});
            EMatrixCodeReader reader;
            reader.GetSearchParams().PreprocessingModes.assign(MatrixCodeSearchParams::kNumPreprocessingModes, mode);
            const EMatrixCode code = Read(image, std::move(reader));
            EXPECT_EQ(code.GetDecodedString(), kText);
            EXPECT_EQ(code.GetContrastMode(), inverted ? 1 : 0);
        }
}

TEST(MatrixCodeReader, ALearntInversionLooksForTheOppositeContrast)
{
    const EImageBW8 image = Picture(16, 16, {.ink = 90, .background = 160});
    EMatrixCodeReader reader;
    reader.GetSearchParams().PreprocessingModes = {6};
    reader.GetSearchParams().RemoveContrast(EMatrixCodeContrastMode_WhiteOnBlack);
    const EMatrixCode code = reader.Read(&image);
    EXPECT_EQ(code.GetContrastMode(), EMatrixCodeContrastMode_BlackOnWhite);
    EXPECT_EQ(code.GetLocationThreshold(), 1); // That of a binary image.
}

TEST(MatrixCodeReader, ReadsColumnsOfUnevenWidthWhereTheyWereMeasured)
{
    // As on a bottle: in the middle, the columns lie more than a module from where even spacing would put them.
    const ModulePattern pattern = EncodeDataMatrix(kText, 24, 24);
    const EImageBW8 image = MakeImage(232, 232, [&](int x, int y) {
        const double u = (x - 19.5) / 192, v = (y - 19.5) / 192;
        const bool inside = u >= 0 && u < 1 && v >= 0 && v < 1;
        return inside && pattern.IsInk(int(24 * (u + 0.25 * u * (1 - u))), int(24 * v)) ? 40 : 210;
    });
    const EMatrixCode code = Read(image);
    EXPECT_EQ(code.GetDecodedString(), kText);
    EXPECT_EQ(code.GetLogicalSize(), ELogicalSize_24x24);
}

TEST(MatrixCodeReader, FindsASmallNoisySymbolInALargeImage)
{
    const EImageBW8 image = Picture(20, 20,
                                    {.sideRatio = 0.93,
                                     .angle = 111,
                                     .ink = 70,
                                     .background = 170,
                                     .noise = 10,
                                     .width = 800,
                                     .height = 620,
                                     .centre = ImagePoint{610, 150}});
    EXPECT_EQ(Read(image).GetDecodedString(), kText);
}

TEST(MatrixCodeReader, PassesOverACandidateThatIsTooSmallForTheAllowedSizes)
{
    const std::string text = RandomText(100, "ABC");
    EImageBW8 image =
        RenderSymbol(EncodeDataMatrix(text, 52, 52),
                     {.scale = 4, .ink = 225, .width = 290, .height = 250, .centre = ImagePoint{120, 125}})
            .image;
    DrawSymbol(image, EncodeDataMatrix("1", 10, 10), {.scale = 4, .centre = ImagePoint{260, 60}});
    EMatrixCodeReader reader;
    EXPECT_EQ(reader.Read(&image).GetDecodedString(), "1");
    reader.GetSearchParams().LogicalSizes.Clear();
    reader.GetSearchParams().AddLogicalSize(ELogicalSize_52x52);
    EXPECT_EQ(reader.Read(&image).GetDecodedString(), text);
}

TEST(MatrixCodeReader, RefusesWhatTheSearchParametersExclude)
{
    const EImageBW8 image = Picture(14, 14, {.scale = 4});
    const std::function<void(MatrixCodeSearchParams&)> exclusions[] = {
        [](auto& params) { params.RemoveLogicalSize(ELogicalSize_14x14); },
        [](auto& params) { params.RemoveContrast(EMatrixCodeContrastMode_BlackOnWhite); },
        [](auto& params) { params.RemoveFlipping(EFlipping_No); },
        [](auto& params) { params.RemoveFamily(EFamily_ECC200); }};
    for (const auto& exclude : exclusions)
    {
        EMatrixCodeReader reader;
        reader.GetSearchParams().LogicalSizes.Clear();
        reader.GetSearchParams().AddLogicalSize(ELogicalSize_14x14);
        reader.GetSearchParams().AddLogicalSize(ELogicalSize_64x64);
        EXPECT_EQ(reader.Read(&image).GetDecodedString(), kText);
        exclude(reader.GetSearchParams());
        EXPECT_NE(ErrorOf([&] { reader.Read(&image); }), EError_Ok) << &exclude - exclusions;
    }
}

TEST(MatrixCodeReader, LearnsAsTheMaskSays)
{
    const EImageBW8 square = Picture(16, 16), mirrored = Picture(12, 26, {.mirrored = true});
    EMatrixCodeReader reader;
    const MatrixCodeSearchParams& params = reader.GetSearchParams();
    EXPECT_EQ(reader.Learn(&square).GetDecodedString(), kText);
    EXPECT_THAT(params.LogicalSizes, ElementsAre(ELogicalSize_16x16));
    EXPECT_THAT(params.Contrasts, ElementsAre(EMatrixCodeContrastMode_BlackOnWhite));
    EXPECT_THAT(params.Flippings, ElementsAre(EFlipping_No));
    EXPECT_THAT(params.Families, ElementsAre(EFamily_ECC200));
    EXPECT_THAT(params.PreprocessingModes, ElementsAre(0));

    reader.SetLearnMaskElement(LearnParam_LogicalSize, false);
    reader.SetLearnMaskElement(LearnParam_Flipping, false);
    reader.LearnMore(&mirrored);
    reader.LearnMore(&mirrored);
    const EImageBW8 blank(40, 40);
    EXPECT_ERROR(reader.Learn(&blank), EError_CouldNotLocateMatrixCode);
    EXPECT_THAT(params.LogicalSizes, ElementsAre(ELogicalSize_16x16, ELogicalSize_12x26));
    EXPECT_THAT(params.Flippings, ElementsAre(EFlipping_No, EFlipping_Yes, EFlipping_Yes));
    EXPECT_THAT(params.Families, ElementsAre(EFamily_ECC200));
    EXPECT_EQ(reader.Read(&square).GetLogicalSize(), ELogicalSize_16x16);
    EXPECT_EQ(reader.Read(&mirrored).GetLogicalSize(), ELogicalSize_12x26);

    reader.Reset();
    EXPECT_EQ(params.LogicalSizes.GetCount(), 51);
    EXPECT_EQ(params.PreprocessingModes.size(), 9u);
    EXPECT_FALSE(reader.GetLearnMaskElement(LearnParam_Flipping));
}

TEST(MatrixCodeReader, SaysWhyItReadNothingAndRestoresTheAngleUnit)
{
    const AngleUnitPelk grades(EAngleUnit_Grades);
    EMatrixCodeReader reader;
    EImageBW8 good = Picture(16, 16, {.angle = 40});
    EXPECT_TRUE(reader.Read(&good).IsFound());

    ModulePattern ruined = EncodeDataMatrix(kText, 14, 14);
    for (int module = 0; module < 100; ++module)
        ruined.Flip(2 + module % 10, 2 + module / 10);
    const EImageBW8 undecodable = RenderSymbol(ruined, {.scale = 4}).image;
    EXPECT_ERROR(reader.Read(&undecodable), EError_CouldNotDecodeSymbol);

    for (const EImageBW8& empty : {EImageBW8(200, 100), RandomImage(1, 1), RandomImage(300, 2)})
        EXPECT_ERROR(reader.Read(&empty), EError_CouldNotLocateMatrixCode);
    const EROIBW8 unattached, outside(&good, 50, 50, 500, 500);
    EXPECT_ERROR(reader.Read(nullptr), EError_NullPointer);
    EXPECT_ERROR(reader.Read(&unattached), EError_NoImageAncestor);
    EXPECT_ERROR(reader.Read(&outside), EError_RoiOutsideImage);

    reader.SetTimeOut(0);
    EXPECT_ERROR(reader.Read(&good), EError_TimeoutReached);
    reader.GetSearchParams().PreprocessingModes = {9};
    EXPECT_ERROR(reader.Read(&good), EError_Parameter1OutOfRange);
    reader.GetSearchParams().Families.Clear();
    EXPECT_ERROR(reader.Read(&good), EError_CouldNotLocateMatrixCode);
    EXPECT_EQ(Zarn::GetAngleUnit(), EAngleUnit_Grades);
}

TEST(MatrixCodeGrading, MeasuresACleanSymbol)
{
    const std::pair<EImageBW8, const char*> cases[] = {
        {Picture(16, 16, {.scale = 8, .ink = 30, .background = 230}), "square"},
        {Picture(12, 26, {.scale = 8, .mirrored = true, .angle = 90, .ink = 230, .background = 30}), "rectangle"}};
    for (const auto& [image, name] : cases)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Read(image).GetSymbolContrast(), 0);
        EMatrixCodeReader reader;
        reader.SetComputeGrading(true);
        const EMatrixCode code = reader.Read(&image);
        EXPECT_NEAR(code.GetSymbolContrast(), 0.78, 0.02);
        EXPECT_NEAR(code.GetMeasuredPrintGrowth(), 1, 0.1);
        EXPECT_NEAR(code.GetPrintGrowth(), 0, 0.1);
        EXPECT_LT(code.GetAxialNonUniformity(), 0.03);
        EXPECT_EQ(code.GetUnusedErrorCorrection(), 1);
        EXPECT_EQ(code.GetOverallGrade(), 4);
    }
}

TEST(MatrixCodeGrading, GradesEachFlawOnItsOwn)
{
    ModulePattern pattern = EncodeDataMatrix(kText, 16, 16);
    for (const int place : {3, 7, 11})
        pattern.Flip(place, place);
    const EImageBW8 image = RenderSymbol(pattern, {.scale = 20, .rowHeight = 22, .ink = 100, .background = 180}).image;

    EMatrixCodeReader reader;
    reader.SetComputeGrading(true);
    reader.SetNominalPrintGrowth(1.5f);
    reader.SetMinimumPrintGrowth(1.25f);
    const EMatrixCode code = reader.Read(&image);
    EXPECT_EQ(code.GetSymbolContrastGrade(), 1);
    EXPECT_EQ(code.GetAxialNonUniformityGrade(), 2);
    EXPECT_EQ(code.GetUnusedErrorCorrectionGrade(), 3);
    EXPECT_NEAR(code.GetPrintGrowth(), -2, 0.2);
    EXPECT_EQ(code.GetPrintGrowthGrade(), 0);
    EXPECT_EQ(code.GetOverallGrade(), 0);
}

TEST(MatrixCodeDrawing, MarksTheCorrectedModulesWhereTheyLieInTheTopImage)
{
    const ModulePattern printed = EncodeDataMatrix(kText, 16, 16);
    ModulePattern seen = printed;
    for (const int place : {3, 7, 11})
        seen.Flip(place, place);
    auto [image, placement] = RenderSymbol(seen, {.scale = 8, .ink = 30, .background = 230});
    const EROIBW8 roi(&image, 10, 20, 170, 160);
    EMatrixCodeReader reader;
    reader.SetComputeGrading(true);
    const EMatrixCode code = reader.Read(&roi);
    EXPECT_EQ(code.GetErrorsCorrected(), 3);
    EXPECT_EQ(code.GetUnusedErrorCorrection(), 0.5f);

    RecordingAdapter adapter;
    code.DrawCorrectedModules(&adapter, 2, 0, 5, 0);
    size_t next = 0;
    for (const int place : {3, 7, 11})
    {
        // A frame, then two diagonals or a dot.
        next += printed.IsInk(place, place) ? 6 : 5;
        const DeviceSegment mark = adapter.lines.at(next - 1);
        const EPoint middle((mark.x0 + mark.x1) / 4.f - 5, (mark.y0 + mark.y1) / 4.f);
        EXPECT_LT(DistanceBetween(middle, placement.At(place + 0.5, place + 0.5)), 3) << place;
    }
    EXPECT_EQ(adapter.lines.size(), next);
}

TEST(MatrixCodeDrawing, OutlinesTheSymbolAndItsTracks)
{
    RecordingAdapter adapter;
    EMatrixCode().Draw(&adapter);
    EMatrixCode().DrawCorrectedModules(&adapter);
    EXPECT_TRUE(adapter.calls.empty());
    EXPECT_ERROR(EMatrixCode().GetCorner(4), EError_Parameter1OutOfRange);

    const auto [image, placement] = RenderSymbol(EncodeDataMatrix(kText, 12, 26), {.scale = 8, .angle = 90});
    Read(image).Draw(&adapter);
    constexpr size_t kCrosses = 10 + 3 * 2, kOutline = 4, kInnerEdges = 5, kSeparators = 23 + 9;
    ASSERT_EQ(adapter.lines.size(), kCrosses + kOutline + kInnerEdges + kSeparators);
    const auto startOf = [&](size_t line) { return EPoint(adapter.lines[line].x0, adapter.lines[line].y0); };
    for (int k = 0; k < 4; ++k)
        EXPECT_LT(DistanceBetween(startOf(kCrosses + k), placement.Corners()[k]), 3) << k;
    EXPECT_LT(DistanceBetween(startOf(kCrosses + kOutline + 2), placement.At(1, 11)), 3);
    EXPECT_LT(DistanceBetween(startOf(adapter.lines.size() - 1), placement.At(25, 10)), 3);
}

// zint refuses empty data; libdmtx latches and unlatches again in C40, and in EDIFACT unlatches in the first value.
TEST(MatrixCodeReader, ReadsASymbolWithoutData)
{
    std::vector<std::pair<ModulePattern, EFamily>> cases{
        {EncodeWithDmtx("", DmtxEncodation::C40), EFamily_ECC200},
        {EncodeWithDmtx("", DmtxEncodation::Edifact, 12, 26), EFamily_ECC200}};
    for (int family = EFamily_ECC000; family <= EFamily_ECC140; ++family)
        cases.emplace_back(EncodeEcc140(Ecc140Message("", static_cast<Ecc140Format>(family)),
                                        static_cast<Ecc140Family>(family), 11 + 4 * family),
                           static_cast<EFamily>(family));
    for (const auto& [pattern, family] : cases)
    {
        SCOPED_TRACE(testing::Message() << pattern.Rows() << " x " << pattern.Columns() << ", family " << family);
        const EImageBW8 image = RenderSymbol(pattern).image;
        EMatrixCode code;
        EXPECT_EQ(ErrorOf([&] { code = EMatrixCodeReader().Read(&image); }), EError_Ok);
        EXPECT_TRUE(code.IsFound());
        EXPECT_EQ(code.GetDecodedString(), "");
        EXPECT_TRUE(code.GetDecodedData().empty());
        EXPECT_EQ(code.GetFamily(), family);
        EXPECT_EQ(code.GetNumColumns(), pattern.Columns());
    }
}

// The code is linear: the modules inside the frames of two symbols of one size, added bit by bit, make a symbol too.
// Where the two differ only in their last codeword, the sum holds seven zero codewords, which read as the byte 255
// each: no encoder fits that text in eight codewords.
TEST(MatrixCodeReader, DropsADecodeThatNoSymbolOfItsSizeCouldHold)
{
    const ModulePattern first = EncodeWithDmtx("ABCDEFGH", DmtxEncodation::Ascii, 14, 14),
                        second = EncodeWithDmtx("ABCDEFGI", DmtxEncodation::Ascii, 14, 14);
    ModulePattern sum = first;
    for (int row = 1; row < 13; ++row)
        for (int column = 1; column < 13; ++column)
            sum.Set(column, row, first.IsInk(column, row) != second.IsInk(column, row));

    const DecodedGrid decoded(sum);
    ASSERT_EQ(decoded.error, EError_Ok);
    ASSERT_EQ(decoded.text, std::string(7, '\xFF') + "\x02"); // 'H' + 1 XOR 'I' + 1
    const EImageBW8 image = RenderSymbol(sum).image;
    EXPECT_EQ(ErrorOf([&] { EMatrixCodeReader().Read(&image); }), EError_CouldNotDecodeSymbol);
}

namespace
{

/// Dark squares of print scattered over light paper, both a little noisy: many blobs, and none a symbol.
EImageBW8 PrintWithoutSymbol(int width, int height)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<int> grain(0, 29);
    EImageBW8 image = MakeImage(width, height, [&](int, int) { return 200 + grain(random) % 20; });
    std::uniform_int_distribution<int> side(6, 40), left(0, width - 41), top(0, height - 41);
    for (int square = 0; square < width * height / 2000; ++square)
    {
        const int s = side(random), x0 = left(random), y0 = top(random);
        for (int y = y0; y < y0 + s; ++y)
            for (int x = x0; x < x0 + s; ++x)
                image.SetPixel(static_cast<uint8_t>(30 + grain(random)), x, y);
    }
    return image;
}

/// A sanitizer's allocator keeps what is freed, so that the peak says nothing of the read.
constexpr bool kSanitized = kAddressSanitizer || kThreadSanitizer;

long StatusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

/// A read in a fresh process, with the growth of its peak and of its resident memory once it is over, in megabytes.
struct ReadGrowth
{
    long error = 0, peak = 0, left = 0;
};

ReadGrowth ReadInChild(const EImageBW8& image, std::optional<uint32_t> timeOut = {})
{
    int channel[2];
    if (pipe(channel) != 0)
        return {-1};
    const pid_t child = fork();
    if (child == 0)
    {
        const long before = StatusKilobytes("VmRSS");
        EMatrixCodeReader reader;
        if (timeOut)
            reader.SetTimeOut(*timeOut);
        const ReadGrowth growth = {ErrorOf([&] { reader.Read(&image); }), (StatusKilobytes("VmHWM") - before) / 1024,
                                   (StatusKilobytes("VmRSS") - before) / 1024};
        _exit(write(channel[1], &growth, sizeof(growth)) == sizeof(growth) ? 0 : 1);
    }
    close(channel[1]);
    ReadGrowth growth = {-1};
    if (child < 0 || read(channel[0], &growth, sizeof(growth)) != sizeof(growth))
        growth = {-1};
    close(channel[0]);
    int status = 0;
    if (child > 0 && (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
        growth = {-1};
    return growth;
}

} // namespace

// One read in a fresh process, which the heap would otherwise have grown for: the buffers of each pass, split by the
// small entries kept among them, grew it by a few buffers a pass (by about 120 MB on this image), where the read holds
// about 30 MB.
TEST(MatrixCodeReader, AReadKeepsToTheMemoryThatItHolds)
{
    if (kSanitized)
        GTEST_SKIP() << "A sanitizer's own memory hides that of the read.";
    constexpr long kMostGrowthMegabytes = 72;
    const ReadGrowth growth = ReadInChild(PrintWithoutSymbol(1200, 900));
    EXPECT_EQ(growth.error, EError_CouldNotDecodeSymbol);
    EXPECT_LT(growth.peak, kMostGrowthMegabytes);
}

// The objects of a large image took tens of megabytes of runs, which the heap kept once they were freed, until the
// whole heap was trimmed for every read: a stall for the other threads of the program. Those buffers are mapped now,
// and go back by themselves.
TEST(MatrixCodeReader, AReadOfALargeImageGivesItsMemoryBackWithoutTrimmingTheHeap)
{
    if (kSanitized)
        GTEST_SKIP() << "A sanitizer's own memory hides that of the read.";
    constexpr uint32_t kTimeOut = 3'000'000;
    constexpr long kMostLeftMegabytes = 24;
    const ReadGrowth growth = ReadInChild(RandomImage(6000, 4000, 7), kTimeOut);
    EXPECT_NE(growth.error, -1);
    EXPECT_LT(growth.left, kMostLeftMegabytes) << "of a peak of " << growth.peak << " MB";
}

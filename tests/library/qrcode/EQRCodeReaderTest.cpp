#include "qrcode/QRCode.h"

#include "core/Zarn.h"
#include "core/drawing/ImageDC.h"
#include "support/Images.h"
#include "support/Points.h"
#include "support/symbols/SymbolRenderer.h"
#include "support/symbols/TestEncoders.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <set>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

using Messages = std::multiset<std::string>;

ModulePattern Symbol(const std::string& text, int version, QrLevel level = QrLevel::M)
{
    return EncodeWithQrEncode({{QrMode::Byte, text}}, {version, level});
}

Messages MessagesOf(const std::vector<EQRCode>& codes)
{
    Messages messages;
    for (const EQRCode& code : codes)
    {
        std::string message;
        for (const EQRCodeDecodedStreamPart& part : code.GetDecodedStream().GetParts())
            message.append(part.GetData().begin(), part.GetData().end());
        messages.insert(message);
    }
    return messages;
}

EImageBW8 WhiteImage(int width, int height)
{
    return MakeImage(width, height, [](int, int) { return 255; });
}

void Fill(ModulePattern& pattern, int left, int top, int width, int height, bool ink)
{
    for (int x = left; x < left + width; ++x)
        for (int y = top; y < top + height; ++y)
            pattern.Set(x, y, ink);
}

/// With its separator, 9 x 9 modules.
void AddFinderPattern(ModulePattern& pattern, int left, int top)
{
    for (int inset = 0; inset < 4; ++inset)
        Fill(pattern, left + inset, top + inset, 9 - 2 * inset, 9 - 2 * inset, inset % 2 == 1);
}

void ExpectLocated(const EQRCode& code, const SymbolPlacement& placement)
{
    const auto at = [&](double x, double y) { return IsAt(placement.At(x, y).x, placement.At(x, y).y, 2); };
    const double size = 4 * code.GetVersion() + 17;
    EXPECT_THAT(code.GetGeometry().GetCorners(),
                testing::ElementsAre(at(size, 0), at(0, 0), at(0, size), at(size, size)));
    EXPECT_THAT(code.GetGeometry().GetFinderCentres(),
                testing::ElementsAre(at(size - 3.5, 3.5), at(3.5, 3.5), at(3.5, size - 3.5)));
}

/// The image seen through a lens whose spread of a point is a Gaussian of the given standard deviation in pixels.
EImageBW8 Blurred(const EImageBW8& image, double sigma)
{
    const int width = image.GetWidth(), height = image.GetHeight(), reach = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> weights(2 * reach + 1);
    for (int i = -reach; i <= reach; ++i)
        weights[i + reach] = std::exp(-i * i / (2 * sigma * sigma));
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    const auto along = [&](int x, int y, int dx, int dy, const auto& level) {
        double sum = 0;
        for (int i = -reach; i <= reach; ++i)
            sum +=
                weights[i + reach] * level(std::clamp(x + i * dx, 0, width - 1), std::clamp(y + i * dy, 0, height - 1));
        return sum / total;
    };
    std::vector<double> rows(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[size_t(y) * width + x] =
                along(x, y, 1, 0, [&](int u, int v) { return double(image.GetPixel(u, v).Value); });
    return MakeImage(width, height, [&](int x, int y) {
        return static_cast<int>(
            std::lround(along(x, y, 0, 1, [&](int u, int v) { return rows[size_t(v) * width + u]; })));
    });
}

std::string FailureOf(const std::function<void()>& call)
{
    try
    {
        call();
        return {};
    }
    catch (const EException& exception)
    {
        EXPECT_EQ(exception.GetError(), EError_Custom);
        return exception.What();
    }
}

class InBothModes : public testing::TestWithParam<EQRCodePerspectiveMode>
{
protected:
    InBothModes() { reader.SetPerspectiveMode(GetParam()); }

    Messages Read(const EROIBW8& field) { return MessagesOf(reader.Read(field)); }

    EQRCodeReader reader;
};

INSTANTIATE_TEST_SUITE_P(EQRCodeReader, InBothModes,
                         testing::Values(EQRCodePerspectiveMode_Basic, EQRCodePerspectiveMode_Improved),
                         [](const auto& mode) { return mode.index == 0 ? "Basic" : "Improved"; });

} // namespace

TEST_P(InBothModes, ReadsUprightSymbolsOfAllSizes)
{
    for (const int version : {1, 2, 7, 10, 25, 40})
    {
        SCOPED_TRACE(version);
        const auto level = static_cast<QrLevel>(version % 4);
        const RenderedSymbol rendered = RenderSymbol(Symbol("upright", version, level), {.scale = 5});
        const std::vector<EQRCode> codes = reader.Read(rendered.image);
        ASSERT_EQ(MessagesOf(codes), Messages{"upright"});
        EXPECT_EQ(codes[0].GetModel(), EQRCodeModel_Model2);
        EXPECT_EQ(codes[0].GetVersion(), version);
        EXPECT_EQ(codes[0].GetLevel(), version % 4);
        EXPECT_EQ(codes[0].GetUnusedErrorCorrection(), 1);
        ExpectLocated(codes[0], rendered.placement);
    }
}

TEST_P(InBothModes, ReadsTurnedInvertedAndMirroredSymbols)
{
    for (const int version : {2, 5})
        for (const double angle : {17, 90, 200})
            for (const int ink : {0, 255})
                for (const bool mirrored : {false, true})
                {
                    SCOPED_TRACE(testing::Message() << "version " << version << ", angle " << angle << ", ink " << ink
                                                    << ", mirrored " << mirrored);
                    const RenderedSymbol rendered = RenderSymbol(
                        Symbol("turned", version),
                        {.scale = 6, .mirrored = mirrored, .angle = angle, .ink = ink, .background = 255 - ink});
                    EXPECT_EQ(Read(rendered.image), Messages{"turned"});
                }
}

TEST_P(InBothModes, ReadsModel1)
{
    const RenderedSymbol rendered = RenderSymbol(EncodeQrModel1(QrByteSegment("old", 4), 4, QrLevel::Q, 3));
    const std::vector<EQRCode> codes = reader.Read(rendered.image);
    ASSERT_EQ(MessagesOf(codes), Messages{"old"});
    EXPECT_EQ(codes[0].GetModel(), EQRCodeModel_Model1);
}

TEST_P(InBothModes, ReadsTwoSymbolsInAChildRoi)
{
    EImageBW8 image = WhiteImage(520, 380);
    EROIBW8 field(&image, 100, 50, 400, 300);
    const SymbolPlacement small = DrawSymbol(field, Symbol("small", 1), {.scale = 5, .centre = ImagePoint{80, 70}});
    DrawSymbol(field, Symbol("large", 4), {.scale = 4, .angle = 20, .centre = ImagePoint{280, 190}});
    DrawSymbol(image, Symbol("outside", 1), {.scale = 4, .centre = ImagePoint{52, 300}});

    reader.SetSearchField(field);
    const std::vector<EQRCode> codes = reader.Read();
    ASSERT_EQ(MessagesOf(codes), (Messages{"small", "large"}));
    ExpectLocated(codes[0], small);
    for (const EQRCode& code : codes)
        EXPECT_EQ(std::pair(code.GetRoiOrgX(), code.GetRoiOrgY()), std::pair(100, 50));
    EXPECT_EQ(field.GetFirstChild(), nullptr);

    reader.SetMinimumVersion(4);
    EXPECT_EQ(Read(field), Messages{"large"});
    reader.SetMinimumVersion(0);
    reader.SetMaximumVersion(3);
    EXPECT_EQ(Read(field), Messages{"small"});

    // No version lies between such bounds: that is said, not read as finding nothing.
    reader.SetMinimumVersion(5);
    EXPECT_ERROR(reader.Read(), EError_ParametersOutOfRange);
    EXPECT_THAT(ErrorText([&] { reader.Read(); }), testing::HasSubstr("SetMinimumVersion and SetMaximumVersion"));
}

TEST_P(InBothModes, SearchesForAFinderPatternThatTheScanMisses)
{
    // A dark module beside the core breaks every run through its middle. The pattern that the search finds lies
    // where it was drawn, as those that the scan finds do. Pixel centres lie half a pixel in from where the renderer
    // counts.
    for (const auto& [x, y] : {std::pair(1, 3), {19, 3}, {1, 21}})
    {
        ModulePattern damaged = Symbol("damaged", 2);
        damaged.Flip(x, y);
        const RenderedSymbol rendered = RenderSymbol(damaged, {.scale = 6});
        EXPECT_EQ(Read(rendered.image), Messages{"damaged"}) << x << ", " << y;

        const auto at = [&](double column, double row) {
            const ImagePoint point = rendered.placement.At(column, row);
            return IsAt(point.x - 0.5, point.y - 0.5, 0.3);
        };
        for (const EQRCode& code : reader.Read(rendered.image))
            EXPECT_THAT(code.GetGeometry().GetFinderCentres(),
                        testing::ElementsAre(at(21.5, 3.5), at(3.5, 3.5), at(3.5, 21.5)))
                << x << ", " << y;
    }
}

TEST_P(InBothModes, ReportsDamageAndFiltersWhatCannotBeCorrected)
{
    ModulePattern pattern = Symbol("spoiled", 5, QrLevel::H);
    for (int codeword = 0; codeword < 5; ++codeword)
        pattern.Flip(35, 36 - 4 * codeword);
    RenderedSymbol rendered = RenderSymbol(pattern);
    EXPECT_FLOAT_EQ(reader.Read(rendered.image).at(0).GetUnusedErrorCorrection(), 1 - 5 / 44.f);

    Fill(pattern, 9, 9, 25, 25, false);
    rendered = RenderSymbol(pattern);
    EXPECT_TRUE(reader.Read().empty());
    reader.SetFilterOutUnreliablyDecodedQRCodes(false);
    const std::vector<EQRCode> codes = reader.Read();
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].GetUnusedErrorCorrection(), -1);
    EXPECT_EQ(codes[0].GetVersion(), 5);
}

// qrencode writes a symbol without any segment: a terminator, then pad codewords.
TEST_P(InBothModes, ReadsASymbolWithoutData)
{
    for (const int version : {1, 7})
    {
        const RenderedSymbol rendered = RenderSymbol(EncodeWithQrEncode({}, {version}));
        const std::vector<EQRCode> codes = reader.Read(rendered.image);
        ASSERT_EQ(codes.size(), 1u) << version;
        EXPECT_EQ(codes[0].GetVersion(), version);
        EXPECT_EQ(codes[0].GetUnusedErrorCorrection(), 1);
        EXPECT_TRUE(codes[0].GetDecodedStream().GetParts().empty());
        EXPECT_TRUE(codes[0].GetDecodedStream().GetData().empty());
    }
}

TEST_P(InBothModes, IgnoresTinyFalsePatterns)
{
    // Fine noise has patterns that are too small for the matcher to learn.
    const EImageBW8 noise = RandomImage(400, 200);
    EImageBW8 image = MakeImage(400, 200, [&](int x, int y) { return x < 160 ? EBW8(255) : noise.GetPixel(x, y); });
    DrawSymbol(image, Symbol("true", 1), {.scale = 5, .centre = ImagePoint{80, 80}});
    EXPECT_EQ(Read(image), Messages{"true"});
}

TEST_P(InBothModes, FindsNothingInNoiseMicroQrAndEmptyImages)
{
    // Finder patterns strewn over noise frame many false symbols.
    const EImageBW8 noise = RandomImage(60, 60);
    ModulePattern strewn(60, 60);
    for (int i = 0; i < 60 * 60; ++i)
        strewn.Set(i % 60, i / 60, noise.GetPixel(i % 60, i / 60).Value < 128);
    for (int i = 0; i < 16; ++i)
        AddFinderPattern(strewn, i % 4 * 16 + i % 3, i / 4 * 16 + i % 2);

    reader.SetMinimumScore(0.3f);
    reader.SetCellConfidenceThreshold(0.1f);
    const ModulePattern micro = EncodeWithQrEncode({{QrMode::Numeric, "12345"}}, {.version = 3, .micro = true});
    for (const EImageBW8& image : {RenderSymbol(strewn, {.scale = 3, .margin = 0}).image, RenderSymbol(micro).image,
                                   RandomImage(200, 1), RandomImage(1, 200), EImageBW8()})
        EXPECT_EQ(Read(image), Messages{});
}

TEST_P(InBothModes, ReadsASymbolAboveAWallpaperOfFinderPatternsInLittleTime)
{
    // Each three patterns of the wallpaper that form a corner frame a false symbol: there are thousands.
    constexpr int kSpacing = 11, kColumns = 16;
    ModulePattern wallpaper(kSpacing * kColumns, kSpacing * kColumns);
    for (int i = 0; i < kColumns * kColumns; ++i)
        AddFinderPattern(wallpaper, i % kColumns * kSpacing, i / kColumns * kSpacing);
    EImageBW8 image = WhiteImage(560, 680);
    DrawSymbol(image, wallpaper, {.scale = 3, .centre = ImagePoint{280, 400}});
    DrawSymbol(image, Symbol("above", 2), {.scale = 4, .centre = ImagePoint{280, 60}});

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Read(image), Messages{"above"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_P(InBothModes, ReadsEveryCodeOfASheet)
{
    // 4 x 4 codes 6 modules apart: the finder patterns of neighbouring codes line up in rows, columns and diagonals,
    // and frame many false symbols.
    std::vector<ModulePattern> symbols;
    Messages texts;
    for (int i = 0; i < 16; ++i)
    {
        const std::string text = "code " + std::to_string(i) + " of a sheet";
        symbols.push_back(Symbol(text, 2));
        texts.insert(text);
    }
    EXPECT_EQ(Read(RenderSymbol(ModulePattern::Sheet(symbols, 4, 6), {.scale = 3}).image), texts);
}

TEST_P(InBothModes, ReadsEveryCodeOfASheetOfMixedVersionsWithNarrowQuietZones)
{
    // Two rows of codes of versions 1 to 7, each row aligned at its top and each column at its left, with quiet zones
    // of 2 to 4 modules between the widest codes of two columns: the finder patterns of a row lie on the line through
    // those of each code in it, and a pair of patterns of two codes holds one of a third code between them, or none.
    constexpr int kScale = 3, kRowGap = 2;
    const std::array<std::array<int, 4>, 2> versions{{{1, 4, 2, 7}, {3, 1, 5, 2}}};
    const std::array<int, 3> columnGaps{2, 3, 4};
    std::array<int, 4> lefts{};
    for (int column = 1; column < 4; ++column)
        lefts[column] = lefts[column - 1] + columnGaps[column - 1] + 17 +
                        4 * std::max(versions[0][column - 1], versions[1][column - 1]);
    const int tallest = 17 + 4 * std::ranges::max(versions[0]);

    ModulePattern sheet(lefts[3] + 17 + 4 * 7, tallest + kRowGap + 17 + 4 * std::ranges::max(versions[1]));
    Messages readAlone;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column)
        {
            const std::string text = "v" + std::to_string(versions[row][column]) + " at " + std::to_string(column);
            const ModulePattern code = Symbol(text, versions[row][column]);
            for (int y = 0; y < code.Rows(); ++y)
                for (int x = 0; x < code.Columns(); ++x)
                    sheet.Set(lefts[column] + x, row * (tallest + kRowGap) + y, code.IsInk(x, y));
            if (Read(RenderSymbol(code, {.scale = kScale}).image).contains(text))
                readAlone.insert(text);
        }
    EXPECT_EQ(readAlone.size(), 8u);

    const Messages read = Read(RenderSymbol(sheet, {.scale = kScale}).image);
    EXPECT_TRUE(std::ranges::includes(read, readAlone)) << testing::PrintToString(read);
}

TEST_P(InBothModes, SurvivesSymbolsThatTheBorderCuts)
{
    // The corner without a finder pattern points out of each side of the image in turn.
    for (const auto& [angle, x, y] :
         {std::tuple(-30., 160., 140.), {60., 140., 160.}, {150., 120., 140.}, {240., 140., 120.}})
    {
        RenderedSymbol cut =
            RenderSymbol(Symbol("cut", 3, QrLevel::H),
                         {.scale = 6.5, .angle = angle, .width = 280, .height = 280, .centre = ImagePoint{x, y}});
        EXPECT_EQ(Read(cut.image), Messages{"cut"}) << angle;
        EXPECT_EQ(Read(EROIBW8(&cut.image, -50, -50, 380, 380)), Messages{"cut"}) << angle;
    }

    const RenderedSymbol half =
        RenderSymbol(Symbol("half", 3), {.width = 110, .height = 200, .centre = ImagePoint{90, 100}});
    EXPECT_EQ(Read(half.image), Messages{});
}

TEST_P(InBothModes, PutsASearchedFinderPatternWhereItLiesInABlurredTurnedSymbol)
{
    // A light module in the middle of a finder's core breaks the runs through it, so that the pattern is found only by
    // the search where the other two predict it; and it leaves the pattern symmetric, so that it pulls the match to no
    // side. Blur leaves an outline slightly sheared, and the template drawn for it with that shear wider than the
    // pattern; a prediction a few pixels off leaves a window that cuts the pattern.
    struct Damage
    {
        int finder;
        double column, row;
    };
    for (const Damage& damage : {Damage{1, 3.5, 3.5}, {0, 21.5, 3.5}, {2, 3.5, 21.5}})
        for (const int angle : {0, 3, 4, 10, 17, 25})
        {
            SCOPED_TRACE(testing::Message() << "finder " << damage.finder << " at " << angle << " degrees");
            ModulePattern damaged = Symbol("searched", 2);
            damaged.Flip(int(damage.column), int(damage.row));
            const RenderedSymbol rendered =
                RenderSymbol(damaged, {.scale = 5, .angle = double(angle), .samplesPerSide = 16});
            const std::vector<EQRCode> codes = reader.Read(Blurred(rendered.image, 0.6));
            ASSERT_EQ(MessagesOf(codes), Messages{"searched"});
            const ImagePoint drawn = rendered.placement.At(damage.column, damage.row);
            EXPECT_THAT(codes[0].GetGeometry().GetFinderCentres()[damage.finder],
                        IsAt(drawn.x - 0.5, drawn.y - 0.5, 0.15));
        }
}

TEST_P(InBothModes, ASmudgedModuleOfAFinderPatternsLightRingLeavesItsCentre)
{
    // One module of the light ring made dark, on one side at a time or at a corner: the runs through the pattern and
    // the edges of its core on that side are off by up to a module, and nothing on the other side makes up for it. The
    // top-left pattern is the second of the centres. The Basic mode puts a pattern where its template matches best,
    // and the smudge, a 49th of it, pulled that match by up to 0.3 px.
    constexpr double kTolerance = 0.15;
    struct Smudge
    {
        const char* side;
        int column, row;
    };
    for (const Smudge& smudge :
         {Smudge{"left", 1, 3}, {"top", 3, 1}, {"right", 5, 3}, {"bottom", 3, 5}, {"corner", 1, 1}})
        for (const int angle : {0, 4, 10, 25})
        {
            SCOPED_TRACE(testing::Message() << smudge.side << " at " << angle << " degrees");
            ModulePattern smudged = Symbol("smudged", 2);
            smudged.Flip(smudge.column, smudge.row);
            const RenderedSymbol rendered =
                RenderSymbol(smudged, {.scale = 5, .angle = double(angle), .samplesPerSide = 16});
            const std::vector<EQRCode> codes = reader.Read(Blurred(rendered.image, 0.6));
            ASSERT_EQ(MessagesOf(codes), Messages{"smudged"});
            const ImagePoint drawn = rendered.placement.At(3.5, 3.5);
            EXPECT_THAT(codes[0].GetGeometry().GetFinderCentres()[1], IsAt(drawn.x - 0.5, drawn.y - 0.5, kTolerance));
        }
}

TEST_P(InBothModes, ReadsSymbolsWithAFinderLikeLogoOnTheirDiagonal)
{
    // A logo that looks like a finder pattern, on the diagonal between the top-left pattern and the far corner, lies
    // along the side directions of neither other pattern, but across from the top-left one: a pair with it predicts
    // thirds where there are none, and the symbol must still be framed by its own three. Level H corrects the modules
    // that the logo covers; small modules, blur and noise leave the outlines little to go on.
    for (const int version : {3, 10, 20})
        for (const double scale : {3.5, 5.0})
            for (const int angle : {0, 8, 30})
            {
                const std::string text = "logo " + std::to_string(version) + " " + std::to_string(angle);
                SCOPED_TRACE(testing::Message()
                             << "version " << version << ", " << scale << " px, " << angle << " degrees");
                ModulePattern symbol = Symbol(text, version, QrLevel::H);
                const int size = 4 * version + 17, logo = size * 3 / 5 - 4;
                AddFinderPattern(symbol, logo, logo);
                EXPECT_EQ(Read(Blurred(RenderSymbol(symbol, {.scale = scale, .angle = double(angle), .noise = 3}).image,
                                       0.6)),
                          Messages{text});
            }
}

TEST(EQRCodeReader, JudgesDoubtfulModulesByTheirNeighbours)
{
    // A soft shadow, away from the finder patterns, takes light modules below their threshold.
    const RenderedSymbol lit = RenderSymbol(Symbol("shadow", 3, QrLevel::L), {.ink = 40, .background = 240});
    const EImageBW8 shaded = MakeImage(lit.image.GetWidth(), lit.image.GetHeight(), [&](int x, int y) {
        const double light = std::clamp(std::hypot(x - 120, y - 120) / 80, 0.5, 1.0);
        return static_cast<int>(lit.image.GetPixel(x, y).Value * light);
    });

    EQRCodeReader reader;
    EXPECT_EQ(MessagesOf(reader.Read(shaded)), Messages{});
    reader.SetCellConfidenceThreshold(0.5f);
    EXPECT_EQ(MessagesOf(reader.Read()), Messages{"shadow"});
}

TEST(EQRCodeReader, TheImprovedModeReadsShearAndPerspective)
{
    EQRCodeReader reader;
    reader.SetPerspectiveMode(EQRCodePerspectiveMode_Improved);
    for (const RenderOptions& options : {RenderOptions{.scale = 6, .shear = 10},
                                         {.scale = 6, .shear = -10, .angle = 30},
                                         {.scale = 6, .sideRatio = 1.05}})
    {
        const RenderedSymbol rendered = RenderSymbol(Symbol("slanted", 2), options);
        EXPECT_EQ(MessagesOf(reader.Read(rendered.image)), Messages{"slanted"}) << options.shear;
    }
}

struct TurnedSymbol
{
    std::string text;
    RenderedSymbol rendered;
    int version;
};

/// Versions 2, 5 and 10 at 4 pixels a module, turned every 5 degrees. Modules that small make the finder outlines
/// depend on every tenth of a pixel of their edges.
const std::vector<TurnedSymbol>& TurnedSymbols()
{
    static const std::vector<TurnedSymbol> symbols = [] {
        std::vector<TurnedSymbol> turned;
        for (const int version : {2, 5, 10})
            for (int angle = 0; angle < 90; angle += 5)
            {
                std::string text = "version " + std::to_string(version) + " at " + std::to_string(angle);
                RenderedSymbol rendered =
                    RenderSymbol(Symbol(text, version), {.scale = 4, .angle = double(angle), .samplesPerSide = 16});
                turned.push_back({std::move(text), std::move(rendered), version});
            }
        return turned;
    }();
    return symbols;
}

TEST(EQRCodeReader, TheImprovedModeReadsEveryTurnedSymbolThatTheBasicModeReads)
{
    // A symbol counts as read when each record of it has the right text; a record with another text is a wrong read.
    EQRCodeReader basic, improved;
    improved.SetPerspectiveMode(EQRCodePerspectiveMode_Improved);
    int numBasic = 0, numImproved = 0;
    std::string missed;
    for (const auto& [text, rendered, version] : TurnedSymbols())
    {
        const Messages byBasic = MessagesOf(basic.Read(rendered.image));
        const Messages byImproved = MessagesOf(improved.Read(rendered.image));
        EXPECT_THAT(byBasic, testing::Each(text)) << "Basic";
        EXPECT_THAT(byImproved, testing::Each(text)) << "Improved";
        const bool readByBasic = !byBasic.empty() && byBasic.count(text) == byBasic.size();
        const bool readByImproved = !byImproved.empty() && byImproved.count(text) == byImproved.size();
        numBasic += readByBasic;
        numImproved += readByImproved;
        if (readByBasic && !readByImproved)
            missed += "\n  " + text;
    }
    EXPECT_EQ(missed, "") << "the Improved mode reads " << numImproved << " and the Basic mode " << numBasic << " of "
                          << TurnedSymbols().size() << " symbols";
}

TEST(EQRCodeReader, TheImprovedModeFramesTurnedSymbolsWhereTheyLie)
{
    // Three corners come from the finder outlines and the fourth from the two edges measured towards it: each within
    // a quarter of a module of the corner that the symbol was drawn with, the finder centres closer still. Pixel
    // centres lie half a pixel in from where the renderer counts.
    EQRCodeReader reader;
    reader.SetPerspectiveMode(EQRCodePerspectiveMode_Improved);
    for (const TurnedSymbol& symbol : TurnedSymbols())
    {
        const auto at = [&](double column, double row, double tolerance) {
            const ImagePoint point = symbol.rendered.placement.At(column, row);
            return IsAt(point.x - 0.5, point.y - 0.5, tolerance);
        };
        const double size = 4 * symbol.version + 17, centre = 3.5;
        for (const EQRCode& code : reader.Read(symbol.rendered.image))
        {
            EXPECT_THAT(code.GetGeometry().GetCorners(),
                        testing::ElementsAre(at(size, 0, 1), at(0, 0, 1), at(0, size, 1), at(size, size, 1)))
                << symbol.text;
            EXPECT_THAT(code.GetGeometry().GetFinderCentres(),
                        testing::ElementsAre(at(size - centre, centre, 0.3), at(centre, centre, 0.3),
                                             at(centre, size - centre, 0.3)))
                << symbol.text;
        }
    }
}

TEST(EQRCodeReader, TheIsotropyAndTheScoreRejectPatterns)
{
    EQRCodeReader reader;
    const RenderedSymbol narrow = RenderSymbol(Symbol("narrow", 1), {.scale = 6, .rowHeight = 8});
    EXPECT_EQ(MessagesOf(reader.Read(narrow.image)), Messages{});
    reader.SetMinimumIsotropy(0.7f);
    EXPECT_EQ(MessagesOf(reader.Read()), Messages{"narrow"});

    const RenderedSymbol noisy =
        RenderSymbol(Symbol("noisy", 1), {.scale = 6, .ink = 60, .background = 200, .noise = 5});
    EXPECT_EQ(MessagesOf(reader.Read(noisy.image)), Messages{"noisy"});
    reader.SetMinimumScore(1);
    EXPECT_EQ(MessagesOf(reader.Read()), Messages{});
}

TEST(EQRCodeReader, RefusesBadSettingsAndKeepsTheOldOnes)
{
    EQRCodeReader reader;
    EXPECT_EQ(FailureOf([&] { reader.SetMinimumIsotropy(-0.01f); }), "SetMinPatternIsotropy isotropy < 0");
    EXPECT_EQ(FailureOf([&] { reader.SetMinimumIsotropy(1.01f); }), "SetMinPatternIsotropy isotropy > 1");
    EXPECT_EQ(FailureOf([&] { reader.SetMinimumScore(-0.01f); }), "SetMinPatternScore score < 0");
    EXPECT_EQ(FailureOf([&] { reader.SetMinimumScore(1.5f); }), "SetMinPatternScore score > 1");
    EXPECT_EQ(reader.GetMinimumIsotropy(), 0.8f);
    EXPECT_EQ(reader.GetMinimumScore(), 0.65f);

    reader.SetScanPrecision(EQRCodeScanPrecision{2});
    EXPECT_EQ(reader.GetScanPrecision(), EQRCodeScanPrecision_Coarse);
    reader.SetScanPrecision(EQRCodeScanPrecision{7});
    EXPECT_EQ(reader.GetScanPrecision(), EQRCodeScanPrecision_Automatic);

    const EROIBW8 unattached;
    EXPECT_ERROR(reader.Read(), EError_NoImageAncestor);
    EXPECT_ERROR(reader.Read(unattached), EError_NoImageAncestor);
}

TEST_P(InBothModes, AnUnknownInstructionCapFailsTheReadRatherThanFindingNothing)
{
    // Each child is a fresh run of this program, so that the cap is read anew. The read must throw the cap's error,
    // not turn it into a symbol without finder patterns.
    const RenderedSymbol rendered = RenderSymbol(Symbol("capped", 2), {.scale = 5});
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* cap : {"bogus", "AVX2", "avx512"})
        EXPECT_EXIT(
            {
                setenv("AMBRIX_MAX_INSTRUCTIONS", cap, 1);
                std::exit(ErrorOf([&] { reader.Read(rendered.image); }) == EError_InvalidMode ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << cap;
}

TEST(EQRCodeReader, NeitherDependsOnNorChangesTheAngleUnit)
{
    const AngleUnitPelk radians(EAngleUnit_Radians);
    const RenderedSymbol rendered = RenderSymbol(Symbol("unit", 2), {.scale = 6, .angle = 17});
    EQRCodeReader reader;
    EXPECT_EQ(MessagesOf(reader.Read(rendered.image)), Messages{"unit"});
    reader.SetPerspectiveMode(EQRCodePerspectiveMode{2});
    EXPECT_EQ(FailureOf([&] { reader.Read(); }), "Invalid QR Code Reader Perspective Mode");
    EXPECT_EQ(Zarn::GetAngleUnit(), EAngleUnit_Radians);
}

TEST(EQRCodeReader, TheImprovedModeReadsLightlyBlurredSymbolsOfThreePixelsAModule)
{
    // A blurred edge rises over about two pixels either side of where it lies. The searches across the edges of a
    // finder pattern's core must hold all of that, or the edge counts as cut off and the outline is lost.
    EQRCodeReader reader;
    reader.SetPerspectiveMode(EQRCodePerspectiveMode_Improved);
    for (const double scale : {3.25, 3.5})
        for (const int angle : {0, 30, 45, 60})
            for (const double offset : {0.0, 0.5})
            {
                const std::string text = "blurred at " + std::to_string(angle);
                const int side = static_cast<int>(33 * scale * 1.5);
                const RenderedSymbol rendered = RenderSymbol(
                    Symbol(text, 2), {.scale = scale,
                                      .angle = double(angle),
                                      .samplesPerSide = 16,
                                      .width = side,
                                      .height = side,
                                      .centre = ImagePoint{side / 2.0 + offset, side / 2.0 + 0.6 * offset}});
                EXPECT_EQ(MessagesOf(reader.Read(Blurred(rendered.image, 0.7))), Messages{text})
                    << scale << " pixels a module, offset " << offset;
            }
}

TEST(EQRCode, DrawsItsGridWhereTheSymbolLiesInTheImage)
{
    // Modules of 2 x 1 pixels from (2, 3) on, in a ROI at (100, 50).
    const EQRCodeGeometry geometry({EPoint(44.1f, 3.1f), {2.1f, 3.1f}, {2.1f, 24.1f}, {44.1f, 24.1f}}, {}, 100, 50);
    const EQRCode code(EQRCodeModel_Model2, 1, EQRCodeLevel_L, geometry, {}, 1);
    const auto grid = [](EC24 color) {
        return MakeImage<EC24>(200, 120, [color](int x, int y) {
            const int fromLeft = x - 9, fromTop = y - 13;
            const bool isInside = fromLeft >= 0 && fromLeft <= 21 * 8 && fromTop >= 0 && fromTop <= 21 * 4;
            return isInside && (fromLeft % 8 == 0 || fromTop % 4 == 0) ? color : EC24(0, 0, 0);
        });
    };

    for (const bool withOwnPen : {true, false})
    {
        EImageC24 image(200, 120);
        std::unique_ptr<DeviceContext> context = Zarn::CreateImageDC(&image);
        const Pen green{{0, 255, 0}};
        context->SetPen(green);
        (code.*(withOwnPen ? &EQRCode::Draw : &EQRCode::DrawGrid))(*context, 4, 4, -100, -50);
        EXPECT_EQ(context->GetSelection().pen, green);
        Zarn::ReleaseImageDC(&image, std::move(context));
        EXPECT_TRUE(SamePixels(image, grid(withOwnPen ? EC24(255, 0, 255) : EC24(0, 255, 0))));
    }
}

TEST(EQRCodeReader, TheBasicModeFramesSymbolsWhereTheyLie)
{
    // The finder centres come from the template match and three corners from them: on upright symbols at sub-pixel
    // places and on the turned ones, neither may lean to one side. Upright corners lie as close as the centres; turned
    // ones are only as good as the patterns' sizes. Pixel centres lie half a pixel in from where the renderer counts.
    std::vector<TurnedSymbol> symbols = TurnedSymbols();
    const size_t numTurned = symbols.size();
    for (const double shift : {0.0, 0.25, 0.5, 0.75})
        for (const int version : {2, 5})
        {
            std::string text = "version " + std::to_string(version) + " +" + std::to_string(shift).substr(0, 4);
            RenderedSymbol rendered =
                RenderSymbol(Symbol(text, version), {.scale = 4,
                                                     .samplesPerSide = 16,
                                                     .width = 200,
                                                     .height = 200,
                                                     .centre = ImagePoint{100 + shift, 100 + shift / 2}});
            symbols.push_back({std::move(text), std::move(rendered), version});
        }

    EQRCodeReader reader;
    EPoint sumOfCentres, sumOfCorners;
    int numCodes = 0;
    for (size_t i = 0; i < symbols.size(); ++i)
    {
        const TurnedSymbol& symbol = symbols[i];
        const float size = 4.0f * float(symbol.version) + 17, centre = 3.5f;
        const auto errorOf = [&](const EPoint& found, float column, float row) {
            const ImagePoint truth = symbol.rendered.placement.At(column, row);
            return found - EPoint(float(truth.x - 0.5), float(truth.y - 0.5));
        };
        for (const EQRCode& code : reader.Read(symbol.rendered.image))
        {
            const auto& corners = code.GetGeometry().GetCorners();
            const auto& centres = code.GetGeometry().GetFinderCentres();
            const std::array<EPoint, 3> centreErrors = {errorOf(centres[0], size - centre, centre),
                                                        errorOf(centres[1], centre, centre),
                                                        errorOf(centres[2], centre, size - centre)};
            const std::array<EPoint, 4> cornerErrors = {errorOf(corners[0], size, 0), errorOf(corners[1], 0, 0),
                                                        errorOf(corners[2], 0, size), errorOf(corners[3], size, size)};
            for (const EPoint& error : centreErrors)
            {
                EXPECT_LE(error.Norm(), 0.3f) << symbol.text;
                sumOfCentres = sumOfCentres + error;
            }
            for (const EPoint& error : cornerErrors)
            {
                if (i >= numTurned)
                {
                    EXPECT_LE(error.Norm(), 0.2f) << symbol.text;
                }
                sumOfCorners = sumOfCorners + error;
            }
            ++numCodes;
        }
    }
    ASSERT_GT(numCodes, 0);
    const EPoint centreBias = sumOfCentres / float(3 * numCodes), cornerBias = sumOfCorners / float(4 * numCodes);
    EXPECT_LE(centreBias.Norm(), 0.05f) << centreBias.X << ", " << centreBias.Y;
    EXPECT_LE(cornerBias.Norm(), 0.1f) << cornerBias.X << ", " << cornerBias.Y;
}

namespace
{

struct Sample
{
    std::string text;
    EImageBW8 image;
};

/// How many of the samples a mode reads, and which of those the other mode reads as well.
struct ReadCount
{
    int numRead = 0;
    std::vector<bool> read;
};

ReadCount ReadSamples(const std::vector<Sample>& samples, EQRCodePerspectiveMode mode)
{
    EQRCodeReader reader;
    reader.SetPerspectiveMode(mode);
    ReadCount count;
    for (const Sample& sample : samples)
    {
        const Messages messages = MessagesOf(reader.Read(sample.image));
        EXPECT_THAT(messages, testing::Each(sample.text))
            << (mode == EQRCodePerspectiveMode_Basic ? "Basic" : "Improved");
        const bool isRead = !messages.empty() && messages.count(sample.text) == messages.size();
        count.read.push_back(isRead);
        count.numRead += isRead;
    }
    return count;
}

/// The texts that one mode reads and the other does not.
std::string ReadOnlyBy(const std::vector<Sample>& samples, const ReadCount& one, const ReadCount& other)
{
    std::string texts;
    for (size_t i = 0; i < samples.size(); ++i)
        if (one.read[i] && !other.read[i])
            texts += "\n  " + samples[i].text;
    return texts;
}

} // namespace

TEST(EQRCodeReader, TheImprovedModeReadsEveryLargeSymbolThatTheBasicModeReads)
{
    // Small modules, blurred and noisy: the edges of a finder pattern's core are fitted from a few pixels each. An
    // outline turned by a degree too many misses the fourth corner of a large symbol by modules, and one 4 % too small
    // counts a version too many.
    std::vector<Sample> samples;
    for (const int version : {15, 20, 25, 30, 40})
        for (const double scale : {2.5, 3.5})
            for (const int angle : {0, 8, 15, 30, 45})
            {
                std::string text = "version " + std::to_string(version) + " at " + std::to_string(angle) + ", " +
                                   std::to_string(scale).substr(0, 3) + " px";
                const RenderedSymbol rendered = RenderSymbol(
                    Symbol(text, version), {.scale = scale, .angle = double(angle), .noise = 3, .samplesPerSide = 8});
                samples.push_back({std::move(text), Blurred(rendered.image, 0.6)});
            }
    const ReadCount basic = ReadSamples(samples, EQRCodePerspectiveMode_Basic);
    const ReadCount improved = ReadSamples(samples, EQRCodePerspectiveMode_Improved);
    // So that the comparison cannot pass on two modes that read nothing: unturned modules of 3.5 pixels, blurred by
    // less than a pixel, are well within what the reader reads.
    std::string unread;
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i].text.ends_with(" at 0, 3.5 px") && !basic.read[i])
            unread += "\n  " + samples[i].text;
    EXPECT_EQ(unread, "") << "the Basic mode does not read";
    EXPECT_EQ(ReadOnlyBy(samples, basic, improved), "")
        << "the Basic mode reads " << basic.numRead << " and the Improved mode " << improved.numRead << " of "
        << samples.size() << " symbols; these the Basic mode alone reads";
}

#include "core/Core.h"
#include "core/engine/PixelConversion.h"
#include "support/Images.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <tiffio.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

/// A TIFF layout as its writer sets its fields.
struct Layout
{
    uint16_t bits = 8, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, planes = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE, format = SAMPLEFORMAT_UINT;
    uint32_t tileSide = 0;           ///< strips where 0
    std::vector<uint16_t> colourMap; ///< red, then green, then blue, 2^bits entries each
};

constexpr int kWidth = 37, kHeight = 21; // more than one tile of 16, and rows that end within a byte

/// Writes a picture with libtiff, an encoder of its own, each sample as `sample` gives it: an unsigned value of the
/// layout's bits, or the bits of a float or a double.
void WriteTiff(const std::string& path, const Layout& layout, const std::function<uint64_t(int, int, int)>& sample)
{
    using File = std::unique_ptr<TIFF, decltype([](TIFF* tiff) { TIFFClose(tiff); })>;
    const File file(TIFFOpen(path.c_str(), "w"));
    ASSERT_TRUE(file);
    TIFF* const tiff = file.get();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.planes);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, layout.format);
    if (layout.compression == COMPRESSION_JPEG)
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 100);
    if (layout.samples == 4 || (layout.samples == 2 && layout.photometric != PHOTOMETRIC_RGB))
    {
        const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    if (layout.samples == 5)
    {
        const uint16_t extra[] = {EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_UNSPECIFIED};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 2, extra);
    }
    if (!layout.colourMap.empty())
    {
        const size_t entries = layout.colourMap.size() / 3;
        TIFFSetField(tiff, TIFFTAG_COLORMAP, layout.colourMap.data(), layout.colourMap.data() + entries,
                     layout.colourMap.data() + 2 * entries);
    }
    const bool separate = layout.planes == PLANARCONFIG_SEPARATE;
    const int planes = separate ? layout.samples : 1, perPixel = separate ? 1 : layout.samples;
    const int partWidth = layout.tileSide ? static_cast<int>(layout.tileSide) : kWidth;
    const int partHeight = layout.tileSide ? static_cast<int>(layout.tileSide) : kHeight;
    if (layout.tileSide)
    {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, layout.tileSide);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, layout.tileSide);
    }
    else
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kHeight);

    const size_t rowBytes = (static_cast<size_t>(partWidth) * perPixel * layout.bits + 7) / 8;
    for (int plane = 0; plane < planes; ++plane)
        for (int top = 0; top < kHeight; top += partHeight)
            for (int left = 0; left < kWidth; left += partWidth)
            {
                std::vector<uint8_t> part(rowBytes * partHeight);
                for (int y = 0; y < partHeight && top + y < kHeight; ++y)
                    for (int x = 0; x < partWidth && left + x < kWidth; ++x)
                        for (int s = 0; s < perPixel; ++s)
                        {
                            const uint64_t value = sample(left + x, top + y, separate ? plane : s);
                            const size_t bit = (static_cast<size_t>(x) * perPixel + s) * layout.bits;
                            uint8_t* row = part.data() + y * rowBytes;
                            if (layout.bits < 8)
                            {
                                row[bit / 8] |= static_cast<uint8_t>(value << (8 - layout.bits - bit % 8));
                            }
                            else if (layout.bits % 8 != 0) // packed from the highest bit, as TIFF keeps them
                            {
                                for (int b = 0; b < layout.bits; ++b)
                                    if (value >> (layout.bits - 1 - b) & 1)
                                        row[(bit + b) / 8] |= static_cast<uint8_t>(0x80 >> ((bit + b) % 8));
                            }
                            else
                                std::memcpy(row + bit / 8, &value, layout.bits / 8u); // the host's order, as libtiff's
                        }
                const auto bytes = static_cast<tmsize_t>(part.size());
                const tmsize_t written =
                    layout.tileSide
                        ? TIFFWriteEncodedTile(tiff, TIFFComputeTile(tiff, left, top, 0, plane), part.data(), bytes)
                        : TIFFWriteEncodedStrip(tiff, TIFFComputeStrip(tiff, 0, plane), part.data(), bytes);
                ASSERT_GE(written, 0);
            }
}

uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class TiffLayouts : public testing::Test
{
protected:
    TemporaryFolder m_folder;
    std::string m_path = m_folder.File("picture.tif");
};

/// Levels of a pattern that every sample of a picture differs in.
int Level(int x, int y, int s)
{
    return (x * 7 + y * 13 + s * 71) % 256;
}

TEST_F(TiffLayouts, TwoBitGreyAndPaletteLoadTheirLevels)
{
    const auto index = [](int x, int y) { return (x + 2 * y) % 4; };
    const std::vector<uint16_t> map = {0,     65535, 257 * 10, 257 * 200, // red
                                       0,     0,     257 * 20, 257 * 100, // green
                                       65535, 0,     257 * 30, 257 * 50}; // blue
    struct Case
    {
        const char* name;
        Layout layout;
        std::function<EC24(int)> colourOf;
    };
    const Case cases[] = {
        {"grey", {.bits = 2}, [](int i) { return EC24(85 * i, 85 * i, 85 * i); }},
        {"grey, white at 0",
         {.bits = 2, .photometric = PHOTOMETRIC_MINISWHITE},
         [](int i) { return EC24(255 - 85 * i, 255 - 85 * i, 255 - 85 * i); }},
        {"palette",
         {.bits = 2, .photometric = PHOTOMETRIC_PALETTE, .colourMap = map},
         [&](int i) { return EC24((map[i] + 128) / 257, (map[4 + i] + 128) / 257, (map[8 + i] + 128) / 257); }},
        {"grey in tiles", {.bits = 2, .tileSide = 16}, [](int i) { return EC24(85 * i, 85 * i, 85 * i); }},
    };
    for (const Case& each : cases)
    {
        WriteTiff(m_path, each.layout, [&](int x, int y, int) { return index(x, y); });
        EImageC24 colour;
        ASSERT_NO_THROW(colour.Load(m_path)) << each.name;
        EXPECT_TRUE(SamePixels(
            colour, MakeImage<EC24>(kWidth, kHeight, [&](int x, int y) { return each.colourOf(index(x, y)); })))
            << each.name;
    }
}

TEST_F(TiffLayouts, ColoursOfFewBitsAndPalettesOfSixteenBitIndicesLoadTheirLevels)
{
    // Each sample a value of its bits, loaded as that value's share of 255; an alpha beside grey goes.
    const auto value = [](int bits) {
        return [bits](int x, int y, int s) { return static_cast<uint64_t>((x * 5 + y * 3 + s * 7) % (1 << bits)); };
    };
    for (const uint16_t bits : {uint16_t{2}, uint16_t{4}})
    {
        const auto level = [&](int x, int y, int s) {
            return static_cast<int>(value(bits)(x, y, s) * 255 / ((1 << bits) - 1));
        };
        const EImageC24 colours = MakeImage<EC24>(
            kWidth, kHeight, [&](int x, int y) { return EC24(level(x, y, 0), level(x, y, 1), level(x, y, 2)); });
        for (const Layout& layout :
             {Layout{.bits = bits, .samples = 3, .photometric = PHOTOMETRIC_RGB},
              Layout{.bits = bits, .samples = 3, .photometric = PHOTOMETRIC_RGB, .planes = PLANARCONFIG_SEPARATE},
              Layout{.bits = bits, .samples = 4, .photometric = PHOTOMETRIC_RGB, .compression = COMPRESSION_LZW},
              Layout{.bits = bits, .samples = 3, .photometric = PHOTOMETRIC_RGB, .tileSide = 16}})
        {
            WriteTiff(m_path, layout, value(bits));
            EImageC24 colour;
            ASSERT_EQ(ErrorOf([&] { colour.Load(m_path); }), EError_Ok) << bits << " bits, " << layout.samples;
            EXPECT_TRUE(SamePixels(colour, colours)) << bits << " bits, " << layout.samples << ", " << layout.planes;
        }
        WriteTiff(m_path, {.bits = bits, .samples = 2}, value(bits));
        EImageBW8 grey;
        ASSERT_EQ(ErrorOf([&] { grey.Load(m_path); }), EError_Ok) << bits << " bits of grey with alpha";
        EXPECT_TRUE(SamePixels(grey, MakeImage(kWidth, kHeight, [&](int x, int y) { return level(x, y, 0); })));
    }

    // 65,536 colours, each index's own, taken to the nearest 8-bit levels.
    std::vector<uint16_t> map(3 * 65536);
    for (size_t index = 0; index < 65536; ++index)
        map[index] = static_cast<uint16_t>(index), map[65536 + index] = static_cast<uint16_t>(65535 - index),
        map[2 * 65536 + index] = static_cast<uint16_t>(index * 7);
    const auto index = [](int x, int y, int) { return static_cast<uint64_t>((x * 1777 + y * 3001) % 65536); };
    WriteTiff(m_path, {.bits = 16, .photometric = PHOTOMETRIC_PALETTE, .colourMap = map}, index);
    EImageC24 colour;
    ASSERT_EQ(ErrorOf([&] { colour.Load(m_path); }), EError_Ok);
    EXPECT_TRUE(SamePixels(colour, MakeImage<EC24>(kWidth, kHeight, [&](int x, int y) {
                               const auto i = static_cast<size_t>(index(x, y, 0));
                               return EC24((map[i] + 128) / 257, (map[65536 + i] + 128) / 257,
                                           (map[2 * 65536 + i] + 128) / 257);
                           })));
}

TEST_F(TiffLayouts, PlanesOfTheirOwnLoadInTilesAndWithJpeg)
{
    struct Case
    {
        const char* name;
        Layout layout;
        int tolerance = 0;
    };
    const Case cases[] = {
        {"RGB planes in tiles", {.samples = 3, .photometric = PHOTOMETRIC_RGB, .planes = 2, .tileSide = 16}},
        {"RGB planes in deflated tiles",
         {.samples = 3,
          .photometric = PHOTOMETRIC_RGB,
          .planes = 2,
          .compression = COMPRESSION_ADOBE_DEFLATE,
          .tileSide = 16}},
        {"a grey plane in tiles", {.planes = 2, .tileSide = 16}},
        {"RGB with alpha in tiled planes", {.samples = 4, .photometric = PHOTOMETRIC_RGB, .planes = 2, .tileSide = 16}},
        {"JPEG-compressed RGB planes",
         {.samples = 3, .photometric = PHOTOMETRIC_RGB, .planes = 2, .compression = COMPRESSION_JPEG},
         6},
    };
    for (const auto& [name, layout, tolerance] : cases)
    {
        WriteTiff(m_path, layout, Level);
        const bool grey = layout.samples == 1;
        EImageC24 colour;
        ASSERT_NO_THROW(colour.Load(m_path)) << name;
        int worst = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const EC24 pixel = colour.GetPixel(x, y);
                const int channels[] = {pixel.C0, pixel.C1, pixel.C2};
                for (int s = 0; s < 3; ++s)
                    worst = std::max(worst, std::abs(channels[s] - Level(x, y, grey ? 0 : s)));
            }
        EXPECT_LE(worst, tolerance) << name;
    }
}

TEST_F(TiffLayouts, SixteenBitPlanesInTilesKeepTheirSamples)
{
    const EImageC48 truth = MakeImage<EC48>(kWidth, kHeight, [](int x, int y) {
        return EC48(static_cast<uint16_t>(Level(x, y, 0) * 251), static_cast<uint16_t>(Level(x, y, 1) * 251 + 1),
                    static_cast<uint16_t>(Level(x, y, 2) * 251 + 2));
    });
    WriteTiff(m_path, {.bits = 16, .samples = 3, .photometric = PHOTOMETRIC_RGB, .planes = 2, .tileSide = 16},
              [](int x, int y, int s) { return static_cast<uint32_t>(Level(x, y, s) * 251 + s); });
    EImageC48 colour;
    colour.Load(m_path);
    EXPECT_TRUE(SamePixels(colour, truth));

    // With an alpha beside them, in one plane, the colours are the same, and so are their conversions.
    WriteTiff(m_path, {.bits = 16, .samples = 4, .photometric = PHOTOMETRIC_RGB},
              [](int x, int y, int s) { return static_cast<uint32_t>(s == 3 ? 65535 - x : Level(x, y, s) * 251 + s); });
    EImageC48 withAlpha;
    EImageC24 levels;
    EImageC24 converted(kWidth, kHeight);
    ConvertPixels(truth, converted);
    ASSERT_EQ(ErrorOf([&] { withAlpha.Load(m_path); }), EError_Ok);
    ASSERT_EQ(ErrorOf([&] { levels.Load(m_path); }), EError_Ok);
    EXPECT_TRUE(SamePixels(withAlpha, truth));
    EXPECT_TRUE(SamePixels(levels, converted));
}

TEST_F(TiffLayouts, SamplesOfEveryKindLoadTheirLevels)
{
    // Each sample a value of its own bits; the truth is that value as a level out of the bitmap's depth.
    const auto value = [](int bits) {
        return
            [bits](int x, int y, int s) { return static_cast<uint32_t>((x * 97 + y * 389 + s * 1031) % (1 << bits)); };
    };
    const auto scaled = [](uint32_t sample, int bits) {
        const uint32_t most = (1u << bits) - 1;
        return static_cast<uint16_t>((sample * 65535 + most / 2) / most);
    };
    struct Case
    {
        const char* name;
        Layout layout;
        std::function<uint16_t(int, int, int)> level; ///< of each channel of the image loaded
        bool colour = false;
    };
    const Case cases[] = {
        {"12-bit grey", {.bits = 12}, [&](int x, int y, int) { return scaled(value(12)(x, y, 0), 12); }},
        {"10-bit RGB",
         {.bits = 10, .samples = 3, .photometric = PHOTOMETRIC_RGB},
         [&](int x, int y, int c) { return scaled(value(10)(x, y, c), 10); },
         true},
        {"14-bit grey in LZW",
         {.bits = 14, .compression = COMPRESSION_LZW},
         [&](int x, int y, int) { return scaled(value(14)(x, y, 0), 14); }},
        {"16-bit grey with alpha",
         {.bits = 16, .samples = 2},
         [&](int x, int y, int) { return static_cast<uint16_t>(value(16)(x, y, 0)); }},
        {"16-bit grey with alpha in planes",
         {.bits = 16, .samples = 2, .planes = PLANARCONFIG_SEPARATE},
         [&](int x, int y, int) { return static_cast<uint16_t>(value(16)(x, y, 0)); }},
        {"16-bit grey, white at 0",
         {.bits = 16, .photometric = PHOTOMETRIC_MINISWHITE},
         [&](int x, int y, int) { return static_cast<uint16_t>(65535 - value(16)(x, y, 0)); }},
    };
    for (const Case& each : cases)
    {
        WriteTiff(m_path, each.layout, value(each.layout.bits));
        if (each.colour)
        {
            EImageC48 colour;
            ASSERT_EQ(ErrorOf([&] { colour.Load(m_path); }), EError_Ok) << each.name;
            EXPECT_TRUE(SamePixels(colour, MakeImage<EC48>(kWidth, kHeight,
                                                           [&](int x, int y) {
                                                               return EC48(each.level(x, y, 0), each.level(x, y, 1),
                                                                           each.level(x, y, 2));
                                                           })))
                << each.name;
            continue;
        }
        EImageBW16 grey;
        ASSERT_EQ(ErrorOf([&] { grey.Load(m_path); }), EError_Ok) << each.name;
        EXPECT_TRUE(
            SamePixels(grey, MakeImage<EBW16>(kWidth, kHeight, [&](int x, int y) { return each.level(x, y, 0); })))
            << each.name;
    }

    // Signed bytes count from the least of their range, so that -128 is black and 127 white.
    for (const auto& signedCase :
         {std::tuple{"signed grey", 1, PHOTOMETRIC_MINISBLACK}, std::tuple{"signed RGB", 3, PHOTOMETRIC_RGB}})
    {
        const auto [name, samples, photometric] = signedCase;
        const int perPixel = samples;
        WriteTiff(m_path,
                  {.samples = static_cast<uint16_t>(samples),
                   .photometric = static_cast<uint16_t>(photometric),
                   .format = SAMPLEFORMAT_INT},
                  [](int x, int y, int s) { return static_cast<uint32_t>(Level(x, y, s)); });
        EImageC24 colour;
        ASSERT_EQ(ErrorOf([&] { colour.Load(m_path); }), EError_Ok) << name;
        const auto level = [&](int x, int y, int s) { return (Level(x, y, perPixel == 1 ? 0 : s) + 128) % 256; };
        EXPECT_TRUE(SamePixels(colour, MakeImage<EC24>(kWidth, kHeight,
                                                       [&](int x, int y) {
                                                           return EC24(level(x, y, 0), level(x, y, 1), level(x, y, 2));
                                                       })))
            << name;
    }

    // Grey half floats, a ramp from 0 to 1, are stretched as floats are: the ramp's levels.
    WriteTiff(m_path, {.bits = 16, .format = SAMPLEFORMAT_IEEEFP}, [](int x, int, int) {
        return x == 0 ? 0u : x == kWidth - 1 ? 0x3C00u : 0x3800u; // 0, 1 and 0.5 between
    });
    EImageBW8 ramp;
    ASSERT_EQ(ErrorOf([&] { ramp.Load(m_path); }), EError_Ok);
    EXPECT_EQ(ramp.GetPixel(0, 3).Value, 0);
    EXPECT_NEAR(ramp.GetPixel(kWidth / 2, 3).Value, 128, 1);
    EXPECT_EQ(ramp.GetPixel(kWidth - 1, 3).Value, 255);

    // Tiled JPEG grey.
    WriteTiff(m_path, {.compression = COMPRESSION_JPEG, .tileSide = 16}, Level);
    EImageBW8 tiled;
    ASSERT_EQ(ErrorOf([&] { tiled.Load(m_path); }), EError_Ok);
    EXPECT_TRUE(SamePixels(tiled, MakeImage(kWidth, kHeight, [](int x, int y) { return Level(x, y, 0); }), 6));

    // Five samples are refused by name, not as a damaged file.
    WriteTiff(m_path, {.samples = 5, .photometric = PHOTOMETRIC_RGB}, Level);
    EXPECT_EQ(ErrorText([&] { EImageC24().Load(m_path); }),
              "A TIFF file of 5 samples a pixel cannot be read - Store at most four");
}

// libtiff turns logarithmic luminance into bytes as the square root of the luminance, 256 sqrt(Y), and takes colours
// through primaries whose white is that of equal energy: X = Y = Z comes out as equal colours.
TEST_F(TiffLayouts, LogarithmicLuminanceLoadsAsTheSquareRootOfItsLuminance)
{
    const auto luminance = [](int x) { return static_cast<float>(x) / (kWidth - 1); };
    const auto level = [&](int x) { return std::min(255.0, 256 * std::sqrt(double{luminance(x)})); };
    WriteTiff(
        m_path,
        {.bits = 32, .photometric = PHOTOMETRIC_LOGL, .compression = COMPRESSION_SGILOG, .format = SAMPLEFORMAT_IEEEFP},
        [&](int x, int, int) { return FloatBits(luminance(x)); });
    EImageBW8 grey;
    ASSERT_EQ(ErrorOf([&] { grey.Load(m_path); }), EError_Ok);
    for (int x = 0; x < kWidth; ++x)
        EXPECT_NEAR(grey.GetPixel(x, 5).Value, level(x), 2) << x;

    WriteTiff(m_path,
              {.bits = 32,
               .samples = 3,
               .photometric = PHOTOMETRIC_LOGLUV,
               .compression = COMPRESSION_SGILOG,
               .format = SAMPLEFORMAT_IEEEFP},
              [&](int x, int, int) { return FloatBits(luminance(x)); });
    EImageC24 colour;
    ASSERT_EQ(ErrorOf([&] { colour.Load(m_path); }), EError_Ok);
    for (int x = 0; x < kWidth; ++x)
    {
        const EC24 pixel = colour.GetPixel(x, 5);
        for (const int channel : {pixel.C0, pixel.C1, pixel.C2})
            EXPECT_NEAR(channel, level(x), 4) << x;
    }
}

// Floating grey is stretched over its finite values, read twice rather than held whole: an infinity would make every
// pixel black.
TEST_F(TiffLayouts, FloatingGreyIsStretchedOverItsFiniteValues)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const auto value = [](int x, int y) {
        if (y == 0 && x < 4)
            return std::array{0.0f, std::numeric_limits<float>::quiet_NaN(), kInfinity, -kInfinity}[x];
        return static_cast<float>(Level(x, y, 0) == 0 ? 1 : Level(x, y, 0)) / 2; // from a half to 127.5
    };
    WriteTiff(m_path, {.bits = 32, .format = SAMPLEFORMAT_IEEEFP},
              [&](int x, int y, int) { return FloatBits(value(x, y)); });
    EImageBW8 grey;
    ASSERT_EQ(ErrorOf([&] { grey.Load(m_path); }), EError_Ok);
    EXPECT_TRUE(SamePixels(grey, MakeImage(kWidth, kHeight, [&](int x, int y) {
                               if (y == 0 && x < 4)
                                   return std::array{0, 0, 255, 0}[x];
                               return static_cast<int>(value(x, y) * 2);
                           })));

    // Doubles whose range no double holds, and a range of one step: the ends are black and white, the middle grey.
    for (const auto& ends : {std::pair{-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()},
                             {0.0, std::numeric_limits<double>::denorm_min()}})
    {
        const double least = ends.first, greatest = ends.second;
        WriteTiff(m_path, {.bits = 64, .format = SAMPLEFORMAT_IEEEFP}, [&](int x, int, int) {
            return std::bit_cast<uint64_t>(x == 0 ? least : x == 1 ? greatest : least / 2 + greatest / 2);
        });
        ASSERT_EQ(ErrorOf([&] { grey.Load(m_path); }), EError_Ok) << greatest;
        EXPECT_EQ(grey.GetPixel(0, 0).Value, 0) << greatest;
        EXPECT_EQ(grey.GetPixel(1, 0).Value, 255) << greatest;
        EXPECT_EQ(grey.GetPixel(2, 0).Value, greatest > 1 ? 128 : 0) << greatest;
    }
}

TEST_F(TiffLayouts, SignedSixteenBitRgbIsStretchedFromItsLeastToItsGreatestValue)
{
    // Levels of -32768 to 32767 in steps of 257 from the least: their places in that range are the levels.
    WriteTiff(
        m_path, {.bits = 16, .samples = 3, .photometric = PHOTOMETRIC_RGB, .format = SAMPLEFORMAT_INT},
        [](int x, int y, int s) {
            const int level = x == 0 && y == 0 ? 255 * (s == 0) : x == 1 && y == 0 ? 255 * (s != 0) : Level(x, y, s);
            return static_cast<uint32_t>(static_cast<uint16_t>(level * 257 - 32768));
        });
    EImageC24 colour;
    ASSERT_EQ(ErrorOf([&] { colour.Load(m_path); }), EError_Ok);
    EXPECT_TRUE(SamePixels(colour, MakeImage<EC24>(kWidth, kHeight, [](int x, int y) {
                               if (x == 0 && y == 0)
                                   return EC24(255, 0, 0);
                               if (x == 1 && y == 0)
                                   return EC24(0, 255, 255);
                               return EC24(Level(x, y, 0), Level(x, y, 1), Level(x, y, 2));
                           })));
}

TEST_F(TiffLayouts, FloatingRgbIsStretchedFromItsLeastToItsGreatestValue)
{
    // Levels of 0 to 255 as a cast of 8-bit levels gives them, and the same halved, in singles and in doubles: each
    // loads as the levels.
    for (const auto& kind : {std::pair{32, 1.0}, {32, 0.5}, {64, 0.5}})
    {
        const int bits = kind.first;
        const double scale = kind.second;
        WriteTiff(m_path,
                  {.bits = static_cast<uint16_t>(bits),
                   .samples = 3,
                   .photometric = PHOTOMETRIC_RGB,
                   .format = SAMPLEFORMAT_IEEEFP},
                  [&](int x, int y, int s) -> uint64_t {
                      const int level = x == 0 && y == 0 ? 255 * (s == 0) : Level(x, y, s);
                      if (bits == 64)
                          return std::bit_cast<uint64_t>(level * scale);
                      return FloatBits(static_cast<float>(level * scale));
                  });
        EImageC24 colour;
        ASSERT_NO_THROW(colour.Load(m_path)) << bits << " " << scale;
        EXPECT_TRUE(SamePixels(colour, MakeImage<EC24>(kWidth, kHeight,
                                                       [](int x, int y) {
                                                           if (x == 0 && y == 0)
                                                               return EC24(255, 0, 0);
                                                           return EC24(Level(x, y, 0), Level(x, y, 1), Level(x, y, 2));
                                                       })))
            << bits << " " << scale;
    }
}

} // namespace

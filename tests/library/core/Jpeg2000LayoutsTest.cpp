#include "core/Core.h"
#include "core/engine/PixelConversion.h"
#include "support/FileBytes.h"
#include "support/Images.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <openjpeg.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <sched.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

constexpr int kWidth = 40, kHeight = 30;

/// A component as its writer describes it: its precision, whether it is signed, and how coarsely it is sampled.
struct ComponentLayout
{
    uint32_t precision = 8;
    bool isSigned = false;
    uint32_t step = 1; ///< in both directions
};

/// Writes a picture losslessly with OpenJPEG, an encoder of its own, as a bare code stream or in JP2 boxes. `sample`
/// gives the sample of a component at a place of its own grid.
void WriteJpeg2000(const std::string& path, const std::vector<ComponentLayout>& layouts, bool boxed,
                   OPJ_COLOR_SPACE space, const std::function<int(int, int, int)>& sample)
{
    std::vector<opj_image_cmptparm_t> parameters(layouts.size());
    for (size_t c = 0; c < layouts.size(); ++c)
    {
        const uint32_t step = layouts[c].step;
        parameters[c] = {};
        parameters[c].dx = parameters[c].dy = step;
        parameters[c].w = (kWidth + step - 1) / step;
        parameters[c].h = (kHeight + step - 1) / step;
        parameters[c].prec = layouts[c].precision;
        parameters[c].sgnd = layouts[c].isSigned;
    }
    using Image = std::unique_ptr<opj_image_t, decltype([](opj_image_t* image) { opj_image_destroy(image); })>;
    const Image image(opj_image_create(static_cast<OPJ_UINT32>(layouts.size()), parameters.data(), space));
    ASSERT_TRUE(image);
    image->x0 = image->y0 = 0;
    image->x1 = kWidth;
    image->y1 = kHeight;
    for (size_t c = 0; c < layouts.size(); ++c)
        for (uint32_t y = 0; y < parameters[c].h; ++y)
            for (uint32_t x = 0; x < parameters[c].w; ++x)
                image->comps[c].data[y * parameters[c].w + x] =
                    sample(static_cast<int>(c), static_cast<int>(x), static_cast<int>(y));

    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    settings.tcp_numlayers = 1;
    settings.tcp_rates[0] = 0; // lossless
    settings.cp_disto_alloc = 1;
    settings.irreversible = 0;
    settings.numresolution = 3;
    settings.tcp_mct = 0;
    using Codec = std::unique_ptr<opj_codec_t, decltype([](opj_codec_t* codec) { opj_destroy_codec(codec); })>;
    using Stream = std::unique_ptr<opj_stream_t, decltype([](opj_stream_t* stream) { opj_stream_destroy(stream); })>;
    const Codec codec(opj_create_compress(boxed ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    ASSERT_TRUE(opj_setup_encoder(codec.get(), &settings, image.get()));
    const Stream stream(opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE));
    ASSERT_TRUE(stream);
    ASSERT_TRUE(opj_start_compress(codec.get(), image.get(), stream.get()));
    ASSERT_TRUE(opj_encode(codec.get(), stream.get()));
    ASSERT_TRUE(opj_end_compress(codec.get(), stream.get()));
}

/// Levels of a pattern that differs in every pixel and component.
int Pattern(int c, int x, int y)
{
    return (x * 7 + y * 13 + c * 71) % 256;
}

/// The nearest level out of `most` to a value out of 2^precision - 1.
int Scaled(int64_t value, uint32_t precision, int64_t most)
{
    const int64_t largest = (int64_t{1} << precision) - 1;
    return static_cast<int>(std::llround(static_cast<double>(value) * static_cast<double>(most) / largest));
}

/// The first component of a file as OpenJPEG decodes it, read as a bare code stream or as a JP2 file; empty where
/// OpenJPEG cannot read it so.
std::vector<int> DecodedByOpenJpeg(const std::string& path, bool boxed)
{
    using Codec = std::unique_ptr<opj_codec_t, decltype([](opj_codec_t* codec) { opj_destroy_codec(codec); })>;
    using Stream = std::unique_ptr<opj_stream_t, decltype([](opj_stream_t* stream) { opj_stream_destroy(stream); })>;
    using Image = std::unique_ptr<opj_image_t, decltype([](opj_image_t* image) { opj_image_destroy(image); })>;
    const Codec codec(opj_create_decompress(boxed ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    opj_set_error_handler(
        codec.get(), [](const char*, void*) {}, nullptr);
    opj_set_warning_handler(
        codec.get(), [](const char*, void*) {}, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    const Stream stream(opj_stream_create_default_file_stream(path.c_str(), OPJ_TRUE));
    opj_image_t* read = nullptr;
    if (!stream || !opj_setup_decoder(codec.get(), &parameters) || !opj_read_header(stream.get(), codec.get(), &read))
        return {};
    const Image image(read);
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        return {};
    const opj_image_comp_t& first = image->comps[0];
    return std::vector<int>(first.data, first.data + size_t{first.w} * first.h);
}

class Jpeg2000Layouts : public testing::Test
{
protected:
    TemporaryFolder m_folder;
};

TEST_F(Jpeg2000Layouts, SamplesOfAnyPrecisionAreLevelsOutOfTheirOwnRange)
{
    struct Case
    {
        const char* name;
        ComponentLayout layout;
    };
    const Case cases[] = {
        {"4-bit grey", {.precision = 4}},   {"12-bit grey", {.precision = 12}},
        {"10-bit grey", {.precision = 10}}, {"signed 12-bit grey", {.precision = 12, .isSigned = true}},
        {"16-bit grey", {.precision = 16}}, {"signed 8-bit grey", {.precision = 8, .isSigned = true}},
    };
    for (const auto& [name, layout] : cases)
        for (const bool boxed : {false, true})
        {
            const std::string path = m_folder.File(boxed ? "grey.jp2" : "grey.j2k");
            const int64_t range = int64_t{1} << layout.precision, offset = layout.isSigned ? range / 2 : 0;
            // Values over the whole range, both ends among them.
            const auto value = [&](int x, int y) {
                return (int64_t{x} * kHeight + y) * (range - 1) / (int64_t{kWidth} * kHeight - 1);
            };
            WriteJpeg2000(path, {layout}, boxed, OPJ_CLRSPC_GRAY,
                          [&](int, int x, int y) { return static_cast<int>(value(x, y) - offset); });
            EImageBW8 grey;
            ASSERT_NO_THROW(grey.Load(path)) << name;
            int worst = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    worst = std::max(worst,
                                     std::abs(grey.GetPixel(x, y).Value - Scaled(value(x, y), layout.precision, 255)));
            // A level that passes through 16 bits on its way may round the other way at a half.
            EXPECT_LE(worst, layout.precision > 8 ? 1 : 0) << name << (boxed ? " in JP2 boxes" : "");
            if (layout.precision <= 8)
                continue;
            EImageBW16 deep;
            deep.Load(path);
            EXPECT_EQ(deep.GetPixel(kWidth - 1, kHeight - 1).Value, 65535) << name;
            EXPECT_EQ(deep.GetPixel(0, 0).Value, 0) << name;
            EXPECT_EQ(deep.GetPixel(13, 7).Value, Scaled(value(13, 7), layout.precision, 65535)) << name;
        }
}

TEST_F(Jpeg2000Layouts, TenBitColoursLoadTheirLevels)
{
    const std::string path = m_folder.File("colour.j2k");
    const auto value = [](int c, int x, int y) { return Pattern(c, x, y) * 1023 / 255; };
    WriteJpeg2000(path, std::vector<ComponentLayout>(3, {.precision = 10}), false, OPJ_CLRSPC_SRGB, value);
    EImageC24 colour;
    colour.Load(path);
    int worst = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const EC24 pixel = colour.GetPixel(x, y);
            const int channels[] = {pixel.C0, pixel.C1, pixel.C2};
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(channels[c] - Scaled(value(c, x, y), 10, 255)));
        }
    EXPECT_LE(worst, 1);
}

TEST_F(Jpeg2000Layouts, ChromaAtHalfResolutionIsRepeatedAndTurnedIntoRgb)
{
    // Luma of its own in each pixel, chroma of its own in each 2 x 2 block: the truth is full-range YCbCr of every
    // pixel, as JPEG and sYCC define it.
    const auto luma = [](int x, int y) { return 16 + (x * 5 + y * 3) % 220; };
    const auto chroma = [](int c, int x, int y) { return 128 + (c == 1 ? 1 : -1) * ((x * 11 + y * 7) % 90 - 45); };
    const auto rgb = [&](int x, int y) {
        const double y0 = luma(x, y), cb = chroma(1, x / 2, y / 2) - 128.0, cr = chroma(2, x / 2, y / 2) - 128.0;
        const auto level = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
        return std::array{level(y0 + 1.402 * cr), level(y0 - 0.344136 * cb - 0.714136 * cr), level(y0 + 1.772 * cb)};
    };
    const std::vector<ComponentLayout> subsampled = {{}, {.step = 2}, {.step = 2}};
    const auto sample = [&](int c, int x, int y) { return c == 0 ? luma(x, y) : chroma(c, x, y); };
    struct Case
    {
        const char* name;
        bool boxed;
        OPJ_COLOR_SPACE space;
    };
    for (const auto& [name, boxed, space] : {Case{"a bare code stream", false, OPJ_CLRSPC_UNSPECIFIED},
                                             Case{"JP2 boxes that name sYCC", true, OPJ_CLRSPC_SYCC}})
    {
        const std::string path = m_folder.File(boxed ? "yuv.jp2" : "yuv.j2k");
        WriteJpeg2000(path, subsampled, boxed, space, sample);
        EImageC24 colour;
        ASSERT_NO_THROW(colour.Load(path)) << name;
        int worst = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const EC24 pixel = colour.GetPixel(x, y);
                const std::array truth = rgb(x, y);
                worst = std::max({worst, std::abs(pixel.C0 - truth[0]), std::abs(pixel.C1 - truth[1]),
                                  std::abs(pixel.C2 - truth[2])});
            }
        EXPECT_EQ(worst, 0) << name;
    }
}

TEST_F(Jpeg2000Layouts, ThreeComponentsSubsampledAlikeAreRgbNotYCbCr)
{
    // Each component at half resolution in both directions: a black pixel stays black.
    const std::string path = m_folder.File("half.j2k");
    WriteJpeg2000(path, {{.step = 2}, {.step = 2}, {.step = 2}}, false, OPJ_CLRSPC_UNSPECIFIED,
                  [](int c, int x, int y) { return x == 0 && y == 0 ? 0 : Pattern(c, x, y); });
    EImageC24 colour;
    colour.Load(path);
    for (const auto& [x, y] : {std::pair(0, 0), {1, 1}, {7, 4}, {39, 29}})
    {
        const int c0 = x < 2 && y < 2 ? 0 : Pattern(0, x / 2, y / 2);
        const int c1 = x < 2 && y < 2 ? 0 : Pattern(1, x / 2, y / 2);
        const int c2 = x < 2 && y < 2 ? 0 : Pattern(2, x / 2, y / 2);
        EXPECT_EQ(colour.GetPixel(x, y), EC24(c0, c1, c2)) << x << ", " << y;
    }
}

std::string BigEndian(uint32_t value, int bytes)
{
    std::string text;
    for (int i = bytes - 1; i >= 0; --i)
        text += static_cast<char>(value >> (8 * i) & 0xFF);
    return text;
}

std::string Box(const char* type, const std::string& contents)
{
    return BigEndian(static_cast<uint32_t>(8 + contents.size()), 4) + type + contents;
}

/// A code stream in JP2 boxes with a palette of 8-bit columns, its entries given column by column for each index,
/// and a mapping of (component, column) pairs, each through the palette.
std::string WithPalette(const std::string& codeStream, int components, const std::vector<std::vector<int>>& entries,
                        const std::vector<std::pair<int, int>>& mapping)
{
    const size_t columns = entries.front().size();
    std::string palette = BigEndian(static_cast<uint32_t>(entries.size()), 2) + BigEndian(uint32_t(columns), 1) +
                          std::string(columns, '\x07');
    for (const std::vector<int>& entry : entries)
        for (const int value : entry)
            palette += static_cast<char>(value);
    std::string map;
    for (const auto& [component, column] : mapping)
        map += BigEndian(uint32_t(component), 2) + '\x01' + static_cast<char>(column);
    const std::string header =
        Box("ihdr", BigEndian(kHeight, 4) + BigEndian(kWidth, 4) + BigEndian(uint32_t(components), 2) +
                        std::string("\x07\x07\x00\x00", 4)) +
        Box("colr", std::string("\x01\x00\x00", 3) + BigEndian(mapping.size() == 1 ? 17 : 16, 4)) +
        Box("pclr", palette) + Box("cmap", map);
    return Box("jP  ", "\r\n\x87\n") + Box("ftyp", "jp2 " + std::string(4, '\0') + "jp2 ") + Box("jp2h", header) +
           Box("jp2c", codeStream);
}

TEST_F(Jpeg2000Layouts, APaletteGivesItsColoursAndOnlyTheChannelsThatItMaps)
{
    // Indices 0 to 3 into red, green, blue and white.
    const std::string indices = m_folder.File("indices.j2k"), path = m_folder.File("palette.jp2");
    const auto index = [](int x, int y) { return (x / 10 + y / 10) % 4; };
    WriteJpeg2000(indices, {{}}, false, OPJ_CLRSPC_UNSPECIFIED, [&](int, int x, int y) { return index(x, y); });
    const std::vector<std::vector<int>> colours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    WriteFile(path, WithPalette(ReadFile(indices), 1, colours, {{0, 0}, {0, 1}, {0, 2}}));
    EImageC24 colour;
    colour.Load(path);
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3)
        {
            const std::vector<int>& truth = colours[size_t(index(x, y))];
            ASSERT_EQ(colour.GetPixel(x, y), EC24(truth[0], truth[1], truth[2])) << x << ", " << y;
        }

    // Three components mapped into one channel leave one: a grey picture of the palette's levels.
    const std::string three = m_folder.File("three.j2k"), grey = m_folder.File("grey.jp2");
    WriteJpeg2000(three, {{}, {}, {}}, false, OPJ_CLRSPC_UNSPECIFIED, Pattern);
    std::vector<std::vector<int>> inverted;
    for (int level = 0; level < 256; ++level)
        inverted.push_back({255 - level});
    WriteFile(grey, WithPalette(ReadFile(three), 3, inverted, {{0, 0}}));
    EImageBW8 levels;
    ASSERT_EQ(ErrorOf([&] { levels.Load(grey); }), EError_Ok);
    for (const auto& [x, y] : {std::pair(0, 0), {13, 7}, {39, 29}})
        EXPECT_EQ(levels.GetPixel(x, y).Value, 255 - Pattern(0, x, y)) << x << ", " << y;
    EXPECT_EQ(Zarn::GetFilePixelType(grey), EImageType_BW8);
    EXPECT_EQ(Zarn::GetFilePixelType(path), EImageType_C24);
}

TEST_F(Jpeg2000Layouts, AFileOfTheLibrarysOwnLoadsBackIntoEveryPixelTypeAsAConversionOfTheOriginalWould)
{
    const EImageType types[] = {EImageType_BW8, EImageType_BW16, EImageType_C24, EImageType_C24A, EImageType_C48};
    const std::string path = m_folder.File("own.jp2");
    for (const EImageType saved : types)
    {
        const auto original = MakeImageOfType(saved);
        original->SetSize(40, 32);
        EImageC48 levels = MakeImage<EC48>(40, 32, [](int x, int y) {
            return EC48(static_cast<uint16_t>(x * 1500 + y * 7), static_cast<uint16_t>(y * 2000 + 11),
                        static_cast<uint16_t>((x * y * 53) % 65536));
        });
        ConvertPixels(levels, *original);
        original->SaveJpeg2K(path, 1); // a ratio of 1: lossless
        for (const EImageType loadedType : types)
        {
            SCOPED_TRACE(testing::Message() << "saved as " << saved << ", loaded as " << loadedType);
            const auto loaded = MakeImageOfType(loadedType), expected = MakeImageOfType(loadedType);
            expected->SetSize(40, 32);
            ConvertPixels(*original, *expected);
            loaded->Load(path);
            EXPECT_TRUE(SamePixels(*loaded, *expected));
        }
    }
}

TEST_F(Jpeg2000Layouts, ACodeStreamIsWrittenForJ2kAndJ2cAndAJp2FileForJp2InAnyCase)
{
    constexpr std::string_view kCodeStreamStart = "\xff\x4f\xff\x51", kJp2Start = "\0\0\0\x0cjP  ";
    const auto original = MakeImage(40, 32, [](int x, int y) { return Pattern(0, x, y); });
    std::vector<int> levels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 40; ++x)
            levels.push_back(Pattern(0, x, y));
    const std::pair<std::function<void(const std::string&)>, const char*> saves[] = {
        {[&](const std::string& path) { original.Save(path); }, "Save"},
        {[&](const std::string& path) { original.Save(path, EImageFileType_Jpeg2000); }, "Save as JPEG 2000"},
        {[&](const std::string& path) { original.SaveJpeg2K(path, 1); }, "SaveJpeg2K"}};
    for (const char* suffix : {".j2k", ".J2K", ".j2c", ".J2c", ".jp2", ".JP2", ".Jp2"})
        for (const auto& [save, name] : saves)
        {
            SCOPED_TRACE(testing::Message() << name << " of " << suffix);
            const std::string path = m_folder.File(std::string("picture") + suffix);
            save(path);
            const bool boxed = std::string_view(suffix).ends_with('2');
            const std::string_view start = boxed ? kJp2Start : kCodeStreamStart;
            EXPECT_EQ(ReadFile(path).substr(0, start.size()), start);
            // OpenJPEG reads what the name says and nothing else, and the library reads it back.
            const std::vector<int> decoded = DecodedByOpenJpeg(path, boxed);
            EXPECT_TRUE(DecodedByOpenJpeg(path, !boxed).empty());
            EImageBW8 loaded;
            loaded.Load(path);
            ASSERT_EQ(decoded.size(), levels.size());
            ASSERT_EQ(loaded.GetWidth(), 40);
            ASSERT_EQ(loaded.GetHeight(), 32);
            if (std::string_view(name) != "SaveJpeg2K")
                continue; // the default ratio loses levels
            EXPECT_EQ(decoded, levels);
            EXPECT_TRUE(SamePixels(loaded, original));
        }
}

/// The threads of the process, as the kernel counts them.
int ThreadsOfProcess()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Threads:"))
            return std::stoi(line.substr(8));
    return 0;
}

TEST_F(Jpeg2000Layouts, ALargeCodeStreamIsDecodedOnTheThreadsThatTheProcessMayUse)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2 ||
        std::getenv("OPJ_NUM_THREADS"))
        GTEST_SKIP() << "the process may run on one CPU only, or OPJ_NUM_THREADS chooses the decoder's threads";
    // Noise, losslessly: a megabyte in one tile of 256 code blocks, which OpenJPEG shares out only if it is given its
    // threads before it reads the header.
    const std::string path = m_folder.File("noise.j2k");
    const auto original = RandomImage<EBW8>(1024, 1024, 3);
    original.SaveJpeg2K(path, 1);
    const int before = ThreadsOfProcess();
    std::atomic<bool> done = false;
    EImageBW8 loaded;
    std::thread loader([&] {
        loaded.Load(path);
        done = true;
    });
    int most = 0;
    while (!done)
        most = std::max(most, ThreadsOfProcess());
    loader.join();
    EXPECT_TRUE(SamePixels(loaded, original));
    EXPECT_GT(most, before + 1) << "the loading thread alone decoded the picture";
}

TEST_F(Jpeg2000Layouts, ATilePartWhoseDataWouldStartPastItsEndLeavesTheTileLackingItsPackets)
{
    using namespace std::string_literals;
    // 64 x 64 grey in one tile of six resolutions and one layer: six packets, a byte each at the least. The tile comes
    // in two tile-parts: the first holds no data, and its length ends it after its start of data or where that marker
    // starts, which OpenJPEG takes alike; the second holds a single byte. OpenJPEG makes up the five packets missing.
    std::string stream = "\xff\x4f\xff\x51"s + Big(41, 2) + Big(0, 2) + Big(64, 4) + Big(64, 4) + Big(0, 8) +
                         Big(64, 4) + Big(64, 4) + Big(0, 8) + Big(1, 2) + "\x07\x01\x01"s;
    stream += "\xff\x52"s + Big(12, 2) + "\0\0"s + Big(1, 2) + "\0\x05\x04\x04\0\0"s;
    stream += "\xff\x5c"s + Big(19, 2) + '\x40' + std::string(16, '\x48');
    const std::string comment = "\xff\x64"s + Big(4, 2) + "xx";
    const auto tilePart = [](int part, const std::string& segments, uint32_t length, const std::string& data) {
        return "\xff\x90"s + Big(10, 2) + Big(0, 2) + Big(length, 4) + char(part) + '\x02' + segments + "\xff\x93"s +
               data;
    };
    const std::string path = m_folder.File("parts.j2k");
    for (const uint32_t firstLength : {14u + 6u, 12u + 6u})
    {
        SCOPED_TRACE(testing::Message() << "the first tile-part of " << firstLength << " bytes");
        WriteFile(path, stream + tilePart(0, comment, firstLength, "") + tilePart(1, "", 15, "\0"s) + "\xff\xd9"s);
        EImageBW8 image;
        EXPECT_ERROR(image.Load(path), EError_FileErrorWhileReading);
    }
}

} // namespace

// Writes valid inputs for each fuzz target, made by the library itself, to <folder>/<target>/.
// Usage: fuzz_seeds FOLDER

#include "barcode/ESymbologies.h"
#include "core/ESerializer.h"
#include "core/engine/PixelConversion.h"
#include "documents/Dib.h"
#include "finding/EPatternFinder.h"
#include "gauging/ECircleGauge.h"
#include "gauging/ELineGauge.h"
#include "gauging/EPointGauge.h"
#include "gauging/ERectangleGauge.h"
#include "gauging/EWedgeGauge.h"
#include "matching/EMatcher.h"
#include "matrixcode/EMatrixCodeReader.h"
#include "matrixcode/internal/decoder/SymbolSize.h"
#include "ocr/EOCR.h"
#include "shapes/EWorldShape.h"
#include "support/FileBytes.h"
#include "support/FuzzInput.h"
#include "support/TextRenderer.h"
#include "support/symbols/ReferenceEncoders.h"
#include "support/symbols/SymbolRenderer.h"
#include "support/symbols/TestEncoders.h"

#include <openjpeg.h>
#include <tiffio.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <tuple>
#include <vector>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;
using namespace Veltrane::Testing;
using namespace std::string_literals;

namespace
{

std::filesystem::path g_folder;

std::string Seed(const std::string& target, const std::string& name)
{
    std::filesystem::create_directories(g_folder / target);
    return (g_folder / target / name).string();
}

void WriteSeed(const std::string& target, const std::string& name, std::string_view bytes)
{
    std::ofstream(Seed(target, name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A light disc and a dark bar on grey: a pattern with edges in all directions.
EImageBW8 Figure(int side)
{
    EImageBW8 image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const double dx = x - side * 0.4, dy = y - side * 0.45;
            const bool disc = dx * dx + dy * dy < side * side / 12.0;
            const bool bar = x > side * 0.7 && x < side * 0.85 && y > side / 8 && y < side * 7 / 8;
            *image.PixelAt(x, y) = disc ? 220 : bar ? 30 : 120;
        }
    return image;
}

void MakeImageFiles()
{
    const EImageBW8 grey = Figure(12);
    grey.Save(Seed("image_file", "grey"), EImageFileType_Serialized);
    EImageC24 colour(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            *colour.GetPixelPtr(x, y) = static_cast<uint8_t>(40 * x + y);
    colour.Save(Seed("image_file", "colour"), EImageFileType_Serialized);

    // The other formats, at the least size that each takes.
    const EImageBW8 figure = Figure(32);
    EImageC24 tinted(32, 32);
    ConvertPixels(figure, tinted);
    for (const auto& [name, format] : {std::pair{"bmp", EImageFileType_Bmp},
                                       {"jpeg", EImageFileType_Jpeg},
                                       {"jpeg2000", EImageFileType_Jpeg2000},
                                       {"png", EImageFileType_Png},
                                       {"tiff", EImageFileType_Tiff}})
    {
        figure.Save(Seed("image_file", "grey-"s + name), format);
        tinted.Save(Seed("image_file", "colour-"s + name), format);
    }
}

/// A PNG of the library's with ancillary chunks of each kind of text, and others, behind its header: whose lengths
/// the fuzzer may make claim anything.
void MakeAncillaryPng()
{
    const std::string path = Seed("image_file", "png-ancillary");
    Figure(16).Save(path, EImageFileType_Png);
    std::string bytes;
    {
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    std::string chunks;
    for (const auto& [type, data] : {std::pair{"tEXt", "Comment\0a figure"s},
                                     {"zTXt", "Title\0\0\x78\x9c\x4b\x04\x00\x00\x62\x00\x62"s},
                                     {"iTXt", "Author\0\0\0en\0\0Ambrix"s},
                                     {"gAMA", "\0\0\xb1\x8f"s},
                                     {"pHYs", "\0\0\x0b\x13\0\0\x0b\x13\x01"s}})
        chunks += PngChunk(type, data);
    constexpr size_t kAfterHeader = 8 + 25;
    WriteSeed("image_file", "png-ancillary", bytes.insert(kAfterHeader, chunks));
}

/// TIFFs of layouts that libtiff reads for the loader, floating and 32-bit ones among them, of JBIG, of JPEG's YCbCr,
/// and of codecs whose bytes may stand for any number of samples, written by libtiff.
void MakeTiffLayouts()
{
    struct Layout
    {
        const char* name;
        uint16_t bits, samples, photometric, planes, compression;
        uint32_t tileSide;
        uint16_t format = SAMPLEFORMAT_UINT;
    };
    const Layout layouts[] = {
        {"tiff-jbig", 1, 1, PHOTOMETRIC_MINISWHITE, PLANARCONFIG_CONTIG, COMPRESSION_JBIG, 0},
        {"tiff-2-bit", 2, 1, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, COMPRESSION_NONE, 0},
        {"tiff-tiled-planes", 8, 3, PHOTOMETRIC_RGB, PLANARCONFIG_SEPARATE, COMPRESSION_ADOBE_DEFLATE, 16},
        {"tiff-12-bit", 12, 1, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, COMPRESSION_LZW, 0},
        {"tiff-16-bit-white-at-0", 16, 1, PHOTOMETRIC_MINISWHITE, PLANARCONFIG_CONTIG, COMPRESSION_NONE, 0},
        {"tiff-zstd", 8, 1, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, COMPRESSION_ZSTD, 0},
        {"tiff-lzma", 8, 1, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, COMPRESSION_LZMA, 0},
        {"tiff-tiled-jpeg", 8, 1, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, COMPRESSION_JPEG, 16},
        {"tiff-jpeg-ycbcr", 8, 3, PHOTOMETRIC_YCBCR, PLANARCONFIG_CONTIG, COMPRESSION_JPEG, 0},
        {"tiff-double-grey", 64, 1, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, COMPRESSION_ADOBE_DEFLATE, 0,
         SAMPLEFORMAT_IEEEFP},
        {"tiff-float-rgb-tiled-planes", 32, 3, PHOTOMETRIC_RGB, PLANARCONFIG_SEPARATE, COMPRESSION_NONE, 16,
         SAMPLEFORMAT_IEEEFP},
        {"tiff-32-bit-grey", 32, 1, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, COMPRESSION_LZW, 16},
    };
    constexpr uint32_t kSide = 24;
    for (const Layout& layout : layouts)
    {
        TIFF* tiff = TIFFOpen(Seed("image_file", layout.name).c_str(), "w");
        if (!tiff)
            continue;
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kSide);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kSide);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.planes);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, layout.format);
        if (layout.photometric == PHOTOMETRIC_YCBCR)
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB); // written from RGB, as JPEG converts it
        const uint32_t partSide = layout.tileSide ? layout.tileSide : kSide;
        if (layout.tileSide)
        {
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, layout.tileSide);
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, layout.tileSide);
        }
        else
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kSide);
        const bool separate = layout.planes == PLANARCONFIG_SEPARATE;
        const size_t rowBytes = (size_t{partSide} * (separate ? 1 : layout.samples) * layout.bits + 7) / 8;
        std::vector<uint8_t> part(rowBytes * partSide);
        for (size_t i = 0; i < part.size(); ++i)
            part[i] = static_cast<uint8_t>(i * 37 % 251);
        const uint16_t planes = separate ? layout.samples : 1;
        for (uint16_t plane = 0; plane < planes; ++plane)
            for (uint32_t top = 0; top < kSide; top += partSide)
                for (uint32_t left = 0; left < kSide; left += partSide)
                    if (layout.tileSide)
                        TIFFWriteEncodedTile(tiff, TIFFComputeTile(tiff, left, top, 0, plane), part.data(),
                                             static_cast<tmsize_t>(part.size()));
                    else
                        TIFFWriteEncodedStrip(tiff, TIFFComputeStrip(tiff, top, plane), part.data(),
                                              static_cast<tmsize_t>(part.size()));
        TIFFClose(tiff);
    }
}

/// A little-endian TIFF of 8-bit grey or 32-bit floating grey, whose strips or tiles all share one stream of bytes.
std::string SharingTiff(uint32_t width, uint32_t height, uint16_t compression, uint16_t bits, uint32_t parts,
                        uint32_t tileSide, const std::string& stream)
{
    std::vector<std::tuple<uint16_t, uint16_t, uint32_t, uint32_t>> entries = {
        {256, 4, 1, width}, {257, 4, 1, height}, {258, 3, 1, bits}, {259, 3, 1, compression}, {262, 3, 1, 1}};
    if (bits == 32)
        entries.push_back({339, 3, 1, SAMPLEFORMAT_IEEEFP});
    const uint32_t directorySize = 2 + 12 * (static_cast<uint32_t>(entries.size()) + (tileSide ? 4 : 3)) + 4;
    const uint32_t offsets = 8 + directorySize, counts = offsets + 4 * parts, data = counts + 4 * parts;
    if (tileSide)
        entries.insert(entries.end(), {{322, 4, 1, tileSide},
                                       {323, 4, 1, tileSide},
                                       {324, 4, parts, parts == 1 ? data : offsets},
                                       {325, 4, parts, parts == 1 ? static_cast<uint32_t>(stream.size()) : counts}});
    else
        entries.insert(entries.end(), {{273, 4, parts, parts == 1 ? data : offsets},
                                       {278, 4, 1, (height + parts - 1) / parts},
                                       {279, 4, parts, parts == 1 ? static_cast<uint32_t>(stream.size()) : counts}});
    std::string bytes = "II*\0"s + Little(8, 4) + Little(entries.size(), 2);
    for (const auto& [tag, type, number, value] : entries)
        bytes += Little(tag, 2) + Little(type, 2) + Little(number, 4) + Little(value, 4);
    bytes += Little(0, 4);
    for (uint32_t part = 0; part < parts; ++part)
        bytes += Little(data, 4);
    for (uint32_t part = 0; part < parts; ++part)
        bytes += Little(stream.size(), 4);
    return bytes + stream;
}

/// The bytes of one strip of levels as libtiff's encoder writes them.
std::string EncodedStrip(uint16_t compression, uint32_t width, uint32_t rows, uint16_t bits)
{
    const std::string path = Seed("image_file", "strip.tif");
    if (TIFF* tiff = TIFFOpen(path.c_str(), "w"))
    {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, rows);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, bits == 32 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows);
        std::vector<uint8_t> levels(size_t{width} * bits / 8 * rows);
        for (size_t i = 0; i < levels.size(); ++i)
            levels[i] = static_cast<uint8_t>(i / 64 % 7);
        TIFFWriteEncodedStrip(tiff, 0, levels.data(), static_cast<tmsize_t>(levels.size()));
        TIFFClose(tiff);
    }
    std::string strip;
    if (TIFF* tiff = TIFFOpen(path.c_str(), "r"))
    {
        strip.resize(static_cast<size_t>(TIFFRawStripSize(tiff, 0)));
        TIFFReadRawStrip(tiff, 0, strip.data(), static_cast<tmsize_t>(strip.size()));
        TIFFClose(tiff);
    }
    std::remove(path.c_str());
    return strip;
}

/// TIFFs whose strips or tiles share their bytes, each small: deflated and zstd grey, floats, uncompressed rows, and a
/// tile far beyond its picture.
void MakeSharedTiffStrips()
{
    WriteSeed("image_file", "tiff-shared-deflate",
              SharingTiff(256, 64 * 8, COMPRESSION_ADOBE_DEFLATE, 8, 64, 0,
                          EncodedStrip(COMPRESSION_ADOBE_DEFLATE, 256, 8, 8)));
    WriteSeed("image_file", "tiff-shared-zstd",
              SharingTiff(256, 64 * 8, COMPRESSION_ZSTD, 8, 64, 0, EncodedStrip(COMPRESSION_ZSTD, 256, 8, 8)));
    WriteSeed("image_file", "tiff-shared-floats",
              SharingTiff(128, 32 * 4, COMPRESSION_ZSTD, 32, 32, 0, EncodedStrip(COMPRESSION_ZSTD, 128, 4, 32)));
    WriteSeed("image_file", "tiff-shared-rows",
              SharingTiff(512, 256, COMPRESSION_NONE, 8, 256, 0, EncodedStrip(COMPRESSION_NONE, 512, 1, 8)));
    WriteSeed("image_file", "tiff-tile-beyond-picture",
              SharingTiff(16, 16, COMPRESSION_ZSTD, 8, 1, 256, EncodedStrip(COMPRESSION_ZSTD, 256, 256, 8)));
}

/// JPEG 2000 code streams of 12-bit grey and of chroma at half resolution, written by OpenJPEG.
void MakeJpeg2000Layouts()
{
    constexpr uint32_t kSide = 24;
    for (const bool chroma : {false, true})
    {
        const uint32_t count = chroma ? 3 : 1;
        std::vector<opj_image_cmptparm_t> parameters(count);
        for (uint32_t c = 0; c < count; ++c)
        {
            parameters[c] = {};
            parameters[c].dx = parameters[c].dy = c == 0 ? 1 : 2;
            parameters[c].w = parameters[c].h = kSide / parameters[c].dx;
            parameters[c].prec = chroma ? 8 : 12;
        }
        opj_image_t* image = opj_image_create(count, parameters.data(), OPJ_CLRSPC_UNSPECIFIED);
        image->x1 = image->y1 = kSide;
        for (uint32_t c = 0; c < count; ++c)
            for (uint32_t i = 0; i < parameters[c].w * parameters[c].h; ++i)
                image->comps[c].data[i] = static_cast<int>(i * 53 % (chroma ? 256 : 4096));
        opj_cparameters_t settings;
        opj_set_default_encoder_parameters(&settings);
        settings.tcp_numlayers = 1;
        settings.cp_disto_alloc = 1;
        settings.numresolution = 2;
        opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
        opj_stream_t* stream = opj_stream_create_default_file_stream(
            Seed("image_file", chroma ? "j2k-half-chroma" : "j2k-12-bit").c_str(), OPJ_FALSE);
        if (opj_setup_encoder(codec, &settings, image) && opj_start_compress(codec, image, stream))
            opj_encode(codec, stream) && opj_end_compress(codec, stream);
        opj_stream_destroy(stream);
        opj_destroy_codec(codec);
        opj_image_destroy(image);
    }
}

void MakeShapeModel()
{
    EWorldShape world;
    EPointGauge point;
    ELineGauge line;
    ECircleGauge circle;
    ERectangleGauge rectangle;
    EWedgeGauge wedge;
    point.SetName("point");
    line.SetName("line");
    circle.SetName("circle");
    rectangle.SetName("rectangle");
    wedge.SetName("wedge");
    // Where the fuzz target's small image has something to find.
    point.SetCenterXY(30, 32);
    line.SetCenterXY(32, 32);
    circle.SetCenterXY(32, 32);
    circle.SetDiameter(40);
    rectangle.SetCenterXY(32, 32);
    rectangle.SetSize(30, 30);
    wedge.SetCenterXY(32, 32);
    wedge.SetTolerance(3);
    for (EShape* gauge : std::initializer_list<EShape*>{&point, &line, &circle, &rectangle, &wedge})
        gauge->Attach(&world);
    world.Save(Seed("shape_model", "gauges"));
}

void MakeMatcher()
{
    const EImageBW8 pattern = Figure(16);
    EMatcher matcher;
    matcher.LearnPattern(&pattern);
    matcher.Save(Seed("matcher", "grey"));

    EImageC24 colour(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            for (int c = 0; c < 3; ++c)
                colour.GetPixelPtr(x, y)[c] = static_cast<uint8_t>(*pattern.PixelAt(x, y) + 20 * c);
    EMatcher colourMatcher;
    colourMatcher.LearnPattern(&colour);
    colourMatcher.Save(Seed("matcher", "colour"));
}

void MakeFinder()
{
    const EImageBW8 pattern = Figure(24);
    EPatternFinder finder;
    finder.Learn(&pattern);
    finder.Save(Seed("finder", "edges"));
    finder.SetPatternType(PatternType_ContrastingRegions);
    finder.Learn(&pattern);
    finder.Save(Seed("finder", "regions"));

    // For the search: each kind, with ranges of angle and scale, an extension and several instances where it can.
    const std::pair<PatternType, const char*> kinds[] = {{PatternType_ConsistentEdges, "edges"},
                                                         {PatternType_ThinStructure, "thin"},
                                                         {PatternType_ContrastingRegions, "regions"}};
    for (const auto& [kind, name] : kinds)
    {
        EPatternFinder searcher;
        searcher.SetPatternType(kind);
        searcher.Learn(&pattern);
        searcher.SetAngleTolerance(kind == PatternType_ContrastingRegions ? 0 : 10);
        searcher.SetScaleTolerance(0.1f);
        searcher.SetFindExtension(8);
        searcher.SetMaxInstances(2);
        searcher.Save(Seed("finder_find", name));
    }
}

void MakeFont()
{
    const EImageBW8 text = RenderText("A1", {.size = 22, .pitch = 24, .x = 20, .y = 20});
    EOCR ocr;
    ocr.SetMinCharWidth(4);
    ocr.SetMinCharHeight(8);
    ocr.BuildObjects(&text);
    ocr.FindAllChars(&text);
    for (int i = 0; i < ocr.GetNumChars(); ++i)
        ocr.LearnPattern(&text, i, "A1"[i], i == 0 ? EOCRClass_UpperCase : EOCRClass_Digit);
    SaveToFile(Seed("font", "two"), [&](ESerializer& file) { ocr.Serialize(&file); });
}

void MakeMatrixTemplate()
{
    const EImageBW8 symbol = RenderSymbol(EncodeDataMatrix("long", 12, 26)).image;
    EMatrixCodeReader reader;
    reader.Learn(&symbol);
    SaveToFile(Seed("matrix_template", "learnt"), [&](ESerializer& file) { reader.Serialize(file); });
}

void MakePastedBitmaps()
{
    const EImageBW8 grey = Figure(5);
    const Veltrane::TalvekStudio::Dib greyBitmap(grey);
    WriteSeed("pasted_bitmap", "grey",
              {reinterpret_cast<const char*>(greyBitmap.GetBytes().data()), greyBitmap.GetBytes().size()});
    EImageC24 colour(3, 2);
    const Veltrane::TalvekStudio::Dib colourBitmap(colour);
    WriteSeed("pasted_bitmap", "colour",
              {reinterpret_cast<const char*>(colourBitmap.GetBytes().data()), colourBitmap.GetBytes().size()});
}

/// The widths of the bars and spaces of a one-row pattern, in modules.
std::vector<int> RunLengths(const ModulePattern& pattern)
{
    std::vector<int> runs;
    for (int column = 0; column < pattern.Columns(); ++column)
        if (column > 0 && pattern.IsInk(column, 0) == pattern.IsInk(column - 1, 0))
            ++runs.back();
        else
            runs.push_back(1);
    return runs;
}

void MakeBarCodes()
{
    const std::pair<int, const char*> symbols[] = {
        {BARCODE_CODE128, "AB12"}, {BARCODE_EANX, "501234567890"}, {BARCODE_CODE39, "AMB"}, {BARCODE_DBAR_OMN, "12"}};
    for (const auto& [symbology, data] : symbols)
    {
        const ModulePattern pattern = EncodeWithZint(symbology, data);
        const std::string name = std::to_string(symbology);
        const double scale = std::min(2.0, 240.0 / (pattern.Columns() + 8));
        WriteSeed("barcode_image", name,
                  ImageBytes(RenderSymbol(pattern, {.scale = scale, .rowHeight = 12, .margin = 4}).image));
        std::string widths(1, '\0');
        for (const int run : RunLengths(pattern))
            widths += static_cast<char>(run * 10);
        WriteSeed("barcode_widths", name, widths);
    }
}

/// The modules row after row, or column after column, eight to a byte.
std::string ModuleBits(const ModulePattern& pattern, bool byColumn)
{
    std::string bytes((pattern.Columns() * pattern.Rows() + 7) / 8, '\0');
    for (int i = 0; i < pattern.Columns() * pattern.Rows(); ++i)
    {
        const int column = byColumn ? i / pattern.Rows() : i % pattern.Columns();
        const int row = byColumn ? i % pattern.Rows() : i / pattern.Columns();
        if (pattern.IsInk(column, row))
            bytes[size_t(i / 8)] = static_cast<char>(bytes[size_t(i / 8)] | 0x80 >> i % 8);
    }
    return bytes;
}

void MakeMatrixCodes()
{
    const ModulePattern symbols[] = {EncodeDataMatrix("AMBRIX", 12, 12), EncodeDataMatrix("long", 12, 26),
                                     EncodeEcc140(Ecc140Message("AB", Ecc140Format::Base27), Ecc140Family::Ecc080, 13)};
    for (const ModulePattern& pattern : symbols)
    {
        const std::string name = std::to_string(pattern.Rows()) + "x" + std::to_string(pattern.Columns());
        WriteSeed("matrixcode_image", name, ImageBytes(RenderSymbol(pattern, {.scale = 4}).image));
        const auto size = ZarnMatrixCode::FindLogicalSize(pattern.Columns(), pattern.Rows(), false);
        WriteSeed("matrixcode_grid", name, std::string(1, static_cast<char>(size)) + ModuleBits(pattern, false));
    }
}

void MakeQRCodes()
{
    for (const QrLevel level : {QrLevel::L, QrLevel::H})
    {
        const ModulePattern pattern = EncodeWithQrEncode({{QrMode::Byte, "AMBRIX"}}, {.level = level});
        const std::string name = "level" + std::to_string(static_cast<int>(level));
        WriteSeed("qrcode_image", name, ImageBytes(RenderSymbol(pattern, {.scale = 3}).image));
        const char version = static_cast<char>((pattern.Columns() - 17) / 4);
        WriteSeed("qrcode_grid", name, version + ModuleBits(pattern, true));
        WriteSeed("qrcode_grid", name + "-confidence",
                  static_cast<char>(version | 0x80) + ModuleBits(pattern, true) +
                      std::string(size_t(pattern.Columns() * pattern.Rows()), '\xF0'));
    }
}

} // namespace

int main(int argumentCount, char** arguments)
{
    if (argumentCount != 2)
    {
        std::fputs("Usage: fuzz_seeds FOLDER\n", stderr);
        return 2;
    }
    g_folder = arguments[1];
    MakeImageFiles();
    MakeAncillaryPng();
    MakeTiffLayouts();
    MakeSharedTiffStrips();
    MakeJpeg2000Layouts();
    MakeShapeModel();
    MakeMatcher();
    MakeFinder();
    MakeFont();
    MakeMatrixTemplate();
    MakePastedBitmaps();
    MakeBarCodes();
    MakeMatrixCodes();
    MakeQRCodes();
    return 0;
}

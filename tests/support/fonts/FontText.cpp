#include "support/fonts/FontText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace Veltrane::Testing
{

using namespace Ambrix;

namespace
{

struct Library
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    Library(const char* path, double size)
    {
        if (FT_Init_FreeType(&library) || FT_New_Face(library, path, 0, &face))
            throw std::runtime_error(std::string("Cannot load the font ") + path);
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(size)));
    }
    ~Library()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

EImageBW8 RenderFontText(std::string_view text, const TextOptions& options, const char* fontPath)
{
    const Library font(fontPath, options.size);
    const std::vector<std::string_view> lines = Lines(text);
    size_t longest = 0;
    for (std::string_view line : lines)
        longest = std::max(longest, line.size());

    const int width = options.width
                          ? options.width
                          : static_cast<int>(std::lround(2 * options.x + (double(longest) - 1) * options.pitch));
    const int height =
        options.height ? options.height
                       : static_cast<int>(std::lround(2 * options.y + (double(lines.size()) - 1) * options.linePitch));
    std::vector<double> coverage(size_t(width) * size_t(height), 0.0);

    // The capitals' height, from the glyph of H, centres them on the line.
    if (FT_Load_Char(font.face, 'H', FT_LOAD_DEFAULT))
        throw std::runtime_error("The font has no H");
    const double capital = font.face->glyph->metrics.height / 64.0;

    for (size_t row = 0; row < lines.size(); ++row)
        for (size_t column = 0; column < lines[row].size(); ++column)
        {
            if (FT_Load_Char(font.face, static_cast<unsigned char>(lines[row][column]), FT_LOAD_RENDER))
                continue;
            const FT_GlyphSlot glyph = font.face->glyph;
            const double centreX = options.x + double(column) * options.pitch;
            const double baseline = options.y + double(row) * options.linePitch + capital / 2;
            const double advance = glyph->advance.x / 64.0;
            const int left = static_cast<int>(std::lround(centreX - advance / 2)) + glyph->bitmap_left;
            const int top = static_cast<int>(std::lround(baseline)) - glyph->bitmap_top;
            const FT_Bitmap& bitmap = glyph->bitmap;
            for (unsigned y = 0; y < bitmap.rows; ++y)
                for (unsigned x = 0; x < bitmap.width; ++x)
                {
                    const int u = left + int(x), v = top + int(y);
                    if (u < 0 || v < 0 || u >= width || v >= height)
                        continue;
                    double& cell = coverage[size_t(v) * size_t(width) + size_t(u)];
                    cell = std::min(1.0, cell + bitmap.buffer[y * unsigned(bitmap.pitch) + x] / 255.0);
                }
        }

    EImageBW8 image(width, height);
    std::mt19937 random(options.seed);
    std::normal_distribution<double> gauss;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            double level = options.background + (options.ink - options.background) * coverage[size_t(y) * width + x];
            if (options.noise > 0)
                level += options.noise * gauss(random);
            image.SetPixel(EBW8(static_cast<uint8_t>(std::clamp(std::lround(level), 0L, 255L))), x, y);
        }
    return image;
}

} // namespace Veltrane::Testing

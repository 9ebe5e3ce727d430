#include "support/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <random>
#include <sstream>

namespace Veltrane::Testing
{

using namespace Ambrix;

namespace
{

using Point = std::complex<double>;
using Segment = std::pair<Point, Point>;

// The glyphs are designed at this size, as centre lines of a round pen on a grid of 16 x 26 pixels.
constexpr double kDesignSize = 44;
constexpr double kPenRadius = 3;
constexpr Point kGlyphCentre(8, 13);
constexpr double kGlyphReach = 21;
constexpr int kCurveSteps = 5;

// "M x y" starts a stroke, "L x y" adds a line, and "Q cx cy x y" a parabola with its control point.
const std::map<char, const char*> kGlyphs = {
    {'0', "M 8 0 Q 16 0 16 13 Q 16 26 8 26 Q 0 26 0 13 Q 0 0 8 0 M 2 20 L 14 6"},
    {'1', "M 1 3 L 8 0 L 8 26 M 0 26 L 16 26"},
    {'2', "M 0 2 Q 3 0 8 0 Q 15 0 15 7 Q 15 11 10 16 L 0 26 L 16 26"},
    {'3', "M 1 1 L 8 0 Q 15 0 15 6 Q 15 12 6 12 Q 16 12 16 19 Q 16 26 7 26 L 0 25"},
    {'4', "M 13 26 L 13 0 L 0 19 L 17 19"},
    {'5', "M 15 0 L 1 0 L 1 11 L 7 10 Q 16 10 16 18 Q 16 26 7 26 L 0 25"},
    {'6', "M 14 1 L 9 0 Q 0 0 0 14 Q 0 26 8 26 Q 16 26 16 18 Q 16 11 9 11 Q 3 11 0 15"},
    {'7', "M 0 0 L 16 0 L 5 26"},
    {'8', "M 8 12 Q 1 12 1 6 Q 1 0 8 0 Q 15 0 15 6 Q 15 12 8 12 Q 0 12 0 19 Q 0 26 8 26 Q 16 26 16 19 Q 16 12 8 12"},
    {'9', "M 2 25 L 7 26 Q 16 26 16 12 Q 16 0 8 0 Q 0 0 0 8 Q 0 15 7 15 Q 13 15 16 11"},
    {'A', "M -1 26 L 8 0 L 17 26 M 2 19 L 14 19"},
    {'B', "M 0 0 L 0 26 L 8 26 Q 17 26 17 19 Q 17 12 8 12 L 0 12 M 8 12 Q 15 12 15 6 Q 15 0 8 0 L 0 0"},
    {'C', "M 16 2 Q 14 0 10 0 Q 0 0 0 13 Q 0 26 10 26 Q 14 26 16 24"},
    {'D', "M 0 0 L 0 26 L 4 26 Q 16 26 16 13 Q 16 0 4 0 L 0 0"},
    {'E', "M 16 0 L 0 0 L 0 26 L 16 26 M 0 12 L 14 12"},
    {'F', "M 16 0 L 0 0 L 0 26 M 0 12 L 14 12"},
    {'G', "M 15 2 Q 13 0 9 0 Q 0 0 0 13 Q 0 26 9 26 Q 14 26 16 24 L 16 14 L 10 14"},
    {'H', "M 0 0 L 0 26 M 16 0 L 16 26 M 0 12 L 16 12"},
    {'I', "M 1 0 L 15 0 M 8 0 L 8 26 M 1 26 L 15 26"},
    {'J', "M 6 0 L 15 0 L 15 18 Q 15 26 7 26 Q 3 26 0 23"},
    {'K', "M 0 0 L 0 26 M 16 0 L 0 16 M 6 10 L 17 26"},
    {'L', "M 0 0 L 0 26 L 16 26"},
    {'M', "M -1 26 L -1 0 L 8 15 L 17 0 L 17 26"},
    {'N', "M 0 26 L 0 0 L 16 26 L 16 0"},
    {'O', "M 8 0 Q 17 0 17 13 Q 17 26 8 26 Q -1 26 -1 13 Q -1 0 8 0"},
    {'P', "M 0 26 L 0 0 L 7 0 Q 16 0 16 7 Q 16 14 7 14 L 0 14"},
    {'Q', "M 8 0 Q 17 0 17 13 Q 17 26 8 26 Q -1 26 -1 13 Q -1 0 8 0 M 9 22 L 15 31"},
    {'R', "M 0 26 L 0 0 L 7 0 Q 15 0 15 7 Q 15 14 7 14 L 0 14 M 9 14 L 17 26"},
    {'S', "M 14 2 Q 12 0 8 0 Q 0 0 0 6 Q 0 10 8 13 Q 16 15 16 20 Q 16 26 8 26 Q 3 26 0 23"},
    {'T', "M -1 0 L 17 0 M 8 0 L 8 26"},
    {'U', "M 0 0 L 0 17 Q 0 26 8 26 Q 16 26 16 17 L 16 0"},
    {'V', "M -1 0 L 8 26 L 17 0"},
    {'W', "M -2 0 L 2 26 L 8 9 L 14 26 L 18 0"},
    {'X', "M 0 0 L 16 26 M 16 0 L 0 26"},
    {'Y', "M -1 0 L 8 14 L 17 0 M 8 14 L 8 26"},
    {'Z', "M 0 0 L 16 0 L 0 26 L 16 26"},
    {'.', "M 8 25 L 8 26"},
    {':', "M 8 9 L 8 10 M 8 25 L 8 26"},
    {'-', "M 3 15 L 13 15"},
    {'/', "M 15 0 L 1 27"},
};

Point ReadPoint(std::istream& path)
{
    double x = 0, y = 0;
    path >> x >> y;
    return Point(x, y) - kGlyphCentre;
}

std::vector<Segment> SegmentsOf(char character)
{
    const auto glyph = kGlyphs.find(character);
    std::istringstream path(glyph == kGlyphs.end() ? "" : glyph->second);
    std::vector<Segment> segments;
    Point pen;
    for (char command; path >> command;)
    {
        const Point start = pen, control = ReadPoint(path);
        pen = command == 'Q' ? ReadPoint(path) : control;
        const auto at = [&](double t) { return (1 - t) * (1 - t) * start + 2 * t * (1 - t) * control + t * t * pen; };
        const double steps = command == 'Q' ? kCurveSteps : command == 'L';
        for (int step = 0; step < steps; ++step)
            segments.emplace_back(at(step / steps), at((step + 1) / steps));
    }
    return segments;
}

// In plain numbers: fixtures are built without optimization, and this runs for every pixel and segment.
double Distance(Point point, const std::vector<Segment>& segments)
{
    double least = HUGE_VAL;
    for (const auto& [from, to] : segments)
    {
        const double x = point.real() - from.real(), y = point.imag() - from.imag();
        const double dx = to.real() - from.real(), dy = to.imag() - from.imag();
        const double t = std::clamp((x * dx + y * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        least = std::min(least, (x - t * dx) * (x - t * dx) + (y - t * dy) * (y - t * dy));
    }
    return std::sqrt(least);
}

void DrawGlyph(EROIBW8& target, char character, Point centre, Point turn, const TextOptions& options)
{
    const std::vector<Segment> segments = SegmentsOf(character);
    const double scale = options.size / kDesignSize;
    const int reach = static_cast<int>(kGlyphReach * scale) + 2, column = int(centre.real()), row = int(centre.imag());
    for (int y = std::max(row - reach, 0); y < std::min(row + reach, target.GetHeight()); ++y)
        for (int x = std::max(column - reach, 0); x < std::min(column + reach, target.GetWidth()); ++x)
        {
            const Point point = (Point(x + 0.5, y + 0.5) - centre) * std::conj(turn) / scale;
            const double share = std::clamp(0.5 + (kPenRadius - Distance(point, segments)) * scale, 0.0, 1.0);
            uint8_t& level = *target.PixelAt(x, y);
            level = static_cast<uint8_t>(std::lround(std::lerp(double(level), double(options.ink), share)));
        }
}

std::vector<std::string> LinesOf(std::string_view text)
{
    std::vector<std::string> lines(1);
    for (const char character : text)
        if (character == '\n')
            lines.emplace_back();
        else
            lines.back() += character;
    return lines;
}

/// From the centre of the first character to that of the last column in the last line.
Point ExtentOf(const std::vector<std::string>& lines, const TextOptions& options)
{
    size_t columns = 1;
    for (const std::string& line : lines)
        columns = std::max(columns, line.size());
    return {double(columns - 1) * options.pitch, double(lines.size() - 1) * options.linePitch};
}

} // namespace

void DrawText(EROIBW8& target, std::string_view text, const TextOptions& options)
{
    const std::vector<std::string> lines = LinesOf(text);
    const Point half = ExtentOf(lines, options) / 2.0, turn = std::polar(1.0, options.angle * std::numbers::pi / 180);
    for (size_t line = 0; line < lines.size(); ++line)
        for (size_t column = 0; column < lines[line].size(); ++column)
        {
            const Point offset = Point(double(column) * options.pitch, double(line) * options.linePitch) - half;
            DrawGlyph(target, lines[line][column], Point(options.x, options.y) + half + offset * turn, turn, options);
        }
}

EImageBW8 RenderText(std::string_view text, const TextOptions& options)
{
    const Point size = ExtentOf(LinesOf(text), options) + 2.0 * Point(options.x, options.y);
    EImageBW8 image(options.width ? options.width : int(size.real()),
                    options.height ? options.height : int(size.imag()));
    for (int y = 0; y < image.GetHeight(); ++y)
        std::fill_n(image.PixelAt(0, y), image.GetWidth(), static_cast<uint8_t>(options.background));
    DrawText(image, text, options);

    std::mt19937 random(options.seed);
    std::normal_distribution<double> gauss;
    for (int y = 0; y < image.GetHeight() && options.noise > 0; ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            uint8_t& level = *image.PixelAt(x, y);
            level = static_cast<uint8_t>(std::clamp(std::lround(level + options.noise * gauss(random)), 0L, 255L));
        }
    return image;
}

} // namespace Veltrane::Testing

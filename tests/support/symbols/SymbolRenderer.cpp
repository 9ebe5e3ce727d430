#include "support/symbols/SymbolRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace Veltrane::Testing
{
namespace
{

using Matrix = SymbolPlacement::Matrix;

constexpr double kRoundingSlack = 1e-6;

struct Box
{
    double left, top, right, bottom;
};

Matrix operator*(const Matrix& a, const Matrix& b)
{
    Matrix product{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                product[i][j] += a[i][k] * b[k][j];
    return product;
}

/// The adjugate, which as a projective map is the inverse.
Matrix Inverse(const Matrix& m)
{
    Matrix inverse;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inverse[j][i] = m[(i + 1) % 3][(j + 1) % 3] * m[(i + 2) % 3][(j + 2) % 3] -
                            m[(i + 1) % 3][(j + 2) % 3] * m[(i + 2) % 3][(j + 1) % 3];
    return inverse;
}

ImagePoint Apply(const Matrix& m, double x, double y)
{
    const double w = m[2][0] * x + m[2][1] * y + m[2][2];
    return {(m[0][0] * x + m[0][1] * y + m[0][2]) / w, (m[1][0] * x + m[1][1] * y + m[1][2]) / w};
}

Matrix Linear(double xx, double xy, double yx, double yy)
{
    return {{{xx, xy, 0}, {yx, yy, 0}, {0, 0, 1}}};
}

Matrix Shift(double x, double y)
{
    return {{{1, 0, x}, {0, 1, y}, {0, 0, 1}}};
}

/// The map of a symbol whose middle lies at the origin.
Matrix Appearance(const ModulePattern& pattern, const RenderOptions& options)
{
    const double angle = options.angle * std::numbers::pi / 180, shear = options.shear * std::numbers::pi / 180;
    const double halfWidth = options.scale * pattern.Columns() / 2;
    const double tilt = (options.sideRatio - 1) / (options.sideRatio + 1) / halfWidth;
    const Matrix perspective{{{1, 0, 0}, {0, 1, 0}, {-tilt, 0, 1}}};
    return Linear(std::cos(angle), -std::sin(angle), std::sin(angle), std::cos(angle)) *
           Linear(1, -std::tan(shear), 0, 1) * perspective *
           Linear(options.mirrored ? -options.scale : options.scale, 0, 0,
                  options.rowHeight > 0 ? options.rowHeight : options.scale) *
           Shift(-pattern.Columns() / 2.0, -pattern.Rows() / 2.0);
}

Box Bounds(const Matrix& map, const ModulePattern& pattern)
{
    const auto c = SymbolPlacement(map, pattern.Columns(), pattern.Rows()).Corners();
    const auto [left, right] = std::minmax({c[0].x, c[1].x, c[2].x, c[3].x});
    const auto [top, bottom] = std::minmax({c[0].y, c[1].y, c[2].y, c[3].y});
    return {left, top, right, bottom};
}

/// The cell of the module grid, extended beyond the pattern, under an image position.
struct Cell
{
    int column, row;
    bool operator==(const Cell&) const = default;
};

Cell CellAt(const Matrix& toModules, double x, double y)
{
    const ImagePoint p = Apply(toModules, x, y);
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

bool IsInk(const ModulePattern& pattern, Cell cell)
{
    return cell.column >= 0 && cell.column < pattern.Columns() && cell.row >= 0 && cell.row < pattern.Rows() &&
           pattern.IsInk(cell.column, cell.row);
}

/// How many of the side x side sample points of a square of the image fall on ink. Where the square's four corners
/// lie in one cell, it lies in that cell whole, since the map keeps straight lines straight; otherwise its quarters
/// are counted, down to single points at the centres of their squares.
int InkHits(const ModulePattern& pattern, const Matrix& toModules, double x, double y, double size, int side)
{
    if (side == 1)
        return IsInk(pattern, CellAt(toModules, x + size / 2, y + size / 2));
    const Cell cell = CellAt(toModules, x, y);
    if (cell == CellAt(toModules, x + size, y) && cell == CellAt(toModules, x, y + size) &&
        cell == CellAt(toModules, x + size, y + size))
        return IsInk(pattern, cell) ? side * side : 0;
    if (side % 2 != 0)
    {
        int hits = 0;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i)
                hits += InkHits(pattern, toModules, x + i * size / side, y + j * size / side, size / side, 1);
        return hits;
    }
    const double half = size / 2;
    return InkHits(pattern, toModules, x, y, half, side / 2) +
           InkHits(pattern, toModules, x + half, y, half, side / 2) +
           InkHits(pattern, toModules, x, y + half, half, side / 2) +
           InkHits(pattern, toModules, x + half, y + half, half, side / 2);
}

double InkShare(const ModulePattern& pattern, const Matrix& toModules, int x, int y, int samplesPerSide)
{
    return static_cast<double>(InkHits(pattern, toModules, x, y, 1, samplesPerSide)) /
           (samplesPerSide * samplesPerSide);
}

std::uint8_t Grey(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

void AddNoise(Ambrix::EROIBW8& image, double deviation)
{
    std::mt19937 generator;
    std::normal_distribution<double> noise(0, deviation);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (std::uint8_t& pixel : std::span(image.GetPixelPtr(0, y), image.GetWidth()))
            pixel = Grey(pixel + noise(generator));
}

} // namespace

ImagePoint SymbolPlacement::At(double column, double row) const
{
    return Apply(m_toImage, column, row);
}

std::array<ImagePoint, 4> SymbolPlacement::Corners(double inset) const
{
    const double right = m_columns - inset, bottom = m_rows - inset;
    return {At(inset, inset), At(right, inset), At(right, bottom), At(inset, bottom)};
}

SymbolPlacement DrawSymbol(Ambrix::EROIBW8& target, const ModulePattern& pattern, const RenderOptions& options)
{
    const Matrix appearance = Appearance(pattern, options);
    const Box own = Bounds(appearance, pattern);
    const ImagePoint centre = options.centre.value_or(ImagePoint{target.GetWidth() / 2.0, target.GetHeight() / 2.0});
    const Matrix toImage =
        Shift(centre.x - (own.left + own.right) / 2, centre.y - (own.top + own.bottom) / 2) * appearance;
    const Matrix toModules = Inverse(toImage);

    const Box box = Bounds(toImage, pattern);
    for (int y = std::max(0, static_cast<int>(box.top)); y < box.bottom && y < target.GetHeight(); ++y)
        for (int x = std::max(0, static_cast<int>(box.left)); x < box.right && x < target.GetWidth(); ++x)
        {
            std::uint8_t& pixel = *target.GetPixelPtr(x, y);
            pixel = Grey(pixel + (options.ink - pixel) * InkShare(pattern, toModules, x, y, options.samplesPerSide));
        }
    return {toImage, pattern.Columns(), pattern.Rows()};
}

RenderedSymbol RenderSymbol(const ModulePattern& pattern, const RenderOptions& options)
{
    const Box box = Bounds(Appearance(pattern, options), pattern);
    const auto side = [&](int wanted, double extent) {
        const double fitting = std::ceil(extent + 2 * options.margin * options.scale - kRoundingSlack);
        return wanted > 0 ? wanted : static_cast<int>(fitting);
    };
    Ambrix::EImageBW8 image(side(options.width, box.right - box.left), side(options.height, box.bottom - box.top));
    for (int y = 0; y < image.GetHeight(); ++y)
        std::fill_n(image.GetPixelPtr(0, y), image.GetWidth(), Grey(options.background));

    const SymbolPlacement placement = DrawSymbol(image, pattern, options);
    if (options.noise > 0)
        AddNoise(image, options.noise);
    return {std::move(image), placement};
}

} // namespace Veltrane::Testing

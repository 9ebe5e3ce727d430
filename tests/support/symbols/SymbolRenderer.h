#pragma once

#include "core/EImage.h"
#include "support/symbols/ModulePattern.h"

#include <array>
#include <optional>

namespace Veltrane::Testing
{

/// A position in pixels, from the outer corner of the first pixel: that pixel's centre is (0.5, 0.5).
struct ImagePoint
{
    double x = 0;
    double y = 0;
};

/// How a symbol appears. It is scaled, mirrored, put in perspective, sheared and turned, in this order.
struct RenderOptions
{
    double scale = 5;      ///< Pixels to a module.
    double rowHeight = 0;  ///< Pixels to a row of modules, such as the height of bars. 0 means the scale.
    bool mirrored = false; ///< Left and right trade places.
    double sideRatio = 1;  ///< The length of the right side over that of the left.
    double shear = 0;      ///< Degrees by which the columns lean to the right.
    double angle = 0;      ///< Degrees from the x axis toward the y axis: clockwise on the screen.
    int ink = 0;
    int background = 255;
    double noise = 0;       ///< The standard deviation of Gaussian noise, in grey levels. The same on every run.
    int samplesPerSide = 4; ///< Sample points across a pixel, which gets the share of them that fall on ink.
    int margin = 4;         ///< Modules around the symbol, in an image that is sized to fit.
    int width = 0;          ///< Of the image; 0 sizes it to fit.
    int height = 0;
    std::optional<ImagePoint> centre = {}; ///< Of the symbol's bounding box; by default that of the image.
};

/// Where a symbol fell: a projective map from its modules to the image.
class SymbolPlacement
{
public:
    using Matrix = std::array<std::array<double, 3>, 3>;

    SymbolPlacement(const Matrix& toImage, int columns, int rows) : m_toImage(toImage), m_columns(columns), m_rows(rows)
    {
    }

    /// For a position in modules from the pattern's top left corner: the first module's centre is (0.5, 0.5).
    ImagePoint At(double column, double row) const;

    /// The pattern's top left, top right, bottom right and bottom left corner, wherever turning and mirroring took
    /// them. An inset of 0.5 gives the centres of the corner modules.
    std::array<ImagePoint, 4> Corners(double inset = 0) const;

    ImagePoint Centre() const { return At(m_columns / 2.0, m_rows / 2.0); }

private:
    Matrix m_toImage;
    int m_columns, m_rows;
};

struct RenderedSymbol
{
    Ambrix::EImageBW8 image;
    SymbolPlacement placement;
};

/// A new image of the symbol. A pixel that an edge crosses gets the grey of its share of ink.
RenderedSymbol RenderSymbol(const ModulePattern& pattern, const RenderOptions& options = {});

/// Adds a symbol's ink to what a ROI shows, clipped to it. Background, noise, margin and image size play no part.
SymbolPlacement DrawSymbol(Ambrix::EROIBW8& target, const ModulePattern& pattern, const RenderOptions& options);

} // namespace Veltrane::Testing

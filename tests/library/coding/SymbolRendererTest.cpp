#include "support/symbols/SymbolRenderer.h"

#include "support/symbols/ReferenceEncoders.h"

#include <gtest/gtest.h>

// The tests of all three readers take their ground truth from this renderer.

using namespace Veltrane::Testing;

TEST(SymbolRenderer, PutsUprightBarsOnWholePixels)
{
    constexpr int kWidths[] = {1, 2, 3};
    const RenderedSymbol bars =
        RenderSymbol(ModulePattern::FromBarWidths(kWidths), {.scale = 2, .rowHeight = 7, .margin = 1});
    ASSERT_EQ(bars.image.GetHeight(), 11);
    std::string row;
    for (const int pixel : std::span(bars.image.GetPixelPtr(0, 2), bars.image.GetWidth()))
        row += pixel == 0 ? '#' : pixel == 255 ? '.' : '?';
    EXPECT_EQ(row, "..##....######..");
}

TEST(SymbolRenderer, TellsWhereEveryModuleFell)
{
    const ModulePattern pattern = EncodeDataMatrix("rendered", 12, 26);
    const RenderedSymbol symbol =
        RenderSymbol(pattern, {.mirrored = true, .sideRatio = 1.2, .angle = 90, .ink = 230, .background = 30});
    for (int row = 0; row < pattern.Rows(); ++row)
        for (int column = 0; column < pattern.Columns(); ++column)
        {
            const ImagePoint centre = symbol.placement.At(column + 0.5, row + 0.5);
            ASSERT_EQ(*symbol.image.GetPixelPtr(static_cast<int>(centre.x), static_cast<int>(centre.y)),
                      pattern.IsInk(column, row) ? 230 : 30);
        }

    // Mirroring takes the first column to the right, where it is longer; the turn takes it on to the bottom.
    const auto corners = symbol.placement.Corners();
    EXPECT_NEAR((corners[0].x - corners[3].x) / (corners[1].x - corners[2].x), 1.2, 1e-9);
    EXPECT_NEAR(corners[0].y, symbol.image.GetHeight() - 20, 0.5);
}

#include "core/Core.h"
#include "support/Images.h"

#include <gmock/gmock.h>

#include <numbers>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

using Picture = std::vector<std::string>;
constexpr ERGBColor kLevel1{1, 1, 1}, kLevel2{2, 2, 2};

/// What a drawing leaves on black: '.' for 0, the digit for the levels up to 9, '#' above. The pen is white.
Picture Drawn(int width, int height, const std::function<void(EGDIDrawAdapter&)>& draw)
{
    EImageBW8 image(width, height);
    auto context = Zarn::CreateImageDC(&image);
    context->SetPen({kWhiteColor});
    EGDIDrawAdapter adapter(*context);
    draw(adapter);
    EXPECT_EQ(context->GetSelection().pen, Pen{kWhiteColor});
    Zarn::ReleaseImageDC(&image, std::move(context));

    Picture picture(height, std::string(width, ' '));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture[y][x] = ".123456789#"[std::min<int>(image.GetPixel(x, y).Value, 10)];
    return picture;
}

} // namespace

// clang-format off
TEST(Drawing, LinesIncludeBothEndsAndClip)
{
    EXPECT_EQ(Drawn(8, 5, [](auto& adapter) {
                  adapter.DrawLine(6, 2, 0, 0);
                  adapter.DrawLine(7, 1, 7, 3, kLevel1);
                  adapter.DrawLine(INT32_MIN, 4, INT32_MAX, 4, kLevel2);
              }),
              (Picture{"##......",
                       "..###..1",
                       ".....##1",
                       ".......1",
                       "22222222"}));
}

TEST(Drawing, EllipsesAndArcsTouchTheirBox)
{
    EXPECT_EQ(Drawn(9, 5, [](auto& adapter) { adapter.FillEllipse(0, 0, 8, 4, kCurrentPenColor, kLevel1); }),
              (Picture{"..#####..",
                       "##11111##",
                       "#1111111#",
                       "##11111##",
                       "..#####.."}));

    const Picture quarter = Drawn(21, 21, [](auto& adapter) { adapter.DrawArc(0, 0, 20, 20, 0, -std::numbers::pi / 2); });
    EXPECT_EQ(quarter[10], "....................#");
    EXPECT_THAT(quarter[0], testing::StartsWith("..........#"));
    EXPECT_EQ(quarter[3][17], '#');
    EXPECT_EQ(quarter[11], std::string(21, '.'));
}

TEST(Drawing, PolygonsAreFilledInsideTheirOutline)
{
    const DisplayPoint notched[] = {{0, 0}, {3.9f, 3.9f}, {6, 0}, {6, 5}, {0, 5}};
    EXPECT_EQ(Drawn(7, 6, [&](auto& adapter) { adapter.FillPolygon(notched, kLevel2, kLevel1); }),
              (Picture{"2.....2",
                       "22...22",
                       "212.212",
                       "2112112",
                       "2111112",
                       "2222222"}));
}

TEST(Drawing, RoiAppearsZoomedAndPannedWhereItLiesInItsImage)
{
    EImageBW8 image = MakeImage(3, 3, [](int x, int y) { return 1 + x + 3 * y; });
    const EROIBW8 overhanging(&image, 1, 1, 5, 5);
    EXPECT_EQ(Drawn(9, 5, [&](auto& adapter) { overhanging.Draw(&adapter, 3, 2, 0, -1); }),
              (Picture{"...555666",
                       "...555666",
                       "...888999",
                       "...888999",
                       "........."}));

    EC24Vector reversed;
    for (int level = 0; level < 256; ++level)
        reversed.AddElement(EC24(10 - level, 10 - level, 10 - level));
    EXPECT_EQ(Drawn(4, 1, [&](auto& adapter) { image.Draw(&adapter, &reversed, 1, 0, 1, -2); }), Picture{".321"});

    EXPECT_EQ(Drawn(6, 6, [&](auto& adapter) { EROIBW8(&image, 1, 0, 2, 2).DrawFrame(&adapter, EFramePosition_On, false, 2, 0, -0.5f, 0.5f); }),
              (Picture{"......",
                       ".####.",
                       ".#..#.",
                       ".#..#.",
                       ".####.",
                       "......"}));
}

TEST(Drawing, VectorFillsItsRectangle)
{
    EBWHistogramVector counts;
    for (const uint32_t count : {0, 600, 0})
        counts.AddElement(count);
    EXPECT_EQ(Drawn(6, 3, [&](auto& adapter) { counts.Draw(&adapter, 5, 3, 1, 0); }),
              (Picture{"...#..",
                       "..#.#.",
                       ".#...#"}));
}

TEST(Drawing, BoxedTextHasAMargin)
{
    const Picture label = Drawn(11, 14, [](auto& adapter) { adapter.DrawBoxedText("T", 0, 0, kWhiteColor, kLevel1); });
    EXPECT_EQ(label[3], "11#####111.");
    EXPECT_EQ(label[12], "1111111111.");
    EXPECT_EQ(label[13], "...........");
}
// clang-format on

TEST(Drawing, TranslucentPixelsAreBlended)
{
    EImageC24 canvas = MakeImage<EC24>(2, 1, [](int, int) { return EC24(0, 0, 100); });
    const EImageC24 red = MakeImage<EC24>(1, 1, [](int, int) { return EC24(255, 0, 0); });
    const EImageBW8 opacity = MakeImage(1, 1, [](int, int) { return 51; });
    EImageC24A overlay(1, 1);
    CombineC24WithAlpha(&red, &opacity, &overlay);

    auto context = Zarn::CreateImageDC(&canvas);
    EGDIDrawAdapter adapter(*context);
    overlay.Draw(&adapter);
    adapter.SetPixel(1, 0, {0, 200, 0}, 0.5);
    Zarn::ReleaseImageDC(&canvas, std::move(context));

    EXPECT_EQ(canvas.GetPixel(0, 0), EC24(51, 0, 80));
    EXPECT_EQ(canvas.GetPixel(1, 0), EC24(0, 100, 50));
}

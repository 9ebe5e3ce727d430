#include "core/drawing/ImageDC.h"
#include "documents/drawing/DCAdapters.h"
#include "documents/drawing/ImagePainter.h"
#include "documents/lists/ImageListManager.h"
#include "framework/VeraZizoviException.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

#include <wx/dcmemory.h>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

constexpr int kSide = 100;
constexpr ERGBColor kRed{255, 0, 0}, kBlue{0, 0, 255};
constexpr EC24 kCyanPixel(0, 255, 255), kBlackPixel;

constexpr EC24 Grey(uint8_t level)
{
    return {level, level, level};
}

/// What a drawing leaves on a black bitmap.
EImageC24 Paint(const std::function<void(HDCAdapter&)>& draw)
{
    StartToolkit();
    wxBitmap bitmap;
    bitmap.Create(kSide, kSide, 24);
    {
        wxDCAdapter adapter(std::make_unique<wxMemoryDC>(bitmap));
        adapter.GetDC().SetBackground(*wxBLACK);
        adapter.GetDC().Clear();
        draw(adapter);
    }
    const wxImage image = bitmap.ConvertToImage();
    return MakeImage<EC24>(kSide, kSide, [&](int x, int y) {
        return EC24(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    });
}

using Drawing = std::function<void(EDrawAdapter&)>;

EImageC24 PaintOnToolkit(const Drawing& draw)
{
    return Paint([&](HDCAdapter& adapter) { draw(*adapter.GetDrawAdapter()); });
}

EImageC24 PaintOnImage(const Drawing& draw)
{
    EImageC24 image(kSide, kSide);
    auto context = Zarn::CreateImageDC(&image);
    EGDIDrawAdapter adapter(*context);
    draw(adapter);
    Zarn::ReleaseImageDC(&image, std::move(context));
    return image;
}

/// Whether each pixel of one picture has an equal in the other, at most one pixel away.
bool IsCloseTo(const EImageC24& actual, const EImageC24& expected)
{
    const auto hasEqual = [&](int x, int y) {
        for (int i = 0; i < 9; ++i)
            if (expected.GetPixel(x + i % 3 - 1, y + i / 3 - 1) == actual.GetPixel(x, y))
                return true;
        return false;
    };
    for (int y = 1; y < kSide - 1; ++y)
        for (int x = 1; x < kSide - 1; ++x)
            if (!hasEqual(x, y))
                return false;
    return true;
}

TEST(WxDeviceContext, UprightShapesAndImagesHaveTheLibrarysOwnPixels)
{
    const auto colors = RandomImage<EC24>(30, 20);
    const auto translucent = RandomImage<EC24A>(30, 20);
    const std::pair<const char*, Drawing> cases[] = {
        {"row", [](auto& a) { a.DrawLine(5, 7, 40, 7, kRed); }},
        {"column", [](auto& a) { a.DrawLine(9, 60, 9, 3, kRed); }},
        {"dot", [](auto& a) { a.DrawLine(9, 9, 9, 9, kRed); }},
        {"far ends", [](auto& a) { a.DrawLine(-200000000, 50, 200000000, 50, kRed); }},
        {"frame", [](auto& a) { a.DrawRectangle(10, 20, 30, 40, kRed); }},
        {"box", [](auto& a) { a.FillRectangle(10, 20, 100000000, 40, kRed, kBlue); }},
        {"pixel", [](auto& a) { a.SetPixel(3, 4, kRed, 0.5); }},
        {"image", [&](auto& a) { colors.Draw(&a, 4, 0, -3, 2); }},
        {"blend", [&](auto& a) { colors.Draw(&a, 2), translucent.Draw(&a, 2); }},
    };
    for (const auto& [name, draw] : cases)
        EXPECT_TRUE(SamePixels(PaintOnToolkit(draw), PaintOnImage(draw), 1)) << name;
}

TEST(WxDeviceContext, SlantedShapesAreSharpAndWithinAPixelOfTheLibrarysOwn)
{
    const DisplayPoint triangle[] = {{10, 10}, {80, 30}, {30, 90}};
    const std::pair<const char*, Drawing> cases[] = {
        {"line", [](auto& a) { a.DrawLine(5, 7, 90, 40, kRed); }},
        {"far ends", [](auto& a) { a.DrawLine(-20000000, -10000000, 20000000, 10000000, kRed); }},
        {"ellipse", [](auto& a) { a.FillEllipse(10, 20, 71, 40, kRed, kBlue); }},
        {"polygon", [&](auto& a) { a.FillPolygon(triangle, kRed, kBlue); }},
    };
    for (const auto& [name, draw] : cases)
    {
        const EImageC24 actual = PaintOnToolkit(draw), expected = PaintOnImage(draw);
        EXPECT_TRUE(IsCloseTo(actual, expected) && IsCloseTo(expected, actual)) << name;
    }
}

TEST(DCAdapter, PalettePensRepeatAndTheFirstPenComesBack)
{
    const EImageC24 picture = Paint([](HDCAdapter& adapter) {
        const auto drawRow = [&](int y) { adapter.GetDrawAdapter()->DrawLine(0, y, kSide, y); };
        adapter.GetDeviceContext().SetPen({kWhiteColor});
        adapter.SelectIndexedPen(12);
        drawRow(0);
        adapter.SelectIndexedPen(23);
        adapter.SelectColourPen(12); // there is none
        drawRow(1);
        adapter.SelectColourPen(14);
        drawRow(2);
        adapter.RestorePen();
        drawRow(3);
    });
    EXPECT_EQ(picture.GetPixel(5, 0), kCyanPixel);
    EXPECT_EQ(picture.GetPixel(5, 1), EC24(0, 0, 200));
    EXPECT_EQ(picture.GetPixel(5, 3), Grey(255));
    int dots = 0;
    for (int x = 0; x < kSide; ++x)
        dots += picture.GetPixel(x, 2) == EC24(255, 0, 0);
    EXPECT_NEAR(dots, kSide / 2.0, 2);
}

struct Painter : testing::Test
{
    Painter()
    {
        roi.Attach(Add("Source", MakeImage(200, 100, [](int, int) { return 100; })), 40, 20, 80, 40);
        roi.SetTitle("Roi");
        Add("Mask", MakeImage(80, 40, [](int x, int) { return x < 40 ? 255 : 0; }));
    }

    EBaseROI* Add(const std::string& name, const EImageBW8& image)
    {
        image.Save(studio.File("image.bmp"));
        return ImageListManager::CreateImageFromFiles(name, {studio.File("image.bmp")}).GetImage();
    }

    EImageC24 Overlaid(const std::string& source, const std::string& mask, const EBaseROI& overlay)
    {
        return Paint([&](HDCAdapter& adapter) { ImagePainter::Draw(source, mask, &overlay, &adapter, 0.5f); });
    }

    Studio studio;
    EROIBW8 roi;
};

TEST_F(Painter, AResultShowsOnlyInsideTheRoiAndTheMask)
{
    constexpr EC24 kResult(10, 200, 30);
    const auto result = MakeImage<EC24>(200, 100, [&](int, int) { return kResult; });
    const auto samples = [](const EImageC24& picture) {
        return std::vector{picture.GetPixel(5, 5), picture.GetPixel(20, 10), picture.GetPixel(39, 20),
                           picture.GetPixel(40, 20)};
    };
    using testing::ElementsAre;
    EXPECT_THAT(samples(Overlaid("Source", "", result)), testing::Each(kResult));
    EXPECT_THAT(samples(Overlaid("Roi", "", result)), ElementsAre(Grey(100), kCyanPixel, kResult, kResult));
    EXPECT_THAT(samples(Overlaid("Roi", "Mask", result)), ElementsAre(Grey(100), kCyanPixel, kResult, Grey(100)));
    EXPECT_THAT(samples(Overlaid("Unknown", "", result)), testing::Each(kBlackPixel));

    EXPECT_THAT([&] { Overlaid("Roi", "", EImageBW16(200, 100)); },
                testing::ThrowsMessage<VeraZizoviException>(testing::StrEq("Unsupported image type!")));
    EXPECT_THROW(Overlaid("Roi", "", EImageC24(20, 10)), VeraZizoviException);
}

TEST_F(Painter, AThumbnailIsCentredAndDimmedOutsideTheMask)
{
    const EImageC24 plain = Paint([](HDCAdapter& a) { ImagePainter::DrawFitted("Roi", &a, kSide, kSide); });
    EXPECT_EQ(plain.GetPixel(0, 24), kBlackPixel);
    EXPECT_EQ(plain.GetPixel(0, 25), Grey(100));
    EXPECT_EQ(plain.GetPixel(99, 74), Grey(100));
    EXPECT_EQ(plain.GetPixel(99, 75), kBlackPixel);
    EXPECT_EQ(plain.GetPixel(20, 35), kCyanPixel);

    const EImageC24 masked =
        Paint([](HDCAdapter& a) { ImagePainter::DrawFittedWithMask("Roi", "Mask", &a, kSide, kSide); });
    EXPECT_EQ(masked.GetPixel(30, 45), Grey(100));
    int reddest = 0;
    for (int x = 42; x < 58; ++x)
    {
        EXPECT_NEAR(masked.GetPixel(x, 45).C1, 50, 1);
        reddest = std::max<int>(reddest, masked.GetPixel(x, 45).C0);
    }
    EXPECT_GT(reddest, 120);
}

} // namespace
} // namespace Veltrane::Testing

#include "imaging/statistics/Contour.h"

#include "support/Images.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

constexpr EPath kFreemanSteps[] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};

EImageBW8 Square(int left, int top)
{
    return MakeImage(20, 20,
                     [=](int x, int y) { return x >= left && x < left + 10 && y >= top && y < top + 10 ? 128 : 127; });
}

struct Trace
{
    EBW8PathVector path;
    EError error;

    Trace(const EROIBW8& image, EContourMode mode, int x, int y, EContourConnexity connexity = EContourConnexity__8)
        : error(ErrorOf(
              [&] { ZarnImage::Contour(&image, mode, x, y, EContourThreshold_Above, 128, connexity, &path, true); }))
    {
    }

    EPath Point(int index) const { return {path.At(index).X, path.At(index).Y}; }
    int Length() const { return path.GetNumElements(); }

    /// Each element's code leads to the next element.
    bool IsChain() const
    {
        for (int i = 0; i < Length() - !path.GetClosed(); ++i)
        {
            const EPath step = kFreemanSteps[path[i].Pixel.Value];
            if (Point((i + 1) % Length()) != EPath{path[i].X + step.X, path[i].Y + step.Y})
                return false;
        }
        return true;
    }
};

} // namespace

TEST(Contour, ClosesRoundASquareInBothSenses)
{
    const EImageBW8 square = Square(4, 5);
    for (int mode = 0; mode <= EContourMode_AnticlockwiseAlwaysClosed; ++mode)
    {
        for (EContourConnexity connexity : {EContourConnexity__4, EContourConnexity__8})
        {
            const Trace trace(square, static_cast<EContourMode>(mode), 8, 5, connexity);
            ASSERT_EQ(std::tuple(trace.error, trace.Length(), trace.path.GetClosed()), std::tuple(EError_Ok, 36, true));
            EXPECT_EQ(trace.Point(1), (EPath{mode < EContourMode_Anticlockwise ? 9 : 7, 5}));
            EXPECT_TRUE(trace.IsChain());
        }
    }
}

TEST(Contour, FollowsADarkObjectAndKeepsItsLevels)
{
    const EImageBW8 diamond = MakeImage(9, 9, [](int x, int y) { return 10 * (std::abs(x - 4) + std::abs(y - 4)); });
    EBW8PathVector path;
    ZarnImage::Contour(&diamond, EContourMode_Clockwise, 4, 1, EContourThreshold_Below, 30, EContourConnexity__8,
                       &path);
    EXPECT_EQ(path.GetNumElements(), 12);
    EXPECT_EQ(path.At(1), (EBW8Path{5, 2, 30}));
    ZarnImage::Contour(&diamond, EContourMode_Clockwise, 4, 1, EContourThreshold_Below, 30, EContourConnexity__4,
                       &path);
    EXPECT_EQ(path.GetNumElements(), 24);
}

TEST(Contour, MeetsTheBorderAsItsModeSays)
{
    struct Case
    {
        EContourMode mode;
        int length;
        EPath first;
        EPath last;
    };
    const EImageBW8 square = Square(0, 5);
    for (const Case& test : {Case{EContourMode_Clockwise, 16, {9, 8}, {0, 14}},
                             {EContourMode_Anticlockwise, 13, {9, 8}, {0, 5}},
                             {EContourMode_ClockwiseContinueIfBorder, 28, {0, 14}, {0, 5}},
                             {EContourMode_AnticlockwiseContinueIfBorder, 28, {0, 5}, {0, 14}},
                             {EContourMode_ClockwiseAlwaysClosed, 36, {9, 8}, {9, 7}},
                             {EContourMode_AnticlockwiseAlwaysClosed, 36, {9, 8}, {9, 9}}})
    {
        for (EContourConnexity connexity : {EContourConnexity__4, EContourConnexity__8})
        {
            SCOPED_TRACE(testing::Message() << "mode " << test.mode << ", connexity " << connexity);
            const Trace trace(square, test.mode, 9, 8, connexity);
            const bool closes = test.length == 36;
            EXPECT_EQ(trace.error, closes ? EError_Ok : EError_ImageLimitsReached);
            EXPECT_EQ(trace.path.GetClosed(), closes);
            ASSERT_EQ(trace.Length(), test.length);
            EXPECT_EQ(trace.Point(0), test.first);
            EXPECT_EQ(trace.Point(test.length - 1), test.last);
        }
    }
}

TEST(Contour, RefusesAStartThatIsOnNoEdge)
{
    EImageBW8 image = Square(4, 5);
    image.SetPixel(255, 17, 17);
    const std::pair<EPath, EError> cases[] = {{{1, 1}, EError_PixelOutsidePerimeter},
                                              {{8, 8}, EError_PixelInsidePerimeter},
                                              {{17, 17}, EError_IsolatedPixel},
                                              {{20, 5}, EError_Parameter1OutOfRange},
                                              {{5, -1}, EError_Parameter2OutOfRange}};
    for (const auto& [start, error] : cases)
        EXPECT_EQ(Trace(image, EContourMode_Clockwise, start.X, start.Y).error, error);
    EXPECT_EQ(Trace(image, static_cast<EContourMode>(6), 4, 5).error, EError_InvalidMode);
}

TEST(Contour, EndsAndIsAChainFromEveryPixelOfNoise)
{
    for (unsigned seed = 1; seed <= 6; ++seed)
    {
        const int width = seed == 1 ? 1 : 11;
        const EImageBW8 random = RandomImage(width, 11, seed);
        const EImageBW8 noise =
            MakeImage(width, 11, [&](int x, int y) { return random.GetPixel(x, y).Value > 140 - 18 * seed ? 255 : 0; });
        for (int variant = 0; variant < 12; ++variant)
        {
            const auto mode = static_cast<EContourMode>(variant / 2);
            for (int i = 0; i < width * 11; ++i)
            {
                const Trace trace(noise, mode, i % width, i / width, static_cast<EContourConnexity>(variant % 2));
                ASSERT_TRUE(trace.IsChain()) << "seed " << seed << ", variant " << variant << ", pixel " << i;
                for (const EBW8Path& point : trace.path)
                    ASSERT_EQ(noise.GetPixel(point.X, point.Y), EBW8(255));
            }
        }
    }
}

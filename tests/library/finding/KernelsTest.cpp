#include "finding/internal/images/Pyramid.h"
#include "finding/internal/images/Smoothing.h"
#include "finding/internal/images/Spectrum.h"
#include "finding/internal/points/FeatureSampler.h"
#include "finding/internal/points/GradientScores.h"
#include "support/Images.h"
#include "support/Mats.h"

#include <opencv2/imgproc.hpp>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnFind_Internals;
using namespace Veltrane::Testing;

namespace
{

TEST(FinderPyramid, GaussianAndWaveletLevelsAgreeWithThePeer)
{
    const EImageBW8 image = RandomImage(203, 130);
    ForEachInstructionSet([&] {
        const Pyramid pyramid = BuildPyramidEdges(image, kMaxReductions);
        ASSERT_EQ(pyramid.size(), 6u);

        cv::Mat level = AsMat(image).clone();
        for (int index = 1; index <= 3; ++index)
        {
            cv::pyrDown(level, level);
            EXPECT_EQ(cv::norm(level, AsMat(pyramid[index].SearchImage), cv::NORM_INF), 0);
        }
        cv::sepFilter2D(level, level, CV_32F, WaveletLowPassKernel, WaveletLowPassKernel);
        const EImageBW8 expected = MakeImage(13, 9, [&](int x, int y) { return level.at<float>(2 * y, 2 * x); });
        EXPECT_TRUE(SamePixels(pyramid[4].SearchImage, expected));
    });
}

// The levels are made in bands, and in the memory of an earlier pyramid, whose pixels must not show through.
TEST(FinderPyramid, LevelsMadeInTheMemoryOfAnotherAgreeWithThePeer)
{
    for (const auto& [width, height] : {std::pair{520, 140}, {141, 519}, {70, 67}, {67, 70}})
    {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const EImageBW8 image = RandomImage(width, height), other = RandomImage(width, height, 2);
        ForEachInstructionSet([&] {
            Pyramid spare = BuildPyramidEdges(other, kMaxReductions);
            const Pyramid pyramid = BuildPyramidEdges(image, kMaxReductions, FirstLevel::Source, &spare);
            ASSERT_GT(pyramid.size(), 4u);

            cv::Mat level = AsMat(image).clone();
            for (int index = 1; index <= 3; ++index)
            {
                cv::pyrDown(level, level);
                EXPECT_EQ(cv::norm(level, AsMat(pyramid[index].SearchImage), cv::NORM_INF), 0) << "level " << index;
            }
            cv::sepFilter2D(level, level, CV_32F, WaveletLowPassKernel, WaveletLowPassKernel);
            const EImageBW8 expected = MakeImage(pyramid[4].SearchImage.GetWidth(), pyramid[4].SearchImage.GetHeight(),
                                                 [&](int x, int y) { return level.at<float>(2 * y, 2 * x); });
            EXPECT_TRUE(SamePixels(pyramid[4].SearchImage, expected));
        });
    }
}

TEST(FinderPyramid, SmoothingMirrorsTinyImagesRepeatedly)
{
    const cv::Mat gauss = (cv::Mat_<double>(5, 5) << 2, 7, 12, 7, 2, 7, 31, 52, 31, 7, 12, 52, 127, 52, 12, 7, 31, 52,
                           31, 7, 2, 7, 12, 7, 2) /
                          571;
    for (const auto& [width, height] : {std::pair{1, 1}, {2, 3}, {11, 2}})
    {
        const EImageBW8 image = RandomImage(width, height);
        cv::Mat expected;
        cv::filter2D(AsMat(image), expected, CV_8U, gauss);
        EXPECT_EQ(cv::norm(expected, AsMat(SmoothGauss5x5BW8(image)), cv::NORM_INF), 0);
        cv::sepFilter2D(AsMat(image), expected, CV_8U, WaveletLowPassKernel, WaveletLowPassKernel);
        EXPECT_LE(cv::norm(expected, AsMat(SmoothWaveletBW8(image)), cv::NORM_INF), 1);
    }
}

TEST(FinderPyramid, BlocksAlongOddSidesAreNarrower)
{
    const EImageBW8 image = MakeImage(3, 3, [](int x, int y) { return 10 * y + 3 * x; });
    const std::pair<BlockValue, std::array<int, 4>> cases[] = {{BlockValue::Minimum, {0, 6, 20, 26}},
                                                               {BlockValue::Maximum, {13, 16, 23, 26}},
                                                               {BlockValue::Mean, {6, 11, 21, 26}}};
    for (const auto& one : cases)
    {
        const EImageBW8 reduced(2, 2);
        ReduceByTwo(PixelView(image), PixelView(reduced), one.first);
        EXPECT_TRUE(SamePixels(reduced, MakeImage(2, 2, [&](int x, int y) { return one.second[2 * y + x]; })));
    }
}

TEST(FinderPyramid, TheSpectrumAgreesWithThePeer)
{
    const EImageBW8 image = RandomImage(7, 10);
    cv::Mat expected;
    cv::dft(cv::Mat_<double>(AsMat(image)), expected, cv::DFT_COMPLEX_OUTPUT);
    const auto spectrum = SpectrumPower(PixelView(image));
    for (int v = 0; v < 5; ++v)
        for (int u = 0; u < 4; ++u)
            EXPECT_NEAR(spectrum.at(v).at(u), u + v == 0 ? 0 : cv::norm(expected.at<cv::Vec2d>(v, u)), 1e-6);
}

TEST(FinderGradients, ThinningKeepsTheRidgeOfAnEdge)
{
    const int directions[][3] = {{10, 4, 0}, {10, 5, 45}, {-10, 5, 135}, {4, 10, 90}, {-5, -10, 45}, {0, 0, 45}};
    for (const auto& [gx, gy, direction] : directions)
        EXPECT_EQ(QuantizeGradientDirection(gx, gy), direction);

    constexpr int kLevels[] = {0, 5, 5, 20, 80, 95, 95, 95}, kKept[] = {10, 0, 0, 75, 75, 0, 0, 0};
    PyramidLevel level{MakeImage(8, 3, [&](int x, int) { return kLevels[x]; }), {}};
    level.ComputeGradients();
    const EImageBW8 thinned(8, 3);
    SuppressNonMaxima(PixelView(level.GradientImage), PixelView(thinned));
    EXPECT_TRUE(SamePixels(thinned, MakeImage(8, 3, [&](int x, int) { return kKept[x]; })));
}

TEST(FinderGradients, RowsScoreAsSinglePositionsDo)
{
    PyramidLevel level{RandomImage(50, 12), {}};
    level.ComputeGradients();
    const PixelView grey(level.SearchImage), gradients(level.GradientImage);
    LevelModel model;
    for (int index = 0; index < 35; ++index)
        model.ModelPoints.AddElement(
            {.X = index % 7 - 3, .Y = index / 7 - 2, .Learnt = GradientAt(grey, index % 7, index / 7), .Posed = {}});

    ForEachInstructionSet([&] {
        for (const PixelView& image : {grey, gradients})
        {
            const PosedModel posed = model.TransformPoints(0.4f, 1.1f, image);
            const PixelBox positions = posed.Box.PositionsIn(image, image.bitsPerPixel == 8);
            for (int mode = 0; mode < 6; ++mode)
            {
                for (const int count : {3, 7, positions.x.Count()})
                {
                    const int first = positions.x.last + 1 - count, y = positions.y.last;
                    std::vector<float> scores(count);
                    ScoreRow(posed, image, first, y, EFindContrastMode(mode), scores);
                    for (int index = 0; index < count; ++index)
                        ASSERT_EQ(scores[index],
                                  ScoreOnGradientImage(posed, gradients, first + index, y, EFindContrastMode(mode)));
                }
            }
        }
    });
}

TEST(FinderGradients, BlocksOfRowsScoreAsSinglePositionsDo)
{
    PyramidLevel level{RandomImage(40, 30), {}};
    level.ComputeGradients();
    const PixelView gradients(level.GradientImage);
    LevelModel model;
    for (int index = 0; index < 35; ++index)
        model.ModelPoints.AddElement({.X = index % 7 - 3,
                                      .Y = index / 7 - 2,
                                      .Learnt = GradientAt(PixelView(level.SearchImage), index % 7, index / 7),
                                      .Posed = {}});

    ForEachInstructionSet([&] {
        const PosedModel posed = model.TransformPoints(-0.3f, 0.9f, gradients);
        const PixelBox positions = posed.Box.PositionsIn(gradients, 0);
        for (int mode = 0; mode < 6; ++mode)
        {
            // Each row, the last group short by one, and the bottom row of positions.
            for (const int rows : {2, 3, 7, 9})
            {
                const Interval block{positions.y.last + 1 - rows, positions.y.last};
                const int x = positions.x.last + 1 - kBlockColumns;
                std::vector<float> scores(static_cast<size_t>(rows) * kBlockColumns);
                if (!ScoreBlock(posed, gradients, x, block, EFindContrastMode(mode), scores))
                    continue;
                for (int row = 0; row < rows; ++row)
                    for (int column = 0; column < kBlockColumns; ++column)
                        ASSERT_EQ(scores[row * kBlockColumns + column],
                                  ScoreOnGradientImage(posed, gradients, x + column, block.first + row,
                                                       EFindContrastMode(mode)))
                            << "mode " << mode << ", " << rows << " rows, at " << column << ", " << row;
            }
        }
    });
}

TEST(FinderGradients, SumsOfManyStrongPointsDoNotOverflow)
{
    const EImageBW8 image = MakeImage(24, 8, [](int x, int y) { return (x + y) % 4 < 2 ? 0 : 255; });
    const PixelView grey(image);
    LevelModel model;
    for (int index = 0; index < 40000; ++index)
        model.ModelPoints.AddElement({.Learnt = GradientAt(grey, 4, 4), .Posed = {}});
    float scores[16];
    ScoreRow(model.TransformPoints(0, 1, grey), grey, 4, 4, EFindContrastMode_Normal, scores);
    EXPECT_FLOAT_EQ(scores[0], 1);
    EXPECT_FLOAT_EQ(scores[2], -1);
}

TEST(FeatureSampler, SpreadsItsChoiceOverWeakPartsToo)
{
    const EImageBW8 magnitudes = MakeImage(64, 16, [](int x, int y) { return y % 4 != 0 ? 9 : x < 32 ? 200 : 100; });
    const std::vector<PixelGradient> candidates = CollectCandidates(PixelView(magnitudes), 10);
    ASSERT_EQ(candidates.size(), 256u);
    EXPECT_EQ(CollectCandidates(PixelView(magnitudes), 10, 5, 7).size(), 13u * 2);
    EXPECT_EQ(FeatureSampler(candidates, 1000).GetOutput().size(), 256u);

    const FeatureSampler sampler(candidates, 30);
    const std::vector<PixelGradient>& chosen = sampler.GetOutput();
    EXPECT_EQ(chosen.size(), 30u);
    EXPECT_GE(std::count_if(chosen.begin(), chosen.end(), [](PixelGradient point) { return point.X >= 32; }), 5);

    const std::unique_ptr<KDTree> tree = sampler.BuildTree(candidates);
    std::vector<KDTreeLeaf*> leaves;
    tree->CollectLeaves(leaves);
    for (int index = 0; index < std::ssize(leaves); ++index)
        while (const auto point = leaves[index]->TakeStrongest())
            EXPECT_EQ(tree->FindLeaf(point->X, point->Y), index);
}

} // namespace

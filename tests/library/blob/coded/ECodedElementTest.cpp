#include "core/Zarn.h"
#include "library/blob/Blobs.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

const EObject& Only(const ECodedImage2& coded)
{
    EXPECT_EQ(coded.GetLayer(1)->GetElementCount(), 1u);
    return *coded.GetLayer(1)->GetElement(0);
}

void ExpectFeatures(const EImageBW8& image, const std::vector<std::pair<EFeature, double>>& expected, double tolerance)
{
    const ECodedImage2 coded = Encoded(image);
    EObjectSelection selection;
    selection.AddElement(&Only(coded));
    selection.SetAttachedImage(&image);
    selection.SetFeretAngle(90);
    for (const auto& [feature, value] : expected)
        EXPECT_NEAR(selection.GetFeatureAverage(feature), value, tolerance) << "feature " << feature;
}

/// A filled rectangle in the middle of a square image.
EImageBW8 TurnedBar(int size, double length, double width, double radians)
{
    EImageBW8 image(size, size);
    const double cosine = std::cos(radians), sine = std::sin(radians), middle = size / 2.0 - 0.5;
    for (int y = 0; y < size; ++y)
    {
        uint8_t* row = image.PixelAt(0, y);
        for (int x = 0; x < size; ++x)
            row[x] = 255 * (std::abs((x - middle) * cosine + (y - middle) * sine) <= length / 2 &&
                            std::abs((y - middle) * cosine - (x - middle) * sine) <= width / 2);
    }
    return image;
}

} // namespace

TEST(ECodedElement, MeasuresARectangle)
{
    const EImageBW8 image =
        MakeImage(64, 48, [](int x, int y) { return x >= 20 && x < 30 && y >= 30 && y < 35 ? 10 * x - 70 : 0; });
    const double cosine = std::cos(std::numbers::pi / 8), sine = std::sin(std::numbers::pi / 8);
    std::vector<std::pair<EFeature, double>> expected = {{EFeature_ElementIndex, 0},
                                                         {EFeature_LayerIndex, 1},
                                                         {EFeature_RunCount, 5},
                                                         {EFeature_Area, 50},
                                                         {EFeature_LargestRun, 10},
                                                         {EFeature_ContourX, 20},
                                                         {EFeature_ContourY, 30},
                                                         {EFeature_LeftLimit, 20},
                                                         {EFeature_RightLimit, 29},
                                                         {EFeature_TopLimit, 30},
                                                         {EFeature_BottomLimit, 34},
                                                         {EFeature_GravityCenterX, 25},
                                                         {EFeature_GravityCenterY, 32.5},
                                                         {EFeature_SigmaX, 2},
                                                         {EFeature_SigmaY, 8.25},
                                                         {EFeature_SigmaXX, 8.25},
                                                         {EFeature_SigmaXY, 0},
                                                         {EFeature_SigmaYY, 2},
                                                         {EFeature_EllipseWidth, 11.489},
                                                         {EFeature_EllipseHeight, 5.657},
                                                         {EFeature_EllipseAngle, 0},
                                                         {EFeature_Eccentricity, 0.870},
                                                         {EFeature_PixelMin, 130},
                                                         {EFeature_PixelMax, 220},
                                                         {EFeature_PixelGrayAverage, 175},
                                                         {EFeature_PixelGrayVariance, 825},
                                                         {EFeature_PixelGrayDeviation, 28.723},
                                                         {EFeature_WeightedGravityCenterX, 25 + 82.5 / 175},
                                                         {EFeature_WeightedGravityCenterY, 32.5}};
    const auto addBox = [&](EFeature centerX, double width, double height) {
        int code = centerX;
        for (const double value : {25.0, 32.5, width, height})
            expected.emplace_back(EFeature(code++), value);
    };
    addBox(EFeature_BoundingBoxCenterX, 9, 4);
    addBox(EFeature_MinimumEnclosingRectangleCenterX, 9, 4);
    addBox(EFeature_FeretBox22CenterX, 9 * cosine + 4 * sine, 9 * sine + 4 * cosine);
    addBox(EFeature_FeretBox45CenterX, 13 / std::sqrt(2), 13 / std::sqrt(2));
    addBox(EFeature_FeretBox68CenterX, 9 * sine + 4 * cosine, 9 * cosine + 4 * sine);
    addBox(EFeature_FeretBoxCenterX, 4, 9);
    ExpectFeatures(image, expected, 0.002);
}

TEST(ECodedElement, AnglesTurnClockwiseInTheCurrentUnit)
{
    ExpectFeatures(TurnedEllipse(), {{EFeature_EllipseWidth, 120}, {EFeature_EllipseHeight, 50}}, 1);
    ExpectFeatures(TurnedEllipse(), {{EFeature_EllipseAngle, 30}}, 0.5);
    const AngleUnitPelk unit(EAngleUnit_Grades);
    ExpectFeatures(Drawing({"..#", ".#.", "#.."}),
                   {{EFeature_EllipseAngle, 150}, {EFeature_MinimumEnclosingRectangleAngle, 50}}, 0.001);
}

TEST(ECodedElement, ThinAndBlackElementsHaveNumbers)
{
    ExpectFeatures(Drawing({"..", ".#"}),
                   {{EFeature_EllipseWidth, 0},
                    {EFeature_Eccentricity, 0},
                    {EFeature_MinimumEnclosingRectangleWidth, 0},
                    {EFeature_MinimumEnclosingRectangleCenterY, 1.5}},
                   0);
    ExpectFeatures(Drawing({"#", "#", "#"}),
                   {{EFeature_EllipseAngle, 90}, {EFeature_EllipseHeight, 0}, {EFeature_Eccentricity, 1}}, 1e-4);
    for (int length = 2; length < 40; ++length)
        ExpectFeatures(MakeImage(length, length, [](int x, int y) { return x == y ? 201 : 0; }),
                       {{EFeature_EllipseHeight, 0}, {EFeature_PixelGrayDeviation, 0}}, 0.02);

    const ECodedImage2 coded = Encoded(Drawing({".##"}));
    const EPoint center = Only(coded).WeightedGravityCenter(EImageBW8(3, 1));
    EXPECT_EQ(std::pair(center.X, center.Y), std::pair(2.f, 0.5f));
    EXPECT_ERROR(Only(coded).PixelMax(EImageBW8(2, 1)), EError_ImageSizeMismatch);
}

TEST(ECodedElement, MomentsOfAnyOrderAreSumsOverThePixels)
{
    const EImageBW8 image = Drawing({"..#####.#", "###...###", "#######..", "....#...."});
    const ECodedImage2 coded = Encoded(image);
    const EObject& object = Only(coded);
    for (uint32_t p = 0; p <= 5; ++p)
        for (uint32_t q = 0; q <= 3; ++q)
        {
            double sum = 0;
            for (const ERun& run : object.Runs())
                for (int x = run.start; x <= run.end; ++x)
                    sum += std::pow(x + 0.5 - object.GravityCenterX(), p) *
                           std::pow(run.row + 0.5 - object.GravityCenterY(), q);
            EXPECT_NEAR(object.NormalizedCentralMoment(p, q), sum / std::pow(20, (p + q) / 2.0 + 1), 1e-5) << p << q;
        }
}

TEST(ECodedElement, AVeryLongRunDoesNotOverflow)
{
    ExpectFeatures(MakeImage(70000, 2, [](int, int) { return 255; }),
                   {{EFeature_GravityCenterX, 35000},
                    {EFeature_WeightedGravityCenterX, 35000},
                    {EFeature_MinimumEnclosingRectangleHeight, 1}},
                   0);
}

TEST(ECodedElement, HullTurnsOneWayAndHoldsEveryPixel)
{
    const ECodedImage2 noise = Encoded(MakeImage(200, 200, [image = RandomImage(200, 200)](int x, int y) {
        return image.GetPixel(x, y).Value > 155 ? 255 : 0;
    }));
    for (const EObject& object : noise.GetLayer(1)->GetElements())
    {
        const std::vector<EPoint> hull = object.ConvexHull();
        ASSERT_EQ(hull.size() == 1, object.Area() == 1);
        for (size_t i = 0; i < hull.size(); ++i)
        {
            ASSERT_EQ(noise.GetElementAtPosition(int(hull[i].X), int(hull[i].Y)), &object);
            const EPoint edge = hull[(i + 1) % hull.size()] - hull[i];
            for (const ERun& run : object.Runs())
                for (const int x : {run.start, run.end})
                    ASSERT_LE(edge.Cross(EPoint(x + 0.5f, run.row + 0.5f) - hull[i]), 0);
        }
    }
}

TEST(ECodedElement, EnclosingRectangleFitsLargeAndThinBars)
{
    for (const double angle : {0.0, 0.1, std::atan(0.5), std::numbers::pi / 4, 1.2})
        for (const double width : {2.0, 400.0})
        {
            const ECodedImage2 coded = Encoded(TurnedBar(1600, 1500, width, angle));
            const FeatureBox box = Only(coded).MinimumEnclosingRectangle();
            EXPECT_NEAR(box.Angle, angle, 0.002);
            EXPECT_NEAR(box.Width, 1499.2, 0.9) << angle;
            EXPECT_NEAR(box.Height, width - 0.6, 0.62) << angle;
        }
}

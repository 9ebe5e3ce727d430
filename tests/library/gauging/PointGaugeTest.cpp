#include "Scenes.h"
#include "support/SmallStack.h"

#include <chrono>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using testing::ElementsAre;

/// Edges at x = 99.5 and, weaker, at x = 109.5.
EImageBW8 TwoEdges()
{
    return MakeImage(200, 100, [](int x, int) { return x < 100 ? 50 : x < 110 ? 200 : 120; });
}

TEST(PointGauge, DaughtersFollowTheSelectedTransitionOnly)
{
    const EImageBW8 image = TwoEdges();
    EPointGauge gauge;
    EPointShape daughter;
    daughter.Attach(&gauge);
    daughter.SetCenterXY(0, 5);
    gauge.SetCenterXY(104, 50);
    gauge.SetTolerances(12, 180);
    gauge.Measure(&image);
    ASSERT_EQ(gauge.GetNumMeasuredPoints(), 2);
    EXPECT_THAT(gauge.GetMeasuredPoint(0), IsAt(109.5, 50));
    EXPECT_THAT(daughter.LocalToSensor({}), IsAt(104, 45));

    gauge.SetTransitionChoice(ETransitionChoice_LargestAmplitude);
    gauge.Process(&image);
    EXPECT_THAT(daughter.LocalToSensor({}), IsAt(99.5, 45));

    gauge.SetActive(false);
    gauge.Process(&image);
    EXPECT_FALSE(gauge.IsMeasured());
    EXPECT_THAT(daughter.LocalToSensor({}), IsAt(104, 45));
}

TEST(PointGauge, AChainDeeperThanTheCallStackIsProcessedMotherFirst)
{
    // Each gauge stands on the edge that its mother found: the chain's last one is measured where the first is.
    constexpr int kDepth = 30000;
    const EImageBW8 image = TwoEdges();
    std::vector<std::unique_ptr<EPointGauge>> chain;
    for (int level = 0; level < kDepth; ++level)
    {
        auto gauge = std::make_unique<EPointGauge>();
        gauge->SetTolerances(12, 180);
        gauge->SetTransitionChoice(ETransitionChoice_LargestAmplitude);
        if (!chain.empty())
            gauge->Attach(chain.back().get());
        chain.push_back(std::move(gauge));
    }
    chain.front()->SetCenterXY(104, 50);
    const auto start = std::chrono::steady_clock::now();
    // A recursion of a frame or two for each level would take megabytes: the main thread's stack may hold them all.
    RunOnSmallStack(512 << 10, [&] { chain.front()->Process(&image); });
    ASSERT_TRUE(chain.back()->IsMeasured());
    EXPECT_THAT(chain.back()->LocalToSensor(chain.back()->GetMeasuredPoint(0)), IsAt(99.5, 50));
    // Mothers first: each leaves its daughters to the world, which walked all below them each time.
    for (std::unique_ptr<EPointGauge>& gauge : chain)
        gauge.reset();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
}

TEST(PointGauge, MeasuresFromRoundedEndsAndDrawsFromFlooredOnes)
{
    const EImageBW8 image = TwoEdges();
    EPointGauge gauge;
    gauge.SetCenterXY(95.5, 50.5);
    gauge.Measure(&image);
    EXPECT_THAT(gauge.GetMeasuredPoint(), IsAt(99.5, 51));
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Nominal).Calls("Line"), ElementsAre("Line 85 50 105 50"));

    gauge.SetThickness(5);
    gauge.SetRectangularSamplingArea(false);
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Nominal).calls,
                testing::IsSupersetOf({"Line 85 52 105 52", "Line 105 48 85 48"}));
}

TEST(PointGauge, TheLabelStandsAtTheResultOrElseAtTheCentre)
{
    const EImageBW8 image = TwoEdges();
    EFrameShape mother;
    mother.SetCenterXY(100, 40);
    EPointGauge gauge;
    gauge.Attach(&mother);
    gauge.SetName("P");
    gauge.SetLabeled(true);
    gauge.SetTransitionChoice(ETransitionChoice_Closest);
    gauge.SetCenterXY(-3, 10);
    gauge.Measure(&image);
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Actual).calls,
                ElementsAre("Line 97 47 104 54", "Line 97 53 104 46", "BoxedText 100 50 P\n(-0.5, 10.0) mm"));

    gauge.SetCenterXY(-50, 10);
    gauge.Measure(&image);
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Actual).calls, ElementsAre("BoxedText 50 50 P\n(-50.0, 10.0) mm"));
    EXPECT_ERROR(gauge.GetMeasuredPoint(), EError_NoValidTransitionPoint);
}

TEST(PointGauge, AnEndHandleMovesAsTheBehaviourAllows)
{
    const struct
    {
        EDraggingMode mode;
        bool resizable, rotatable;
        EPoint center;
        float tolerance, angle;
    } cases[] = {
        {EDraggingMode_Edges, false, false, {110, 115}, 25, 36.87f},
        {EDraggingMode_Standard, true, true, {100, 100}, 42.43f, 45},
        {EDraggingMode_Standard, true, false, {100, 100}, 20, 0},
        {EDraggingMode_Standard, false, true, {100, 100}, 10, 45},
    };
    for (const auto& row : cases)
    {
        EPointGauge gauge;
        gauge.SetCenterXY(100, 100);
        gauge.SetDragable(true);
        EXPECT_EQ(Grab(gauge, 110, 100), EDragHandle_None);
        gauge.SetDraggingMode(row.mode);
        gauge.SetResizable(row.resizable);
        gauge.SetRotatable(row.rotatable);
        EXPECT_EQ(Drag(gauge, {110, 100}, {130, 130}), EDragHandle_End);
        EXPECT_THAT(gauge.GetCenter(), IsAt(row.center.X, row.center.Y));
        EXPECT_NEAR(gauge.GetTolerance(), row.tolerance, 0.01);
        EXPECT_NEAR(gauge.GetToleranceAngle(), row.angle, 0.01);
    }
}

TEST(RoiCompatibleGauges, ArePlacedAndReadRelativeToTheRoiButSeeBeyondIt)
{
    EImageBW8 image = TwoEdges();
    EROIBW8 outer, roi;
    EXPECT_ERROR(ERoiCompatiblePointGauge{&roi}, EError_NoImageAncestor);
    EXPECT_ERROR(ERoiCompatibleLineGauge{&roi}, EError_NoImageAncestor);
    outer.Attach(&image);
    outer.SetPlacement(50, 20, 100, 70);
    roi.Attach(&outer);
    roi.SetPlacement(30, 10, 18, 50);

    ERoiCompatiblePointGauge point(&roi);
    point.SetCenter({15, 20});
    point.Measure(&roi);
    EXPECT_THAT(point.GetCenter(), IsAt(95, 50));
    EXPECT_THAT(point.GetMeasuredPoint(), IsAt(19.5, 20));

    ERoiCompatibleLineGauge line(&roi);
    line.SetLineFromPoints({15.5, 0.5}, {15.5, 40.5});
    line.Measure(&roi);
    EXPECT_THAT(line.GetMeasuredLine(), IsAt(19.5, 20.5, 0.2));
    EXPECT_NEAR(line.GetMeasuredLine().GetAngle(), 90, 1e-3);
}

} // namespace
} // namespace Veltrane::Testing

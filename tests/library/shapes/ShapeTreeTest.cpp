#include "shapes/Shapes.h"
#include "support/Images.h"
#include "support/Points.h"

#include <climits>
#include <thread>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using testing::ElementsAre;

/// A daughter that belongs to its mother.
template <class Shape>
Shape& AddOwned(EShape& mother, int index = -1)
{
    auto* shape = new Shape;
    index < 0 ? shape->Attach(&mother) : shape->Attach(&mother, index);
    shape->SetLibraryCreated(true);
    return *shape;
}

TEST(ShapeTree, TheLastDaughterFillsAGapAndAFailedAttachChangesNothing)
{
    EFrameShape mother, indexed;
    EPointShape a, b, c;
    EXPECT_EQ(a.GetMother(), &EWorldShape::GetDefault());
    EXPECT_EQ(a.GetBehavior(), 0x1C405u);
    for (EShape* daughter : {&a, &b, &c})
        daughter->Attach(&mother);
    a.Detach();
    EXPECT_THAT(mother.GetDaughters(), ElementsAre(&c, &b));
    c.Attach(&mother);
    EXPECT_THAT(mother.GetDaughters(), ElementsAre(&b, &c));

    indexed.SetIndexed(3);
    a.Attach(&indexed, 1);
    EXPECT_EQ(indexed.GetDaughter(0), nullptr);
    EXPECT_ERROR(mother.GetDaughter(2), EError_Parameter1OutOfRange);
    EXPECT_ERROR(mother.SetIndexed(4), EError_ShapeAlreadyHasDaughters);
    EXPECT_ERROR(b.Attach(&indexed), EError_NotInListAttachmentMode);
    EXPECT_ERROR(b.Attach(&indexed, 3), EError_Parameter2OutOfRange);
    EXPECT_ERROR(b.Attach(&indexed, 1), EError_MotherAlreadyHasDaughter);
    EXPECT_ERROR(a.Attach(&mother, 0), EError_NotInIndexedAttachmentMode);
    EXPECT_ERROR(mother.Attach(&mother), EError_Parameter1OutOfRange);
    EXPECT_ERROR(mother.Attach(&c), EError_Parameter1OutOfRange);
    EXPECT_ERROR(a.Copy(false), EError_Parameter1OutOfRange);
    EXPECT_THAT(mother.GetDaughters(), ElementsAre(&b, &c));

    a.Detach();
    b.Attach(&indexed);
    EXPECT_FALSE(indexed.IsIndexed());
    EXPECT_EQ(indexed.GetMaxIndex(), 1);

    // Positions beyond 2 GB are refused before a byte is taken.
    EWorldShape world;
    EXPECT_ERROR(world.SetIndexed(INT_MAX), EError_Parameter1OutOfRange);
    EXPECT_ERROR(world.SetIndexed(1 << 29), EError_Parameter1OutOfRange);
    EXPECT_FALSE(world.IsIndexed());
    world.SetIndexed(1000);
    EXPECT_EQ(world.GetMaxIndex(), 1000);
}

TEST(ShapeTree, AMotherDeletesOnlyWhatTheLibraryCreated)
{
    EPointShape users;
    bool isDeleted = false;
    {
        EWorldShape world;
        EShape& owned = AddOwned<EPointShape>(world);
        owned.GetDestroyNotifier().SetCallback([](void* flag) { *static_cast<bool*>(flag) = true; }, &isDeleted);
        users.Attach(&owned);
        owned.SetDragable(true);
        EShape::StartHitTest(0, 0);
        world.HitTest(true);
        owned.SearchNearest();
        ASSERT_EQ(EShape::GetDraggedShape(), &owned);
        ASSERT_EQ(EShape::GetNearestShape(), &owned);
    }
    EXPECT_TRUE(isDeleted);
    EXPECT_EQ(EShape::GetDraggedShape(), nullptr);
    EXPECT_EQ(EShape::GetNearestShape(), nullptr);

    EWorldShape::GetDefault().ReleaseDaughters();
    EXPECT_EQ(users.GetTopMother(), &EWorldShape::GetDefault());
}

TEST(ShapeTree, CopiesAndClonesHaveDaughtersOfTheirOwn)
{
    EWorldShape world;
    world.SetZoom(3);
    auto& source = AddOwned<ERectangleShape>(world);
    source.SetName("part");
    source.SetNumRows(2);
    source.SetCenterXY(5, 6);
    source.SetIndexed(4);
    ELineShape line;
    line.Attach(&source, 2);
    AddOwned<EWedgeShape>(line);

    const auto expectSameSubtree = [&](const EShape& copy) {
        EXPECT_EQ(copy.GetName(), "part");
        EXPECT_EQ(dynamic_cast<const ERectangleShape&>(copy).GetNumRows(), 2u);
        ASSERT_EQ(copy.GetMaxIndex(), 4);
        ASSERT_EQ(copy.GetNumDaughters(), 1);
        EXPECT_TRUE(copy.GetDaughter(2)->IsLibraryCreated());
        EXPECT_EQ(copy.GetDaughter(2)->GetNumDaughters(), 1);
        EXPECT_THAT(copy.GetDaughter(2)->LocalToSensor({}), IsAt(5, 6));
    };

    const std::unique_ptr<EShape> clone(source.Clone());
    expectSameSubtree(*clone);
    EXPECT_TRUE(clone->IsLibraryCreated());
    EXPECT_EQ(clone->GetMother(), nullptr);
    EXPECT_EQ(clone->GetDaughter(2)->LocalToDisplay({}), (DevicePoint{5, 6}));

    const auto copy = source.Copy(true);
    ERectangleShape constructed(source), assigned;
    AddOwned<EPointShape>(assigned);
    assigned = source;
    EXPECT_THAT(world.GetDaughters(), ElementsAre(&source, copy.get(), &constructed, &assigned));
    for (const EShape* shape : std::initializer_list<EShape*>{copy.get(), &constructed, &assigned})
    {
        expectSameSubtree(*shape);
        EXPECT_FALSE(shape->IsLibraryCreated());
    }
    EXPECT_EQ(source.CopyTo(&assigned, false)->GetNumDaughters(), 0);
    EXPECT_THAT(source.GetDaughters(), ElementsAre(&line));
}

TEST(ShapeTree, ACopiedWorldKeepsTheCalibrationButNotTheView)
{
    EWorldShape world;
    world.SetResolution(4);
    world.SetCalibrationModes(ECalibrationMode_Scaled);
    world.SetZoom(2);
    world.SetFilterFlags(EShapeBehavior_Selected, true);
    AddOwned<EPointShape>(world).SetCenterXY(1, 1);

    const EWorldShape copy(world);
    EXPECT_EQ(copy.GetDaughter(0)->LocalToDisplay({}), (DevicePoint{4, -4}));
    EXPECT_TRUE(copy.GetDaughter(0)->PassesWorldFilter());
    EXPECT_FALSE(world.GetDaughter(0)->PassesWorldFilter());
}

TEST(ShapeTree, ThreadsMayCreateAndUseShapesAtOnce)
{
    const int before = EWorldShape::GetDefault().GetNumDaughters();
    {
        std::jthread threads[4];
        for (std::jthread& thread : threads)
            thread = std::jthread([] {
                for (int i = 0; i < 500; ++i)
                {
                    EPointShape point;
                    point.SetCenterXY(i, 1);
                    EXPECT_EQ(point.Copy(true)->LocalToSensor({}).X, i);
                }
            });
    }
    EXPECT_EQ(EWorldShape::GetDefault().GetNumDaughters(), before);
}

TEST(ShapeCoordinates, DaughtersFollowEveryChangeAbove)
{
    EWorldShape world;
    auto& frame = AddOwned<EFrameShape>(world);
    auto& point = AddOwned<EPointShape>(frame);
    frame.SetCenterXY(10, 20);
    frame.SetAngle(90);
    frame.SetScale(2);
    point.SetCenterXY(1, 0);
    EXPECT_THAT(frame.LocalToWorld({1, 0}), IsAt(10, 22));
    EXPECT_THAT(point.LocalToSensor({}), IsAt(10, 22));

    frame.SetAngle(0);
    EXPECT_THAT(point.SensorToLocal({12, 24}), IsAt(0, 2));
    world.Scale(2, true);
    EXPECT_THAT(point.LocalToSensor({}), IsAt(24, 40));
    EXPECT_EQ(frame.GetSizeY(), 200);

    world.SetCalibrationModes(ECalibrationMode_Inverse);
    world.SetCenterXY(100, 0);
    world.UpdateTransform();
    EXPECT_THAT(point.LocalToSensor({}), IsAt(124, 40));
    point.Attach(&world);
    EXPECT_THAT(point.LocalToSensor({}), IsAt(102, 0));

    frame.SetScale(0);
    EXPECT_ERROR(frame.LocalToSensor({}), EError_DivisionByZero);
}

TEST(ShapeCoordinates, DisplayPositionsAreFloored)
{
    EWorldShape world;
    EXPECT_EQ(world.LocalToDisplay({-0.7f, 0}), (DevicePoint{-1, 0}));
    AddOwned<EPointShape>(world).SetZoom(2);
    EXPECT_EQ(world.LocalToDisplay({10.2f, 3.7f}), (DevicePoint{21, 8}));
    world.SetPan(5, 0);
    EXPECT_THAT(world.DisplayToLocal(31, 8), IsAt(10.25, 3.75));
}

TEST(ShapeLayout, DaughtersAreSpreadOverTheirMother)
{
    const auto arrange = [](EShape& mother, int count) {
        for (int i = 0; i < count; ++i)
            AddOwned<EPointShape>(mother);
        mother.SetArranged(true);
        mother.UpdateTransform();
        std::vector<EPoint> places;
        for (const EShape* daughter : mother.GetDaughters())
            places.push_back(daughter->LocalToWorld(EPoint()));
        return places;
    };

    ELineShape line;
    line.SetAngle(90);
    line.SetScale(2);
    EXPECT_THAT(arrange(line, 3), ElementsAre(IsAt(0, -100), IsAt(0, 0), IsAt(0, 100)));
    EXPECT_THAT(line.GetDaughter(1)->LocalToWorld({1, 0}), IsAt(1, 0)) << "neither turned nor scaled";

    ECircleShape circle;
    EXPECT_THAT(arrange(circle, 1), ElementsAre(IsAt(50, 0)));
    EXPECT_THAT(arrange(circle, 3), ElementsAre(IsAt(50, 0), IsAt(0, 50), IsAt(-50, 0), IsAt(0, -50)));
    circle.SetAmplitude(270);
    circle.SetRotatable(true, true);
    EXPECT_THAT(arrange(circle, 0).back(), IsAt(0, -50));
    EXPECT_THAT(circle.GetDaughter(1)->LocalToWorld({1, 0}), IsAt(0, 51)) << "turned outwards";

    ERectangleShape rectangle;
    rectangle.SetSize(100, 40);
    EXPECT_THAT(arrange(rectangle, 4), testing::Each(IsAt(0, 0))) << "no rows";
    rectangle.SetNumRows(2);
    EXPECT_THAT(arrange(rectangle, 0), ElementsAre(IsAt(-50, -20), IsAt(-50, 20), IsAt(50, -20), IsAt(50, 20)));

    EWedgeShape wedge;
    wedge.SetWedge(EWedge({}, 80, 20, 0, 90));
    wedge.SetNumRows(2);
    EXPECT_THAT(arrange(wedge, 4), ElementsAre(IsAt(60, 0), IsAt(40, 0), IsAt(0, 60), IsAt(0, 40)));
    wedge.SetNumRows(1);
    EXPECT_THAT(arrange(wedge, 0).back(), IsAt(0, 60));
}

} // namespace
} // namespace Veltrane::Testing

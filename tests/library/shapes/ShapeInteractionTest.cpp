#include "core/Zarn.h"
#include "core/drawing/ImageDC.h"
#include "shapes/Shapes.h"
#include "support/Images.h"
#include "support/Points.h"
#include "support/RecordingAdapter.h"

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using testing::Contains;
using testing::ElementsAre;

/// A world at zoom 3, where the point (x, y) shows at (3x + 1, 3y + 1).
class ShapeMouse : public testing::Test
{
protected:
    ShapeMouse() { m_world.SetZoom(3); }

    void Show(EShape& shape, EDraggingMode mode = EDraggingMode_Standard)
    {
        shape.Attach(&m_world);
        shape.SetDragable(true);
        shape.SetRotatable(true);
        shape.SetResizable(true);
        shape.SetDraggingMode(mode);
    }

    EDragHandle Grab(int x, int y)
    {
        EShape::StartHitTest(3 * x + 1, 3 * y + 1);
        m_world.HitTest(true);
        return EShape::GetDraggedHandle();
    }

    void Drag(DevicePoint from, DevicePoint to)
    {
        ASSERT_NE(Grab(from.x, from.y), EDragHandle_None);
        EShape::GetDraggedShape()->Drag(3 * to.x + 1, 3 * to.y + 1);
    }

    EShape* Nearest(int x, int y)
    {
        EShape::StartHitTest(3 * x + 1, 3 * y + 1);
        m_world.SearchNearest();
        return EShape::GetNearestShape();
    }

    EWorldShape m_world;
};

RecordingAdapter Drawing(EShape& shape, EDrawingMode mode = EDrawingMode_Nominal)
{
    RecordingAdapter adapter;
    shape.Draw(&adapter, mode, true);
    return adapter;
}

std::string Mark(const char* primitive, int x, int y)
{
    return (std::ostringstream() << primitive << ' ' << 3 * x - 3 << ' ' << 3 * y - 3 << " 8 8 #ffffff").str();
}

std::string Disc(int x, int y)
{
    return Mark("FillEllipse", x, y);
}

std::string Square(int x, int y)
{
    return Mark("FillRectangle", x, y);
}

TEST_F(ShapeMouse, TheFirstHandleWithinFourPixelsIsGrabbed)
{
    EPointShape mother, first, second;
    mother.Attach(&m_world);
    mother.SetCenterXY(33, 33);
    first.Attach(&mother);
    second.Attach(&mother);
    mother.SetDragable(true, true);
    const auto grabbed = [&](int x, int y) {
        EShape::StartHitTest(x, y);
        return m_world.HitTest(true) ? EShape::GetDraggedShape() : nullptr;
    };

    EXPECT_EQ(grabbed(104, 96), &mother);
    EXPECT_EQ(grabbed(105, 100), nullptr);
    mother.SetDragable(false);
    EXPECT_EQ(grabbed(100, 100), &first);
    second.SetSelected(true);
    first.SetFilterFlags(EShapeBehavior_Selected, true);
    EXPECT_EQ(grabbed(100, 100), &second);
    first.ClearFilterFlags(EShapeBehavior_Selected);
    Drag({33, 33}, {40, 30});
    EXPECT_THAT(first.GetCenter(), IsAt(7, -3));
    m_world.SetDrawnTypes(EShapeType_WorldShape);
    EXPECT_EQ(grabbed(100, 100), nullptr);
}

TEST_F(ShapeMouse, Frame)
{
    EFrameShape frame;
    Show(frame);
    EXPECT_THAT(Drawing(frame).calls,
                ElementsAre("Line -29 1 301 1", "Line 1 -29 1 301", Square(0, 0), Disc(100, 0), Disc(0, 100)));
    Drag({100, 0}, {0, 50});
    EXPECT_NEAR(frame.GetAngle(), 90, 1e-4);
    EXPECT_EQ(frame.GetScale(), 0.5f);
    Drag({-50, 0}, {0, 150});
    EXPECT_NEAR(frame.GetAngle(), 0, 1e-4);
    Drag({150, 0}, {0, 0});
    EXPECT_EQ(frame.GetScale(), 1.5f) << "a scale of 0 is refused";
}

TEST_F(ShapeMouse, Line)
{
    ELineShape line;
    Show(line);
    EXPECT_THAT(Drawing(line, EDrawingMode_Actual).calls,
                ElementsAre("Line -149 1 151 1", Disc(-50, 0), Disc(50, 0), Square(0, 0)));
    Drag({50, 0}, {0, 30});
    EXPECT_THAT(line.GetOrg(), IsAt(0, -30));

    line.SetDraggingMode(EDraggingMode_Edges);
    Drag({0, -30}, {-40, 0});
    EXPECT_THAT(line.GetOrg(), IsAt(-40, 0));
    EXPECT_THAT(line.GetEnd(), IsAt(0, 30));
    line.SetResizable(false);
    Drag({0, 30}, {100, 0});
    EXPECT_THAT(line.GetEnd(), IsAt(10, 0));
    line.SetRotatable(false);
    EXPECT_EQ(Grab(10, 0), EDragHandle_None);
}

TEST_F(ShapeMouse, Circle)
{
    const AngleUnitPelk unit(EAngleUnit_Revolutions);
    ECircleShape circle;
    Show(circle);
    EXPECT_THAT(Drawing(circle).calls, ElementsAre("Ellipse -149 -149 300 300", Square(0, 0), Disc(50, 0)));
    Drag({50, 0}, {0, 20});
    EXPECT_TRUE(circle.GetCircle().IsFullCircle());
    EXPECT_THAT(circle.GetOrgHandle(), IsAt(0, 20));

    circle.SetCircle(ECircle({}, 100, 0, 0.25f));
    Drag({0, 50}, {0, -50});
    EXPECT_NEAR(circle.GetAmplitude(), 0.75, 1e-5);
    circle.SetAmplitude(-0.25f);
    Drag({50, 0}, {-50, 0});
    EXPECT_NEAR(circle.GetAmplitude(), -0.75, 1e-5);

    circle.SetCircle(ECircle({}, 100, 0, 0.5f));
    circle.SetDraggingMode(EDraggingMode_Edges);
    EXPECT_THAT(Drawing(circle).calls, ElementsAre("Arc -149 -149 300 300 0 180", Square(0, 0), Disc(50, 0),
                                                   Disc(0, 50), Disc(-50, 0), "Pixel 1 151"));
    Drag({0, 50}, {10, 0});
    EXPECT_EQ(circle.GetRadius(), 50) << "three points in a line are refused";
    Drag({0, 50}, {0, 10});
    EXPECT_THAT(circle.GetCenter(), IsAt(0, -120));
    EXPECT_THAT(circle.GetCircle().GetEnd(), IsAt(-50, 0));
}

TEST_F(ShapeMouse, Rectangle)
{
    ERectangleShape rectangle;
    Show(rectangle);
    const struct
    {
        DevicePoint from;
        EDragHandle handle;
        float angle, sizeX, sizeY;
    } sides[] = {{{-50, 0}, EDragHandle_Edge_x, -135, 84.853f, 100},
                 {{50, 0}, EDragHandle_Edge_X, 45, 84.853f, 100},
                 {{0, -50}, EDragHandle_Edge_y, 135, 100, 84.853f},
                 {{0, 50}, EDragHandle_Edge_Y, -45, 100, 84.853f}};
    for (const auto& side : sides)
    {
        rectangle.SetRectangle(ERectangle({}, 100, 100));
        EXPECT_THAT(Drawing(rectangle).calls, Contains(Disc(side.from.x, side.from.y)));
        Drag(side.from, {30, 30});
        EXPECT_EQ(EShape::GetDraggedHandle(), side.handle);
        EXPECT_NEAR(rectangle.GetAngle(), side.angle, 1e-3);
        EXPECT_THAT(EPoint(rectangle.GetSizeX(), rectangle.GetSizeY()), IsAt(side.sizeX, side.sizeY));
    }

    rectangle.SetRectangle(ERectangle({}, 100, 40));
    rectangle.SetDraggingMode(EDraggingMode_Edges);
    EXPECT_THAT(Drawing(rectangle).calls,
                ElementsAre("Line -149 -59 151 -59", "Line 151 -59 151 61", "Line 151 61 -149 61",
                            "Line -149 61 -149 -59", Square(0, 0), Square(-50, -20), Disc(50, -20), Disc(-50, 20)));
    Drag({50, 20}, {70, 70});
    Drag({-50, -20}, {0, 0});
    EXPECT_THAT(rectangle.GetCenter(), IsAt(50, 20));
    Drag({100, 0}, {0, 60});
    EXPECT_THAT(rectangle.GetCenter(), IsAt(-20, 30));
    Drag({-40, 0}, {0, -10});
    EXPECT_THAT(rectangle.GetCenter(), IsAt(-30, -5));
}

TEST_F(ShapeMouse, WedgeInStandardMode)
{
    EWedgeShape wedge;
    Show(wedge);
    wedge.SetWedge(EWedge({}, 80, 20, 0, 90));
    EXPECT_THAT(Drawing(wedge).calls,
                ElementsAre("Arc -119 -119 240 240 0 90", "Arc -179 -179 360 360 0 90", "Line 121 1 181 1",
                            "Line 1 121 1 181", Square(0, 0), Disc(60, 0), Disc(40, 0), Disc(0, 60), Disc(0, 40)));
    Drag({0, 40}, {0, -30});
    EXPECT_NEAR(wedge.GetAmplitude(), 270, 1e-3);
    EXPECT_EQ(wedge.GetWedge().GetInnerRadius(), 30);

    wedge.SetAmplitude(-90);
    Drag({60, 0}, {-70, 0});
    EXPECT_NEAR(wedge.GetAmplitude(), 90, 1e-3);
    EXPECT_THAT(wedge.GetWedge().GetOuterEnd(), IsAt(0, -70));
}

TEST_F(ShapeMouse, WedgeInEdgesMode)
{
    EWedgeShape wedge;
    Show(wedge, EDraggingMode_Edges);
    EXPECT_EQ(Grab(-25, 43), EDragHandle_Middle);
    EXPECT_EQ(Grab(-25, -43), EDragHandle_End);
    wedge.SetWedge(EWedge({}, 100, 0, 0, false));
    EXPECT_EQ(Grab(-25, 43), EDragHandle_End);

    wedge.SetWedge(EWedge({}, 100, -20, 0, 180));
    Drag({0, 30}, {0, -10});
    EXPECT_THAT(wedge.GetInnerMiddleHandle(), IsAt(0, 10)) << "beyond the arc the handle keeps its direction";
    Drag({0, 50}, {0, 10});
    EXPECT_NEAR(wedge.GetWedge().GetInnerRadius(), 90, 1e-3);

    wedge.SetWedge(EWedge({}, 100, -50, 0, 180));
    Drag({0, 50}, {0, 10});
    EXPECT_NEAR(wedge.GetWedge().GetOuterRadius(), 130, 1e-3);
    EXPECT_TRUE(wedge.GetWedge().HasNullInnerRadius());
}

TEST_F(ShapeMouse, TheNearestShapeIsMeasuredToItsOutline)
{
    m_world.SetSelectable(false);
    ELineShape line;
    ECircleShape arc;
    ERectangleShape rectangle;
    EWedgeShape wedge;
    EFrameShape frame;
    arc.SetAmplitude(-90);
    rectangle.SetSize(100, 40);
    wedge.SetWedge(EWedge({}, 80, 20, 0, 90));
    const struct
    {
        EShape& shape;
        int x, y;
        float distance;
    } cases[] = {{line, 20, -7, 7},      {line, -53, 4, 5},      {arc, 0, -42, 8},       {arc, 53, 4, 5},
                 {rectangle, 10, 0, 20}, {rectangle, 53, 24, 5}, {rectangle, 57, 10, 7}, {wedge, 30, 40, 10},
                 {wedge, 37, -4, 5},     {frame, -3, -4, 5},     {frame, 30, 40, 30},    {frame, 103, 4, 5}};

    // A point at a known distance from the cursor is the yardstick.
    EPointShape rival;
    rival.Attach(&m_world);
    for (const auto& test : cases)
    {
        test.shape.Attach(&m_world);
        rival.SetCenterXY(test.x + test.distance + 0.01f, test.y);
        EXPECT_EQ(Nearest(test.x, test.y), &test.shape) << test.x << ' ' << test.y;
        rival.SetCenterXY(test.x + test.distance - 0.01f, test.y);
        EXPECT_EQ(Nearest(test.x, test.y), &rival) << test.x << ' ' << test.y;
        test.shape.Detach();
    }

    line.Attach(&m_world);
    frame.Attach(&line);
    EXPECT_EQ(Nearest(0, -5), &frame) << "a line lets its daughter win a tie";
}

TEST(ShapeDrawing, Labels)
{
    EWorldShape world;
    EPointShape point;
    EFrameShape frame;
    ELineShape line;
    ECircleShape circle, arc;
    ERectangleShape rectangle;
    EWedgeShape wedge;
    point.SetCenterXY(12.5, -3);
    frame.SetScale(1.5);
    arc.SetAmplitude(90);
    wedge.SetWedge(EWedge({10, 20}, 80, 20));
    const std::pair<EShape*, const char*> cases[] = {
        {&world, "Text 0 0 #000000 N"},
        {&point, "BoxedText 13 -3 N\n(12.5, -3.0) mm"},
        {&frame, "BoxedText 0 0 N\n( 0.0, 0.0) 0.0 Deg\n150.0%"},
        {&line, "BoxedText 0 0 N\n(0.0, 0.0) 0.0 Deg\n100.0 mm\n"},
        {&circle, "BoxedText 0 0 N\n(0.0, 0.0) 0.0 Deg\nD 100.0 mm"},
        {&arc, "BoxedText 0 0 N\n(0.0, 0.0) 0.0 Deg\nD 100.0 mm < 90.0 Deg"},
        {&rectangle, "Text 0 0 N\n( 0.0, 0.0) 0.0 Deg\n100.0 x 100.0 mm"},
        {&wedge, "Text 10 20 #000000 N\n(10.0, 20.0) 0.0 Deg\nD 80.0 / 120.0 mm"}};
    for (const auto& [shape, label] : cases)
    {
        shape->SetName("N");
        shape->SetLabeled(true);
        EXPECT_EQ(Drawing(*shape).calls.back(), label);
    }

    world.SetName(std::string(78, 'a') + "\xC3\xA9 and more");
    EXPECT_EQ(Drawing(world).calls.back(), "Text 0 0 #000000 " + std::string(78, 'a'));
}

TEST(ShapeDrawing, AHiddenShapeStillDrawsItsDaughters)
{
    EWorldShape world;
    EPointShape point;
    point.Attach(&world);
    EXPECT_THAT(Drawing(world).calls,
                ElementsAre("Line -10 0 100 0", "Line 0 -10 0 100", "Line -8 0 8 0", "Line 0 -8 0 8"));
    EXPECT_THAT(Drawing(world, EDrawingMode_Actual).calls, ElementsAre());
    world.SetVisible(false);
    EXPECT_EQ(Drawing(world).calls.size(), 2u);

    RecordingAdapter grid;
    world.DrawCrossGrid(&grid, 0, 20, 5, 15, 2, 1);
    EXPECT_EQ(grid.calls.size(), 12u);
    EXPECT_EQ(grid.calls.back(), "Line 20 11 20 20");
}

TEST(ShapeDrawing, ThePenOfTheModeIsUsedAndPutBack)
{
    EImageC24 image(20, 20);
    auto context = Zarn::CreateImageDC(&image);
    ELineShape line;
    line.SetCenterXY(0, 5);
    line.DrawWithModePen(*context, EDrawingMode_Paths);
    EXPECT_EQ(context->GetSelection().pen, Pen());
    Zarn::ReleaseImageDC(&image, std::move(context));
    EXPECT_EQ(image.GetPixel(10, 5), EC24(0, 255, 255));
}

TEST(ShapeDrawing, ArcsFollowTheMotherAndTheCalibration)
{
    EWorldShape world;
    world.SetResolution(2);
    world.SetCenterXY(256, 256);
    world.SetCalibrationModes(ECalibrationMode_Scaled);
    EFrameShape frame;
    frame.Attach(&world);
    frame.SetAngle(90);
    frame.SetScale(2);
    ECircleShape arc;
    arc.Attach(&frame);
    arc.SetCircle(ECircle({}, 100, 30, 45));
    EXPECT_THAT(Drawing(arc).calls, ElementsAre("Arc 56 56 400 400 240 -45"));

    // The distortion shrinks a centred circle of radius 200 by 4%. A wedge traces its arcs whatever its handles are.
    world.SetDistortion(-1e-6f);
    EWedgeShape ring;
    ring.Attach(&frame);
    ring.SetDraggingMode(EDraggingMode_Edges);
    ring.RefreshHandleAngles();
    frame.SetStraightDraw(false, true);
    for (EShape* shape : frame.GetDaughters())
    {
        const std::vector<DeviceSegment> lines = Drawing(*shape).lines;
        EXPECT_THAT(lines.size(), testing::AllOf(testing::Ge(4u), testing::Le(200u)));
        for (const DeviceSegment& line : lines)
            EXPECT_NEAR(std::hypot((line.x0 + line.x1) / 2.0 - 256, (line.y0 + line.y1) / 2.0 - 256), 192, 1.5);
    }
}

TEST(ShapeDrawing, TracingSplitsBeyondOnePixelAndAlwaysEnds)
{
    EWorldShape world;
    const auto numLines = [&](int displayY) {
        RecordingAdapter adapter;
        world.DrawSegment(&adapter, {0, 0}, {0, displayY}, {100, 0}, {100, displayY});
        return adapter.lines.size();
    };
    EXPECT_EQ(numLines(1), 2u);
    EXPECT_EQ(numLines(2), 4u);

    ECircleShape huge;
    huge.SetCircle(ECircle({9e15f, 9e15f}, 18e15f));
    huge.SetDragable(true);
    EXPECT_EQ(Drawing(huge).Calls("Ellipse").size(), 1u);
    huge.SetStraightDraw(false);
    EXPECT_LT(Drawing(huge).lines.size(), 10000u);
}

} // namespace
} // namespace Veltrane::Testing

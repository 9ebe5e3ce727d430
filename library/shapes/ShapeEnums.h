#pragma once

#include <cstdint>

namespace Veltrane::Ambrix
{

/// The class of a shape. Each is one bit, so that a mask names several.
enum EShapeType : int
{
    EShapeType_Empty = 0x1, ///< A position without a daughter, in a file.
    EShapeType_PointShape = 0x4,
    EShapeType_LineShape = 0x8,
    EShapeType_CircleShape = 0x10,
    EShapeType_WedgeShape = 0x20,
    EShapeType_RectangleShape = 0x40,
    EShapeType_FrameShape = 0x80,
    EShapeType_WorldShape = 0x100,
    EShapeType_PointGauge = 0x200,
    EShapeType_LineGauge = 0x400,
    EShapeType_CircleGauge = 0x800,
    EShapeType_RectangleGauge = 0x1000,
    EShapeType_WedgeGauge = 0x20000,
    EShapeType_PatternFinder = 0x40000,
    EShapeType_PointGauge2 = 0x80000
};

/// How the signature of a model file names the class of its root.
enum class ModelClass : uint8_t
{
    CircleShape = 17,
    FrameShape = 18,
    RectangleShape = 19,
    PointShape = 20,
    LineShape = 21,
    WorldShape = 22,
    WedgeShape = 23,
    BgaBall = 24,
    BgaArray = 25,
    BgaComponent = 32,
    CircleGauge = 33,
    RectangleGauge = 35,
    PointGauge = 36,
    LineGauge = 37,
    WedgeGauge = 39,
    BarCode = 40
};

/// The bits of a shape's behaviour word.
enum EShapeBehavior : int
{
    EShapeBehavior_Visible = 0x1,
    EShapeBehavior_Selected = 0x2,   ///< A mark for the application, which the library does not read.
    EShapeBehavior_Selectable = 0x4, ///< Takes part in the search for the nearest shape.
    EShapeBehavior_Dragable = 0x8,
    EShapeBehavior_Rotatable = 0x10,
    EShapeBehavior_Resizable = 0x20,
    EShapeBehavior_Arranged = 0x100, ///< Lays its daughters out.
    EShapeBehavior_Labeled = 0x200,
    EShapeBehavior_Active = 0x400,              ///< A gauge measures when it is processed.
    EShapeBehavior_Measured = 0x800,            ///< A gauge holds a valid measurement.
    EShapeBehavior_StraightDraw = 0x4000,       ///< Outlines are not bent to follow the calibration.
    EShapeBehavior_OptionalDraw = 0x8000,       ///< A gauge draws the pictogram of its transition.
    EShapeBehavior_LabelMeasured = 0x10000,     ///< A gauge labels what it measured, not its nominal geometry.
    EShapeBehavior_LibraryCreated = 0x20000000, ///< Owned by its mother.
    EShapeBehavior_Indexed = 0x40000000         ///< The daughters have fixed positions.
};

/// Which handles a shape offers.
enum EDraggingMode : int
{
    EDraggingMode_Standard = 0, ///< They turn and resize it about its centre.
    EDraggingMode_Edges = 1     ///< Each moves one point, and the others stay.
};

/// What is drawn. Only gauges have more than the nominal drawing.
enum EDrawingMode : int
{
    EDrawingMode_Nominal = 0,
    EDrawingMode_Actual = 1, ///< The result of the measurement.
    EDrawingMode_Paths = 2,  ///< Every search segment.
    EDrawingMode_Path = 3,   ///< The search segment of the sample that was measured alone.
    EDrawingMode_ClippedPoints = 4,
    EDrawingMode_Points = 5, ///< Every valid sample.
    EDrawingMode_Point = 6,  ///< The sample that was measured alone.
    EDrawingMode_FilteredPoints = 7
};

/// A handle of a shape. A small letter stands for the negative end of an axis, a capital for the positive. The edges
/// are bits, with which gauges also choose their active sides.
enum EDragHandle : int
{
    EDragHandle_None = 0,
    EDragHandle_Center = 10,
    EDragHandle_AxisX = 11,
    EDragHandle_AxisY = 12,
    EDragHandle_Org = 13,
    EDragHandle_Middle = 14,
    EDragHandle_End = 15,
    EDragHandle_InnerOrg = 16,
    EDragHandle_InnerMiddle = 17,
    EDragHandle_InnerEnd = 18,
    EDragHandle_ToleranceEnd = 19,
    EDragHandle_ToleranceOrg = 20,
    EDragHandle_ToleranceIn_x = 21,
    EDragHandle_ToleranceOut_x = 22,
    EDragHandle_ToleranceIn_y = 23,
    EDragHandle_ToleranceOut_y = 24,
    EDragHandle_ToleranceIn_X = 25,
    EDragHandle_ToleranceOut_X = 26,
    EDragHandle_ToleranceIn_Y = 27,
    EDragHandle_ToleranceOut_Y = 28,
    EDragHandle_ToleranceIn_a = 21, ///< A wedge gauge uses the numbers of a rectangle gauge again.
    EDragHandle_ToleranceOut_a = 22,
    EDragHandle_ToleranceIn_A = 23,
    EDragHandle_ToleranceOut_A = 24,
    EDragHandle_ToleranceIn_r = 25,
    EDragHandle_ToleranceOut_r = 26,
    EDragHandle_ToleranceIn_R = 27,
    EDragHandle_ToleranceOut_R = 28,
    EDragHandle_Edge_x = 0x100,
    EDragHandle_Edge_X = 0x200,
    EDragHandle_Edge_y = 0x400,
    EDragHandle_Edge_Y = 0x800,
    EDragHandle_Edge_a = EDragHandle_Edge_x, ///< The side of a wedge at its angle.
    EDragHandle_Edge_A = EDragHandle_Edge_X, ///< The side at its end angle.
    EDragHandle_Edge_r = EDragHandle_Edge_y, ///< One of its two arcs.
    EDragHandle_Edge_R = EDragHandle_Edge_Y, ///< The other.
    EDragHandle_Corner_xy = 0x1000,
    EDragHandle_Corner_Xy = 0x2000,
    EDragHandle_Corner_xY = 0x4000,
    EDragHandle_Corner_XY = 0x8000
};

} // namespace Veltrane::Ambrix

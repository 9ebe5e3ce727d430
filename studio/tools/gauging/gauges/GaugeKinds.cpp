#include "tools/gauging/gauges/GaugeKinds.h"

#include "core/Zarn.h"
#include "framework/ScriptGenerator.h"
#include "gauging/ECircleGauge.h"
#include "gauging/ELineGauge.h"
#include "gauging/EPointGauge.h"
#include "gauging/ERectangleGauge.h"
#include "gauging/EWedgeGauge.h"
#include "geometry/Angles.h"

#include <array>
#include <stdexcept>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using AbxVeraZizovi::ScriptGenerator;
using F = GaugeField;
using M = ChangeMark;

namespace
{

template <class Gauge>
Gauge& As(EShape& shape)
{
    return dynamic_cast<Gauge&>(shape);
}

template <class Gauge>
const Gauge& As(const EShape& shape)
{
    return dynamic_cast<const Gauge&>(shape);
}

EPoint CenterOf(const GaugeFieldSource& fields)
{
    return {fields.Float(F::CenterX), fields.Float(F::CenterY)};
}

/// @name Script rows
/// @{
GaugeScriptRow On(ChangeMark mark, std::function<void(const GaugeScriptWriter&)> write)
{
    return {[mark](const ChangeMarks& marks) { return marks.Test(mark); }, std::move(write)};
}

GaugeScriptRow SetFloatRow(ChangeMark mark, const char* property, GaugeField field)
{
    return On(mark, [=](const GaugeScriptWriter& writer) { writer.SetFloat(property, field); });
}

GaugeScriptRow SetIntegerRow(ChangeMark mark, const char* property, GaugeField field)
{
    return On(mark, [=](const GaugeScriptWriter& writer) { writer.SetInteger(property, field); });
}

GaugeScriptRow SetFlagRow(ChangeMark mark, const char* property, GaugeField field)
{
    return On(mark, [=](const GaugeScriptWriter& writer) { writer.SetFlag(property, field); });
}

GaugeScriptRow CenterRow()
{
    return On(M::Center, [](const GaugeScriptWriter& writer) { writer.CallCenterXY(); });
}

/// The H/V constraint and the rectangular sampling area, which one group of the Measurement page holds.
std::vector<GaugeScriptRow> SamplingAreaRows()
{
    return {SetFlagRow(M::HVConstraint, "HVConstraint", F::HVConstraint),
            SetFlagRow(M::RectangularSamplingArea, "RectangularSamplingArea", F::RectangularSamplingArea)};
}

std::vector<GaugeScriptRow> MeasurementRows()
{
    return {SetIntegerRow(M::MinAmplitude, "MinAmplitude", F::MinAmplitude),
            SetIntegerRow(M::MinArea, "MinArea", F::MinArea),
            SetIntegerRow(M::Threshold, "Threshold", F::Threshold),
            SetIntegerRow(M::Index, "TransitionIndex", F::Index),
            SetIntegerRow(M::Thickness, "Thickness", F::Thickness),
            SetIntegerRow(M::Smoothing, "Smoothing", F::Smoothing),
            On(M::Choice, [](const GaugeScriptWriter& writer) { writer.SetTransitionChoice(); }),
            On(M::Type, [](const GaugeScriptWriter& writer) { writer.SetTransitionType(); })};
}

std::vector<GaugeScriptRow> FittingRows(const char* passesProperty)
{
    return {SetIntegerRow(M::Passes, passesProperty, F::Passes),
            SetFloatRow(M::FilteringThreshold, "FilteringThreshold", F::FilteringThreshold),
            SetFloatRow(M::SamplingStep, "SamplingStep", F::SamplingStep)};
}

GaugeScriptRow KnownAngleRow()
{
    return SetFlagRow(M::KnownAngle, "KnownAngle", F::KnownAngle);
}

std::vector<GaugeScriptRow> Join(std::initializer_list<std::vector<GaugeScriptRow>> parts)
{
    std::vector<GaugeScriptRow> rows;
    for (const auto& part : parts)
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}
/// @}

/// @name Position rules shared by the shapes that have a frame of their own
/// @{
template <class Gauge>
PositionRule CenterRule()
{
    return {{F::CenterX, F::CenterY},
            {F::CenterX, F::CenterY},
            M::Center,
            [](EShape& gauge, const GaugeFieldSource& fields) {
                As<Gauge>(gauge).SetCenterXY(fields.Float(F::CenterX), fields.Float(F::CenterY));
            }};
}

template <class Gauge>
PositionRule AngleRule()
{
    return {{F::Angle}, {F::Angle}, M::Angle, [](EShape& gauge, const GaugeFieldSource& fields) {
                As<Gauge>(gauge).SetAngle(fields.Float(F::Angle));
            }};
}

/// The tolerance of every active edge. The rectangle and wedge wait for a complete angle as well.
PositionRule ToleranceRule(std::vector<GaugeField> needs)
{
    return {{F::Tolerance}, std::move(needs), M::Tolerance, [](EShape& gauge, const GaugeFieldSource& fields) {
                TransitionsOf(gauge).SetTolerance(fields.Float(F::Tolerance));
            }};
}
/// @}

ChangeMark MarkOfField(GaugeField field)
{
    switch (field)
    {
    case F::CenterX:
    case F::CenterY: return M::Center;
    case F::Tolerance: return M::Tolerance;
    case F::Angle: return M::Angle;
    case F::Length: return M::Length;
    case F::Diameter: return M::Diameter;
    case F::Amplitude: return M::Amplitude;
    case F::Breadth: return M::Breadth;
    case F::SizeX:
    case F::SizeY: return M::Size;
    case F::FullCircle: return M::FullCircle;
    case F::FullBreadth: return M::FullBreadth;
    case F::SamplingStep: return M::SamplingStep;
    default: throw std::logic_error("No position field");
    }
}

// Each table gives one kind. Their rows lie in the order of the script lines that Execute records.

GaugeDescription PointDescription()
{
    GaugeDescription point;
    point.kind = ShapeItemKind::PointGauge;
    point.className = "EPointGauge";
    point.titleFormat = "EPointGauge (%s)";
    point.measuredClass = "EPoint";
    point.measuredVariable = "measuredPoint";
    point.measuredProperty = "MeasuredPoint";
    point.fitting = false;
    point.knownAngleLabel = nullptr;
    point.thicknessSpinMinimum = 1;
    point.edges = {};
    point.position = {F::CenterX, F::CenterY, F::Tolerance, F::Angle};
    point.rules = {
        {{F::CenterX, F::CenterY},
         {F::CenterX, F::CenterY},
         M::Center,
         [](EShape& gauge, const GaugeFieldSource& fields) {
             As<EPointGauge>(gauge).SetCenterXY(fields.Float(F::CenterX), fields.Float(F::CenterY));
         }},
        {{F::Tolerance, F::Angle},
         {F::Tolerance, F::Angle},
         M::Tolerance,
         [](EShape& gauge, const GaugeFieldSource& fields) {
             As<EPointGauge>(gauge).SetTolerances(fields.Float(F::Tolerance), fields.Float(F::Angle));
         }},
    };
    point.script = Join({{On(M::Tolerance,
                             [](const GaugeScriptWriter& writer) {
                                 writer.CallWithFloats("SetTolerances", {writer.Fields().Float(F::Tolerance),
                                                                         writer.Fields().Float(F::Angle)});
                             }),
                          CenterRow()},
                         SamplingAreaRows(),
                         MeasurementRows()});
    point.read = [](const EShape& shape, GaugeField field) -> float {
        const auto& gauge = As<EPointGauge>(shape);
        switch (field)
        {
        case F::CenterX: return gauge.GetCenterX();
        case F::CenterY: return gauge.GetCenterY();
        case F::Tolerance: return gauge.GetTolerance();
        case F::Angle: return gauge.GetToleranceAngle();
        default: return 0;
        }
    };
    point.place = [](EShape& shape, const EPoint& center, float size) {
        auto& gauge = As<EPointGauge>(shape);
        gauge.SetCenter(center);
        gauge.SetTolerances(2 * 0.1f * size, 0);
    };
    // An angle of the search moves with its tolerance: both are one line.
    point.markOf = [](GaugeField field) { return field == F::Angle ? M::Tolerance : MarkOfField(field); };
    return point;
}

GaugeDescription LineDescription()
{
    GaugeDescription line;
    line.kind = ShapeItemKind::LineGauge;
    line.className = "ELineGauge";
    line.titleFormat = "ELineGauge (%s)";
    line.measuredClass = "ELine";
    line.measuredVariable = "measuredLine";
    line.measuredProperty = "MeasuredLine";
    line.fitting = true;
    line.knownAngleLabel = "Known Angle";
    line.thicknessSpinMinimum = 1;
    line.edges = {};
    line.position = {F::CenterX, F::CenterY, F::Tolerance, F::Angle, F::Length};
    line.rules = {
        CenterRule<ELineGauge>(),
        AngleRule<ELineGauge>(),
        ToleranceRule({F::Tolerance}),
        {{F::Length},
         {F::Length},
         M::Length,
         [](EShape& gauge, const GaugeFieldSource& fields) {
             As<ELineGauge>(gauge).SetLength(fields.Float(F::Length));
             gauge.InvalidateTransforms();
         }},
    };
    line.results = {
        {"Center X", [](const EShape& gauge) { return As<ELineGauge>(gauge).GetMeasuredLine().GetCenterX(); }},
        {"Center Y", [](const EShape& gauge) { return As<ELineGauge>(gauge).GetMeasuredLine().GetCenterY(); }},
        {"Angle", [](const EShape& gauge) { return As<ELineGauge>(gauge).GetMeasuredLine().GetAngle(); }},
    };
    line.script =
        Join({{SetFloatRow(M::Tolerance, "Tolerance", F::Tolerance)},
              SamplingAreaRows(),
              {SetFloatRow(M::Angle, "Angle", F::Angle), CenterRow(), SetFloatRow(M::Length, "Length", F::Length)},
              MeasurementRows(),
              FittingRows("NumFilteringPasses"),
              {KnownAngleRow()}});
    line.read = [](const EShape& shape, GaugeField field) -> float {
        const auto& gauge = As<ELineGauge>(shape);
        switch (field)
        {
        case F::CenterX: return gauge.GetCenterX();
        case F::CenterY: return gauge.GetCenterY();
        case F::Tolerance: return gauge.GetTolerance();
        case F::Angle: return gauge.GetAngle();
        case F::Length: return gauge.GetLength();
        default: return 0;
        }
    };
    line.place = [](EShape& shape, const EPoint& center, float size) {
        auto& gauge = As<ELineGauge>(shape);
        gauge.SetCenter(center);
        gauge.SetTolerances(0.1f * size, 0);
        gauge.SetAngle(0);
        gauge.SetLength(size);
        gauge.InvalidateTransforms();
        gauge.SetSamplingStep(gauge.GetLength() / 20);
    };
    line.markOf = MarkOfField;
    return line;
}

ECircle CircleFromFields(const GaugeFieldSource& fields, float amplitude)
{
    ECircle circle(CenterOf(fields), fields.Float(F::Diameter), fields.Float(F::Angle), true);
    circle.SetAmplitude(amplitude);
    return circle;
}

GaugeDescription CircleDescription()
{
    GaugeDescription circle;
    circle.kind = ShapeItemKind::CircleGauge;
    circle.className = "ECircleGauge";
    circle.titleFormat = "ECircleGauge (%s)";
    circle.measuredClass = "ECircle";
    circle.measuredVariable = "measuredCircle";
    circle.measuredProperty = "MeasuredCircle";
    circle.fitting = true;
    circle.sampleBoxesInTree = true;
    circle.knownAngleLabel = nullptr;
    circle.thicknessSpinMinimum = 0;
    circle.edges = {};
    circle.position = {F::CenterX, F::CenterY, F::Tolerance, F::Angle, F::Diameter, F::Amplitude, F::FullCircle};
    circle.rules = {
        CenterRule<ECircleGauge>(),
        AngleRule<ECircleGauge>(),
        ToleranceRule({F::Tolerance}),
        {{F::Diameter},
         {F::Diameter},
         M::Diameter,
         [](EShape& gauge, const GaugeFieldSource& fields) {
             As<ECircleGauge>(gauge).SetDiameter(fields.Float(F::Diameter));
         }},
        {{F::Amplitude},
         {F::Amplitude},
         M::Amplitude,
         [](EShape& gauge, const GaugeFieldSource& fields) {
             As<ECircleGauge>(gauge).SetCircle(CircleFromFields(fields, fields.Float(F::Amplitude)));
         }},
        {{F::FullCircle},
         {},
         M::FullCircle,
         [](EShape& gauge, const GaugeFieldSource& fields) {
             const bool full = fields.Flag(F::FullCircle);
             As<ECircleGauge>(gauge).SetCircle(
                 full ? ECircle(CenterOf(fields), fields.Float(F::Diameter), fields.Float(F::Angle), true)
                      : CircleFromFields(fields, ThreeQuarterTurnInUnit()));
         },
         false},
    };
    circle.results = {
        {"Center X", [](const EShape& gauge) { return As<ECircleGauge>(gauge).GetMeasuredCircle().GetCenterX(); }},
        {"Center Y", [](const EShape& gauge) { return As<ECircleGauge>(gauge).GetMeasuredCircle().GetCenterY(); }},
        {"Diameter", [](const EShape& gauge) { return As<ECircleGauge>(gauge).GetMeasuredCircle().GetDiameter(); }},
    };
    // A full circle is set up in the window's spare circle, which the gauge then takes over; an arc on the gauge.
    const GaugeScriptRow fullCircle = On(M::FullCircle, [](const GaugeScriptWriter& writer) {
        if (writer.Fields().Flag(F::FullCircle))
        {
            writer.SetCenter(true);
            writer.SetFloat("Diameter", F::Diameter, true);
            writer.SetFloat("Angle", F::Angle, true);
            writer.CallSetCircle();
            return;
        }
        writer.SetCenter();
        writer.SetFloat("Diameter", F::Diameter);
        writer.SetFloat("Angle", F::Angle);
        writer.SetFloatValue("Amplitude", ThreeQuarterTurnInUnit());
    });
    circle.script =
        Join({{SetFloatRow(M::Tolerance, "Tolerance", F::Tolerance)},
              SamplingAreaRows(),
              {SetFloatRow(M::Angle, "Angle", F::Angle), CenterRow(), SetFloatRow(M::Diameter, "Diameter", F::Diameter),
               fullCircle, SetFloatRow(M::Amplitude, "Amplitude", F::Amplitude)},
              MeasurementRows(),
              FittingRows("NumFilteringPasses")});
    circle.read = [](const EShape& shape, GaugeField field) -> float {
        const auto& gauge = As<ECircleGauge>(shape);
        switch (field)
        {
        case F::CenterX: return gauge.GetCenterX();
        case F::CenterY: return gauge.GetCenterY();
        case F::Tolerance: return gauge.GetTolerance();
        case F::Angle: return gauge.GetAngle();
        case F::Diameter: return gauge.GetDiameter();
        case F::Amplitude: return gauge.GetAmplitude();
        case F::FullCircle: return gauge.GetCircle().IsFullCircle() ? 1 : 0;
        default: return 0;
        }
    };
    circle.place = [](EShape& shape, const EPoint& center, float size) {
        auto& gauge = As<ECircleGauge>(shape);
        gauge.SetCircle(ECircle(center, size, 0, true));
        gauge.SetTolerances(0.1f * size, 0);
        gauge.SetSamplingStep(0.05f * size);
    };
    // The box follows the amplitude, whose own line tells it all.
    circle.markOf = [](GaugeField field) { return field == F::FullCircle ? M::Amplitude : MarkOfField(field); };
    return circle;
}

GaugeDescription RectangleDescription()
{
    GaugeDescription rectangle;
    rectangle.kind = ShapeItemKind::RectangleGauge;
    rectangle.className = "ERectangleGauge";
    rectangle.titleFormat = "ERectangleGauge (%s)";
    rectangle.measuredClass = "ERectangle";
    rectangle.measuredVariable = "measuredRectangle";
    rectangle.measuredProperty = "MeasuredRectangle";
    rectangle.fitting = true;
    rectangle.knownAngleLabel = "Know Angle";
    rectangle.thicknessSpinMinimum = 1;
    rectangle.edges = {{"x", EDragHandle_Edge_x, "EDragHandle_Edge_x"},
                       {"y", EDragHandle_Edge_y, "EDragHandle_Edge_y"},
                       {"X", EDragHandle_Edge_X, "EDragHandle_Edge_X"},
                       {"Y", EDragHandle_Edge_Y, "EDragHandle_Edge_Y"}};
    rectangle.position = {F::CenterX, F::CenterY, F::Tolerance, F::Angle, F::SizeX, F::SizeY};
    rectangle.rules = {
        CenterRule<ERectangleGauge>(),
        AngleRule<ERectangleGauge>(),
        ToleranceRule({F::Tolerance, F::Angle}),
        {{F::SizeX, F::SizeY},
         {F::SizeX, F::SizeY},
         M::Size,
         [](EShape& gauge, const GaugeFieldSource& fields) {
             As<ERectangleGauge>(gauge).SetSize(fields.Float(F::SizeX), fields.Float(F::SizeY));
             gauge.InvalidateTransforms();
         }},
    };
    const auto measured = [](const EShape& gauge) { return As<ERectangleGauge>(gauge).GetMeasuredRectangle(); };
    rectangle.results = {
        {"Center X", [=](const EShape& gauge) { return measured(gauge).GetCenterX(); }},
        {"Center Y", [=](const EShape& gauge) { return measured(gauge).GetCenterY(); }},
        {"Size X", [=](const EShape& gauge) { return measured(gauge).GetSizeX(); }},
        {"Size Y", [=](const EShape& gauge) { return measured(gauge).GetSizeY(); }},
        {"Angle", [=](const EShape& gauge) { return measured(gauge).GetAngle(); }},
    };
    rectangle.script = Join(
        {{On(M::ActiveEdges, [](const GaugeScriptWriter& writer) { writer.SetActiveEdges(); })},
         SamplingAreaRows(),
         {SetFloatRow(M::Tolerance, "Tolerance", F::Tolerance), SetFloatRow(M::Angle, "Angle", F::Angle), CenterRow(),
          On(M::Size,
             [](const GaugeScriptWriter& writer) {
                 writer.CallWithFloats("SetSize", {writer.Fields().Float(F::SizeX), writer.Fields().Float(F::SizeY)});
             })},
         MeasurementRows(),
         {KnownAngleRow()},
         FittingRows("FilteringPasses")});
    rectangle.read = [](const EShape& shape, GaugeField field) -> float {
        const auto& gauge = As<ERectangleGauge>(shape);
        switch (field)
        {
        case F::CenterX: return gauge.GetCenterX();
        case F::CenterY: return gauge.GetCenterY();
        case F::Tolerance: return gauge.GetTolerance();
        case F::Angle: return gauge.GetAngle();
        case F::SizeX: return gauge.GetSizeX();
        case F::SizeY: return gauge.GetSizeY();
        default: return 0;
        }
    };
    rectangle.place = [](EShape& shape, const EPoint& center, float size) {
        auto& gauge = As<ERectangleGauge>(shape);
        gauge.SetCenter(center);
        gauge.SetTolerance(0.1f * size);
        gauge.SetAngle(0);
        gauge.SetSize(size, size);
        gauge.InvalidateTransforms();
        gauge.SetSamplingStep(0.05f * size);
    };
    rectangle.markOf = MarkOfField;
    return rectangle;
}

/// The breadth of the wedge that the Position page describes: none while "Full Breadth" is checked.
float BreadthOf(const GaugeFieldSource& fields)
{
    return fields.Flag(F::FullBreadth) ? 0 : fields.Float(F::Breadth);
}

EWedge WedgeFromFields(const GaugeFieldSource& fields, float breadth)
{
    return {CenterOf(fields), fields.Float(F::Diameter), breadth, fields.Float(F::Angle), fields.Float(F::Amplitude)};
}

/// Gives the gauge a whole new wedge. The script gives its radii through `SetDiameters`, so what that refuses (a
/// negative radius, an inner circle past the centre, a band too narrow for the tolerance) is refused here as well, and
/// the gauge keeps its wedge: else a diameter that the gauge refused, still shown in its field, would come in with the
/// next change of amplitude or breadth, and the script would fail where the window did not.
void SetWholeWedge(EShape& gauge, const EWedge& wedge)
{
    auto& wedgeGauge = As<EWedgeGauge>(gauge);
    wedgeGauge.SetDiameters(wedge.GetOuterDiameter(), wedge.GetBreadth());
    wedgeGauge.SetWedge(wedge);
}

/// Centre, diameters, angle and amplitude: the lines that give a wedge its whole geometry.
void WriteWedgeGeometry(const GaugeScriptWriter& writer, std::optional<float> breadth)
{
    const GaugeFieldSource& fields = writer.Fields();
    writer.SetCenter();
    if (breadth)
        writer.CallSetDiameters(fields.Float(F::Diameter), *breadth);
    else
        writer.SetFloat("Diameter", F::Diameter);
    writer.SetFloat("Angle", F::Angle);
    writer.SetFloat("Amplitude", F::Amplitude);
}

GaugeDescription WedgeDescription()
{
    GaugeDescription wedge;
    wedge.kind = ShapeItemKind::WedgeGauge;
    wedge.className = "EWedgeGauge";
    wedge.titleFormat = "EWedgeGauge (%s)";
    wedge.measuredClass = "EWedge";
    wedge.measuredVariable = "measuredWedge";
    wedge.measuredProperty = "MeasuredWedge";
    wedge.fitting = true;
    wedge.knownAngleLabel = nullptr;
    wedge.thicknessSpinMinimum = 1;
    wedge.edges = {{"a", EDragHandle_Edge_a, "EDragHandle_Edge_a"},
                   {"r", EDragHandle_Edge_r, "EDragHandle_Edge_r"},
                   {"A", EDragHandle_Edge_A, "EDragHandle_Edge_A"},
                   {"R", EDragHandle_Edge_R, "EDragHandle_Edge_R"}};
    wedge.position = {F::CenterX, F::CenterY,   F::Tolerance,  F::Angle,      F::Diameter,
                      F::Breadth, F::Amplitude, F::FullCircle, F::FullBreadth};
    const std::vector<GaugeField> whole = {F::CenterX, F::CenterY, F::Diameter, F::Breadth, F::Angle, F::Amplitude};
    wedge.rules = {
        CenterRule<EWedgeGauge>(),
        AngleRule<EWedgeGauge>(),
        ToleranceRule({F::Tolerance, F::Angle}),
        {{F::Diameter},
         {F::Diameter, F::Breadth},
         M::Diameter,
         [](EShape& gauge, const GaugeFieldSource& fields) {
             As<EWedgeGauge>(gauge).SetDiameters(fields.Float(F::Diameter), BreadthOf(fields));
         }},
        {{F::Amplitude},
         whole,
         M::Amplitude,
         [](EShape& gauge, const GaugeFieldSource& fields) {
             SetWholeWedge(gauge, WedgeFromFields(fields, BreadthOf(fields)));
         }},
        {{F::Breadth},
         whole,
         M::Breadth,
         [](EShape& gauge, const GaugeFieldSource& fields) {
             SetWholeWedge(gauge, WedgeFromFields(fields, fields.Float(F::Breadth)));
         }},
        {{F::FullCircle},
         {},
         M::FullCircle,
         [](EShape& gauge, const GaugeFieldSource& fields) {
             EWedge shape(CenterOf(fields), fields.Float(F::Diameter), fields.Float(F::Breadth), fields.Float(F::Angle),
                          true);
             if (!fields.Flag(F::FullCircle))
                 shape.SetAmplitude(ThreeQuarterTurnInUnit());
             SetWholeWedge(gauge, shape);
         },
         false,
         F::FullBreadth},
        {{F::FullBreadth},
         {},
         M::FullBreadth,
         [](EShape& gauge, const GaugeFieldSource& fields) {
             const float diameter = fields.Float(F::Diameter);
             SetWholeWedge(gauge, WedgeFromFields(fields, fields.Flag(F::FullBreadth) ? 0 : diameter * 0.25f));
         },
         false,
         F::FullCircle},
    };
    const auto measured = [](const EShape& gauge) { return As<EWedgeGauge>(gauge).GetMeasuredWedge(); };
    wedge.results = {
        {"Center X", [=](const EShape& gauge) { return measured(gauge).GetCenterX(); }},
        {"Center Y", [=](const EShape& gauge) { return measured(gauge).GetCenterY(); }},
        {"Diameter", [=](const EShape& gauge) { return measured(gauge).GetOuterDiameter(); }},
        {"Breadth", [=](const EShape& gauge) { return measured(gauge).GetBreadth(); }},
        {"Angle", [=](const EShape& gauge) { return measured(gauge).GetAngle(); }},
        {"Amplitude", [=](const EShape& gauge) { return measured(gauge).GetAmplitude(); }},
    };
    const auto breadth = [](const GaugeScriptWriter& writer) { return writer.Fields().Float(F::Breadth); };
    const auto fullBreadth = [](const GaugeScriptWriter& writer) { return writer.Fields().Flag(F::FullBreadth); };
    wedge.script = Join(
        {{// A default wedge in the script may be too small for the tolerance that the new geometry allows.
          {[](const ChangeMarks& marks) {
               return marks.Test(M::Tolerance) &&
                      marks.Any({M::Diameter, M::Amplitude, M::FullCircle, M::FullBreadth, M::Breadth});
           },
           [](const GaugeScriptWriter& writer) { writer.SetFloatValue("Tolerance", 0); }},
          On(M::Diameter,
             [=](const GaugeScriptWriter& writer) {
                 const float diameter = writer.Fields().Float(F::Diameter);
                 writer.CallSetDiameters(diameter, fullBreadth(writer) ? 0 : breadth(writer));
             })},
         SamplingAreaRows(),
         {On(M::Amplitude,
             [=](const GaugeScriptWriter& writer) {
                 WriteWedgeGeometry(writer, fullBreadth(writer) ? std::nullopt : std::optional(breadth(writer)));
             }),
          On(M::FullCircle, [=](const GaugeScriptWriter& writer) { WriteWedgeGeometry(writer, breadth(writer)); }),
          On(M::FullBreadth,
             [=](const GaugeScriptWriter& writer) {
                 WriteWedgeGeometry(writer, fullBreadth(writer)
                                                ? std::nullopt
                                                : std::optional(writer.Fields().Float(F::Diameter) * 0.25f));
             }),
          On(M::Breadth, [=](const GaugeScriptWriter& writer) { WriteWedgeGeometry(writer, breadth(writer)); }),
          On(M::ActiveEdges, [](const GaugeScriptWriter& writer) { writer.SetActiveEdges(); }),
          SetFloatRow(M::Tolerance, "Tolerance", F::Tolerance), SetFloatRow(M::Angle, "Angle", F::Angle), CenterRow()},
         MeasurementRows(),
         FittingRows("FilteringPasses")});
    wedge.read = [](const EShape& shape, GaugeField field) -> float {
        const auto& gauge = As<EWedgeGauge>(shape);
        switch (field)
        {
        case F::CenterX: return gauge.GetCenterX();
        case F::CenterY: return gauge.GetCenterY();
        case F::Tolerance: return gauge.GetTolerance();
        case F::Angle: return gauge.GetAngle();
        case F::Diameter: return gauge.GetDiameter();
        case F::Breadth: return gauge.GetBreadth();
        case F::Amplitude: return gauge.GetAmplitude();
        case F::FullCircle: return gauge.GetWedge().IsFullTurn() ? 1 : 0;
        case F::FullBreadth: return gauge.GetWedge().HasNullInnerRadius() ? 1 : 0;
        default: return 0;
        }
    };
    // No tolerance during the change of geometry, so that the radii can shrink below the old one.
    wedge.place = [](EShape& shape, const EPoint& center, float size) {
        auto& gauge = As<EWedgeGauge>(shape);
        gauge.SetCenter(center);
        gauge.SetTolerance(0);
        gauge.SetDiameters(size, 0.25f * size);
        gauge.SetAngle(0);
        gauge.SetAmplitude(FullTurnInUnit());
        gauge.SetTolerance(0.1f * size);
        gauge.SetSamplingStep(0.05f * size);
    };
    // One line gives the radii, whichever of them moved.
    wedge.markOf = [](GaugeField field) { return field == F::Breadth ? M::Diameter : MarkOfField(field); };
    return wedge;
}

} // namespace

GaugeScriptWriter::GaugeScriptWriter(const EShape& gauge, std::string object, std::string circleVariable,
                                     const GaugeFieldSource& fields)
    : m_gauge(gauge), m_object(std::move(object)), m_circleVariable(std::move(circleVariable)), m_fields(fields)
{
}

void GaugeScriptWriter::SetFloat(const std::string& property, GaugeField field, bool onCircle) const
{
    ScriptGenerator::EmitSetProperty(onCircle ? m_circleVariable : m_object, property, m_fields.Float(field));
}

void GaugeScriptWriter::SetFloatValue(const std::string& property, float value) const
{
    ScriptGenerator::EmitSetProperty(m_object, property, value);
}

void GaugeScriptWriter::SetInteger(const std::string& property, GaugeField field) const
{
    // The pages take no negative number: -1 is what active edges show where they differ.
    if (const int value = m_fields.Integer(field); value >= 0)
        ScriptGenerator::EmitSetProperty(m_object, property, value);
}

void GaugeScriptWriter::SetFlag(const std::string& property, GaugeField field) const
{
    ScriptGenerator::EmitSetProperty(m_object, property, m_fields.Flag(field));
}

void GaugeScriptWriter::SetCenter(bool onCircle) const
{
    ScriptGenerator::EmitSetProperty(onCircle ? m_circleVariable : m_object, "Center",
                                     AbxVeraZizovi::Arg::Point(m_fields.Float(F::CenterX), m_fields.Float(F::CenterY)));
}

void GaugeScriptWriter::SetTransitionType() const
{
    if (const std::string type = TransitionTypeName(TransitionsOf(m_gauge).GetTransitionType()); !type.empty())
        ScriptGenerator::EmitSetProperty(m_object, "TransitionType", AbxVeraZizovi::Arg::Enum(type));
}

void GaugeScriptWriter::SetTransitionChoice() const
{
    if (const std::string choice = TransitionChoiceName(TransitionsOf(m_gauge).GetTransitionChoice()); !choice.empty())
        ScriptGenerator::EmitSetProperty(m_object, "TransitionChoice", AbxVeraZizovi::Arg::Enum(choice));
}

void GaugeScriptWriter::SetActiveEdges() const
{
    const std::string edges = m_fields.ActiveEdgesExpression();
    ScriptGenerator::EmitSetProperty(m_object, "ActiveEdges", AbxVeraZizovi::Arg::Enum(edges.empty() ? "0" : edges));
}

void GaugeScriptWriter::CallCenterXY() const
{
    CallWithFloats("SetCenterXY", {m_fields.Float(F::CenterX), m_fields.Float(F::CenterY)});
}

void GaugeScriptWriter::CallWithFloats(const std::string& method, std::vector<float> values) const
{
    AbxVeraZizovi::ScriptArguments arguments(values.begin(), values.end());
    ScriptGenerator::EmitMethodCall(m_object, method, arguments);
}

void GaugeScriptWriter::CallSetDiameters(float diameter, float breadth) const
{
    CallWithFloats("SetDiameters", {diameter, breadth});
}

void GaugeScriptWriter::CallSetCircle() const
{
    ScriptGenerator::EmitMethodCall(m_object, "SetCircle", {AbxVeraZizovi::Arg::Reference(m_circleVariable)});
}

const GaugeDescription& DescribeGauge(ShapeItemKind kind)
{
    static const std::array<GaugeDescription, 5> descriptions = {
        PointDescription(), LineDescription(), CircleDescription(), RectangleDescription(), WedgeDescription()};
    if (!IsGaugeItem(kind))
        throw std::invalid_argument("Not a gauge");
    return descriptions.at(static_cast<size_t>(kind));
}

TransitionGauge& TransitionsOf(EShape& gauge)
{
    return dynamic_cast<TransitionGauge&>(gauge);
}

const TransitionGauge& TransitionsOf(const EShape& gauge)
{
    return dynamic_cast<const TransitionGauge&>(gauge);
}

FittingGauge* FittingOf(EShape& gauge)
{
    return dynamic_cast<FittingGauge*>(&gauge);
}

const FittingGauge* FittingOf(const EShape& gauge)
{
    return dynamic_cast<const FittingGauge*>(&gauge);
}

void MeasureGauge(EShape& gauge, const EROIBW8* image)
{
    if (gauge.GetType() == EShapeType_PointGauge)
        gauge.Process(image, true);
    else if (auto* line = dynamic_cast<ELineGauge*>(&gauge))
        line->Measure(image);
    else if (auto* circle = dynamic_cast<ECircleGauge*>(&gauge))
        circle->Measure(image);
    else if (auto* rectangle = dynamic_cast<ERectangleGauge*>(&gauge))
        rectangle->Measure(image);
    else if (auto* wedge = dynamic_cast<EWedgeGauge*>(&gauge))
        wedge->Measure(image);
}

namespace
{

/// Puts back the geometry that a shape of one class has now.
template <class Shape, class Geometry>
std::function<void()> KeepGeometry(EShape& gauge, const Geometry& (Shape::*get)() const,
                                   void (Shape::*set)(const Geometry&))
{
    auto& shape = dynamic_cast<Shape&>(gauge);
    return [&shape, set, kept = (shape.*get)()] { (shape.*set)(kept); };
}

std::function<void()> KeepGeometryOf(EShape& gauge)
{
    switch (gauge.GetType())
    {
    case EShapeType_LineGauge: return KeepGeometry(gauge, &ELineShape::GetLine, &ELineShape::SetLine);
    case EShapeType_CircleGauge: return KeepGeometry(gauge, &ECircleShape::GetCircle, &ECircleShape::SetCircle);
    case EShapeType_RectangleGauge:
        return KeepGeometry(gauge, &ERectangleShape::GetRectangle, &ERectangleShape::SetRectangle);
    case EShapeType_WedgeGauge: return KeepGeometry(gauge, &EWedgeShape::GetWedge, &EWedgeShape::SetWedge);
    default: {
        auto& point = dynamic_cast<EPointGauge&>(gauge);
        return [&point, center = point.GetCenter()] { point.SetCenter(center); };
    }
    }
}

} // namespace

KeptGaugeSettings::KeptGaugeSettings(EShape& gauge) : m_gauge(gauge), m_restoreGeometry(KeepGeometryOf(gauge))
{
    const TransitionGauge& transitions = TransitionsOf(gauge);
    for (int edge = 0; edge < transitions.GetNumEdges(); ++edge)
        m_transitions.push_back(transitions.GetTransition(edge));
    if (const auto* wedge = dynamic_cast<const EWedgeGauge*>(&gauge))
        m_activeEdges = wedge->GetActiveEdges();
    else if (const auto* rectangle = dynamic_cast<const ERectangleGauge*>(&gauge))
        m_activeEdges = rectangle->GetActiveEdges();
    if (const FittingGauge* fitting = FittingOf(gauge))
        m_samplingStep = fitting->GetSamplingStep();
}

void KeptGaugeSettings::Restore() const
{
    // The geometry first: a circle's moves its search, which the kept transition then puts back.
    m_restoreGeometry();
    TransitionGauge& transitions = TransitionsOf(m_gauge);
    for (int edge = 0; edge < transitions.GetNumEdges(); ++edge)
        transitions.GetTransition(edge) = m_transitions[edge];
    if (auto* wedge = dynamic_cast<EWedgeGauge*>(&m_gauge))
        wedge->SetActiveEdges(m_activeEdges);
    else if (auto* rectangle = dynamic_cast<ERectangleGauge*>(&m_gauge))
        rectangle->SetActiveEdges(m_activeEdges);
    if (FittingGauge* fitting = FittingOf(m_gauge))
        fitting->SetSamplingStep(m_samplingStep);
    m_gauge.InvalidateTransforms();
}

std::string TransitionTypeName(int type)
{
    static constexpr const char* kNames[] = {"ETransitionType_Bw", "ETransitionType_Wb", "ETransitionType_BwOrWb",
                                             "ETransitionType_Bwb", "ETransitionType_Wbw"};
    return type >= 0 && type < std::ssize(kNames) ? kNames[type] : "";
}

std::string TransitionChoiceName(int choice)
{
    static constexpr const char* kNames[] = {"ETransitionChoice_NthFromBegin",     "ETransitionChoice_NthFromEnd",
                                             "ETransitionChoice_LargestAmplitude", "ETransitionChoice_LargestArea",
                                             "ETransitionChoice_Closest",          "ETransitionChoice_All"};
    return choice >= 0 && choice < std::ssize(kNames) ? kNames[choice] : "";
}

float FullTurnInUnit()
{
    return Zarn::FromRadians(kFullTurn);
}

float ThreeQuarterTurnInUnit()
{
    return Zarn::FromRadians(3 * kQuarterTurn);
}

} // namespace Veltrane::TalvekStudio

#pragma once

#include "gauging/FittingGauge.h"
#include "tools/gauging/calibration/ShapeItemKind.h"
#include "tools/gauging/gauges/GaugeFields.h"

#include <functional>
#include <string>
#include <vector>

namespace Veltrane::TalvekStudio
{

/// What the pages show now: the values that the script lines carry and that the Position edits apply.
class GaugeFieldSource
{
public:
    virtual ~GaugeFieldSource() = default;

    virtual float Float(GaugeField field) const = 0;
    virtual int Integer(GaugeField field) const = 0;
    virtual bool Flag(GaugeField field) const = 0;

    /// The active-edge boxes as enumerators joined by " | "; empty when none is checked.
    virtual std::string ActiveEdgesExpression() const = 0;
};

/// Writes the lines of one Execute for one gauge variable.
class GaugeScriptWriter
{
public:
    GaugeScriptWriter(const Ambrix::EShape& gauge, std::string object, std::string circleVariable,
                      const GaugeFieldSource& fields);

    const GaugeFieldSource& Fields() const { return m_fields; }

    /// A set line on the gauge, or on the window's circle variable.
    void SetFloat(const std::string& property, GaugeField field, bool onCircle = false) const;
    void SetFloatValue(const std::string& property, float value) const;
    void SetInteger(const std::string& property, GaugeField field) const;
    void SetFlag(const std::string& property, GaugeField field) const;
    void SetCenter(bool onCircle = false) const;

    /// The transition type or choice that the active edges share; no line when they differ.
    void SetTransitionType() const;
    void SetTransitionChoice() const;
    void SetActiveEdges() const;

    void CallCenterXY() const;
    void CallWithFloats(const std::string& method, std::vector<float> values) const;
    void CallSetDiameters(float diameter, float breadth) const;
    void CallSetCircle() const;

private:
    const Ambrix::EShape& m_gauge;
    std::string m_object;
    std::string m_circleVariable;
    const GaugeFieldSource& m_fields;
};

/// A line, or a group of lines, that Execute records when its marks are set.
struct GaugeScriptRow
{
    std::function<bool(const ChangeMarks&)> when;
    std::function<void(const GaugeScriptWriter&)> write;
};

/// One handler of the Position page: the fields that fire it, those whose texts it needs complete, and what it writes
/// into the gauge. It may throw EException, which the page shows; the gauge is then measured again only if it changed.
struct PositionRule
{
    std::vector<GaugeField> triggers;
    std::vector<GaugeField> needs;
    ChangeMark mark;
    std::function<void(Ambrix::EShape&, const GaugeFieldSource&)> apply;
    bool keepPosition = true; ///< False for the boxes, after which the page reads the gauge again.
    GaugeField blockedBy =
        GaugeField::SampleIndex; ///< A box that, when checked, refuses this one; SampleIndex for none.
};

/// An edge of a rectangle or wedge gauge, as its box on the Measurement page shows it.
struct GaugeEdgeBox
{
    const char* label;
    uint32_t bit;
    const char* handleName;
};

/// A read-only value of the Results page, taken from the measured shape (or the nominal one without a measurement).
struct GaugeResultRow
{
    const char* label;
    std::function<float(const Ambrix::EShape&)> read;
};

/// What makes one kind of gauge window differ from the others. The five windows are one frame, dialog, sheet and set
/// of pages, each driven by its kind's description.
struct GaugeDescription
{
    ShapeItemKind kind = ShapeItemKind::PointGauge;
    const char* className = "";   ///< Of the gauge, in the declaration.
    const char* titleFormat = ""; ///< Of the window, with the gauge's name.
    const char* measuredClass = "";
    const char* measuredVariable = "";
    const char* measuredProperty = "";

    bool fitting = false;                  ///< Has a Fitting page and samples.
    bool sampleBoxesInTree = false;        ///< Keeps its sample boxes in its tree item, and reads them back on opening.
    const char* knownAngleLabel = nullptr; ///< Of the Fitting page's box; null without one.
    int thicknessSpinMinimum = 1;          ///< 0 on the circle's page, which the edit's clamp still turns into 1.
    std::vector<GaugeEdgeBox> edges;       ///< Empty for a gauge of one edge.
    std::vector<GaugeField> position;      ///< The Position page's fields, in its order.
    std::vector<PositionRule> rules;
    std::vector<GaugeResultRow> results;
    std::vector<GaugeScriptRow> script;

    /// The value of a Position field in the gauge; 0 or 1 for a box.
    std::function<float(const Ambrix::EShape&, GaugeField)> read;

    /// Gives a new gauge its default place, at a centre and with a size t that suits the field of view.
    std::function<void(Ambrix::EShape&, const Ambrix::EPoint&, float)> place;

    /// The mark that a change of a Position field in the gauge, from a drag or a placement, sets.
    std::function<ChangeMark(GaugeField)> markOf;

    bool HasEdges() const { return !edges.empty(); }
};

const GaugeDescription& DescribeGauge(ShapeItemKind kind);

/// @name The gauge as the pages see it
/// @{
Ambrix::TransitionGauge& TransitionsOf(Ambrix::EShape& gauge);
const Ambrix::TransitionGauge& TransitionsOf(const Ambrix::EShape& gauge);
/// Null for a point gauge.
Ambrix::FittingGauge* FittingOf(Ambrix::EShape& gauge);
const Ambrix::FittingGauge* FittingOf(const Ambrix::EShape& gauge);

/// The point gauge processes its daughters as well; the others measure alone.
void MeasureGauge(Ambrix::EShape& gauge, const Ambrix::EROIBW8* image);

/// What the pages of a window may change in its gauge: the geometry, the settings of each edge, the active edges and
/// the sampling step. Kept before an edit, so that one the gauge cannot measure can be undone.
class KeptGaugeSettings
{
public:
    explicit KeptGaugeSettings(Ambrix::EShape& gauge);
    void Restore() const;

private:
    Ambrix::EShape& m_gauge;
    std::function<void()> m_restoreGeometry;
    std::vector<Ambrix::ETransition> m_transitions;
    uint32_t m_activeEdges = 0;
    float m_samplingStep = 0;
};
/// @}

/// The enumerator of a transition type or choice; empty for a value that has none, such as the mixed value.
std::string TransitionTypeName(int type);
std::string TransitionChoiceName(int choice);

/// A full turn and three quarters of a turn, in the current angle unit.
float FullTurnInUnit();
float ThreeQuarterTurnInUnit();

} // namespace Veltrane::TalvekStudio

#pragma once

#include "shell/ToolFrame.h"

#include <functional>
#include <string>
#include <vector>

namespace Veltrane::Ambrix
{
class EWorld;
}

namespace Veltrane::TalvekStudio
{

class NumberField;
class PkvEInspectFrame;
class PkvEInspectSheet;

/// "Calibration Coefficients": every coefficient of the world as a number. Typed values reach the world only by
/// "Apply", group by group, each with its script line.
class PkvEInspectPixelSizePage : public ToolPage
{
public:
    PkvEInspectPixelSizePage(PkvEInspectFrame& frame, PkvEInspectSheet& sheet);

    /// Writes the edited groups into the world, in a fixed order, then the calibration modes of the boxes, and lets
    /// the gauges measure again. A zero field width, resolution or ratio is refused.
    void Apply();

    /// Shows the world's values; what was typed and not applied is dropped.
    void RefreshFromWorld();

    void EnableControls();

    /// Gives the world the size of the source image.
    void SetSensorSize(int width, int height);

    void ClearChangeFlags();

    void OnSetActive() override;

    /// The groups, each with the flag that an edit of one of its fields sets.
    enum ChangeGroup
    {
        SensorSize,
        Resolution,
        FieldOfView,
        Center,
        Perspective,
        Distortion,
        Ratio,
        Skew,
        GroupCount
    };

private:
    /// A field and the exact value of the world that it shows: an untouched field gives that back, not its rounded
    /// text.
    struct Field
    {
        NumberField* edit;
        ChangeGroup group;
        std::function<float()> read;
        float shown = 0;
        bool edited = false;

        float Value() const;
    };

    enum FieldIndex
    {
        SensorWidth,
        SensorHeight,
        FieldWidth,
        FieldHeight,
        ResolutionX,
        ResolutionY,
        CenterX,
        CenterY,
        RatioValue,
        SkewAngle,
        TiltX,
        TiltY,
        PerspectiveStrength,
        DistortionStrength,
        FieldCount
    };

    Field& AddField(FieldIndex index, ChangeGroup group, bool integer, bool shortest, std::function<float()> read);
    float ValueOf(FieldIndex index) const { return m_fields[index].Value(); }
    int IntegerOf(FieldIndex index) const;
    bool RefusesZero() const;
    /// Sets what was changed on the world, and records it when asked. Throws as the world's setters do.
    void ApplyChanges(Veltrane::Ambrix::EWorld& target, int modes, const std::string& modesText, bool recording);

    PkvEInspectFrame& m_frame;
    PkvEInspectSheet& m_sheet;
    std::vector<Field> m_fields;
    bool m_changed[GroupCount] = {};
};

} // namespace Veltrane::TalvekStudio

#include "tools/gauging/calibration/PkvEInspectPixelSizePage.h"

#include "controls/NumberField.h"
#include "core/EException.h"
#include "framework/ScriptGenerator.h"
#include "platform/Prompts.h"
#include "tools/gauging/calibration/PkvEInspectDlg.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"

#include <cmath>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using AbxVeraZizovi::ScriptGenerator;
namespace Arg = AbxVeraZizovi::Arg;

namespace
{

struct ModeName
{
    ModelBox box;
    const char* enumerator;
};

/// In the order in which the script text names them.
constexpr ModeName kModeNames[] = {
    {ModelBox_Anisotropic, "ECalibrationMode_Anisotropic"}, {ModelBox_Bilinear, "ECalibrationMode_Bilinear"},
    {ModelBox_Inverse, "ECalibrationMode_Inverse"},         {ModelBox_Quadratic, "ECalibrationMode_Quadratic"},
    {ModelBox_Radial, "ECalibrationMode_Radial"},           {ModelBox_NoCalibration, "ECalibrationMode_Raw"},
    {ModelBox_Scaled, "ECalibrationMode_Scaled"},           {ModelBox_Skewed, "ECalibrationMode_Skewed"},
    {ModelBox_Tilted, "ECalibrationMode_Tilted"},
};

constexpr int kFixedDecimals = 3;

} // namespace

float PkvEInspectPixelSizePage::Field::Value() const
{
    if (!edited)
        return shown;
    if (auto* integer = dynamic_cast<CNumberEdit*>(edit))
        return static_cast<float>(integer->GetValue());
    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): every field has an edit, of one of the two kinds
    return static_cast<CFloatEdit*>(edit)->GetValue();
}

PkvEInspectPixelSizePage::PkvEInspectPixelSizePage(PkvEInspectFrame& frame, PkvEInspectSheet& sheet)
    : ToolPage(frame, "Calibration Coefficients"), m_frame(frame), m_sheet(sheet)
{
    EWorldShape& world = sheet.GetWorldShape();
    EWorld& calibration = world.GetWorld();
    m_fields.reserve(FieldCount);
    AddField(SensorWidth, SensorSize, true, false, [&] { return static_cast<float>(world.GetSensorWidth()); });
    AddField(SensorHeight, SensorSize, true, false, [&] { return static_cast<float>(world.GetSensorHeight()); });
    AddField(FieldWidth, FieldOfView, false, false, [&] { return world.GetFieldWidth(); });
    AddField(FieldHeight, FieldOfView, false, false, [&] { return world.GetFieldHeight(); });
    AddField(ResolutionX, Resolution, false, false, [&] { return calibration.GetScale(); });
    AddField(ResolutionY, Resolution, false, false, [&] { return world.GetResolutionY(); });
    AddField(CenterX, Center, false, false, [&] { return calibration.GetCenterX(); });
    AddField(CenterY, Center, false, false, [&] { return calibration.GetCenterY(); });
    AddField(RatioValue, Ratio, false, false, [&] { return world.GetRatio(); });
    AddField(SkewAngle, Skew, false, false, [&] { return calibration.GetAngle(); });
    AddField(TiltX, Perspective, false, false, [&] { return world.GetTiltXAngle(); });
    AddField(TiltY, Perspective, false, false, [&] { return world.GetTiltYAngle(); });
    AddField(PerspectiveStrength, Perspective, false, true, [&] { return world.GetPerspectiveStrength(); });
    AddField(DistortionStrength, Distortion, false, true, [&] { return world.GetDistortionStrength(); });

    const auto edit = [this](FieldIndex index) { return m_fields[index].edit; };
    using namespace Ui;
    const auto pair = [&](const char* title, const char* first, FieldIndex a, const char* second, FieldIndex b) {
        return Group(title, {Table({{first, edit(a)}, {second, edit(b)}})});
    };
    LayOut(this, Row({Column({pair("Sensor (pixels)", "Width", SensorWidth, "Height", SensorHeight),
                              pair("Field of view (mm)", "Width", FieldWidth, "Height", FieldHeight),
                              pair("Resolution (pixels/mm)", "X", ResolutionX, "Y", ResolutionY)}),
                      Column({pair("Center (pixels)", "X", CenterX, "Y", CenterY), Table({{"Ratio", edit(RatioValue)}}),
                              Group("Skew Angle", {edit(SkewAngle)})}),
                      Column({Group("Perspective", {Table({{"Tilt X", edit(TiltX)},
                                                           {"Tilt Y", edit(TiltY)},
                                                           {"Strength", edit(PerspectiveStrength)}})}),
                              Group("Distortion", {Table({{"Strength", edit(DistortionStrength)}})})})}));
}

PkvEInspectPixelSizePage::Field& PkvEInspectPixelSizePage::AddField(FieldIndex index, ChangeGroup group, bool integer,
                                                                    bool shortest, std::function<float()> read)
{
    const NumberFormat format{.minimum = integer ? 0 : -1e30,
                              .maximum = integer ? 100000 : 1e30,
                              .decimals = shortest || integer ? kShortestForm : kFixedDecimals,
                              .columns = 9};
    NumberField* edit = integer ? static_cast<NumberField*>(new CNumberEdit(this, format))
                                : static_cast<NumberField*>(new CFloatEdit(this, format));
    Field& field = m_fields.emplace_back(Field{edit, group, std::move(read)});
    edit->OnChange([this, index] {
        m_fields[index].edited = true;
        m_changed[m_fields[index].group] = true;
    });
    return field;
}

int PkvEInspectPixelSizePage::IntegerOf(FieldIndex index) const
{
    return static_cast<int>(std::lround(ValueOf(index)));
}

void PkvEInspectPixelSizePage::RefreshFromWorld()
{
    for (Field& field : m_fields)
    {
        field.shown = field.read();
        field.edited = false;
        if (auto* integer = dynamic_cast<CNumberEdit*>(field.edit))
            integer->SetValue(static_cast<int>(field.shown));
        else
            static_cast<CFloatEdit*>(field.edit)->SetValue(field.shown);
    }
    EnableControls();
    ClearChangeFlags();
}

void PkvEInspectPixelSizePage::ClearChangeFlags()
{
    std::fill(std::begin(m_changed), std::end(m_changed), false);
}

void PkvEInspectPixelSizePage::EnableControls()
{
    for (Field& field : m_fields)
        field.edit->Enable(field.group == SensorSize);
    PkvEInspectDlg& dialog = m_frame.GetDialog();
    if (!dialog.IsInitialised())
        return;
    const auto checked = [&](ModelBox box) { return dialog.IsChecked(box); };
    const auto enable = [this](std::initializer_list<FieldIndex> fields) {
        for (const FieldIndex field : fields)
            m_fields[field].edit->Enable();
    };
    if (checked(ModelBox_Scaled) || checked(ModelBox_Skewed) || checked(ModelBox_Anisotropic) ||
        checked(ModelBox_Tilted) || checked(ModelBox_Radial) || checked(ModelBox_Inverse))
        enable({CenterX, CenterY});
    if (checked(ModelBox_Scaled))
        enable({FieldWidth, FieldHeight, ResolutionX, ResolutionY});
    if (checked(ModelBox_Skewed))
        enable({SkewAngle});
    if (checked(ModelBox_Anisotropic))
        enable({RatioValue});
    if (checked(ModelBox_Tilted))
        enable({TiltX, TiltY, PerspectiveStrength});
    if (checked(ModelBox_Radial))
        enable({DistortionStrength});
}

void PkvEInspectPixelSizePage::SetSensorSize(int width, int height)
{
    auto& widthEdit = static_cast<CNumberEdit&>(*m_fields[SensorWidth].edit);
    auto& heightEdit = static_cast<CNumberEdit&>(*m_fields[SensorHeight].edit);
    widthEdit.SetValue(width);
    heightEdit.SetValue(height);
    for (const FieldIndex index : {SensorWidth, SensorHeight})
        m_fields[index].edited = true;
    m_changed[SensorSize] = true;
    m_sheet.GetWorldShape().SetSensorSize(widthEdit.GetValue(), heightEdit.GetValue());
    m_sheet.UpdateAxisSize();
}

bool PkvEInspectPixelSizePage::RefusesZero() const
{
    // The world divides by these.
    const bool zero = (m_changed[FieldOfView] && ValueOf(FieldWidth) == 0) ||
                      (m_changed[Resolution] && ValueOf(ResolutionX) == 0) ||
                      (m_changed[Ratio] && ValueOf(RatioValue) == 0);
    if (zero)
        ShowWarningMessage(&m_frame, EException(EError_Parameter1OutOfRange).What());
    return zero;
}

void PkvEInspectPixelSizePage::ApplyChanges(EWorld& target, int modes, const std::string& modesText, bool recording)
{
    const std::string& name = m_frame.VariableName();
    const auto record = [&](auto emit) {
        if (recording)
            emit();
    };
    if (m_changed[SensorSize])
    {
        const int width = IntegerOf(SensorWidth), height = IntegerOf(SensorHeight);
        target.SetSensorSize(width, height);
        record([&] { ScriptGenerator::EmitMethodCall(name, "SetSensorSize", {width, height}); });
    }
    if (m_changed[FieldOfView])
    {
        target.SetFieldSize(ValueOf(FieldWidth), ValueOf(FieldHeight));
        record([&] {
            ScriptGenerator::EmitMethodCall(name, "SetFieldSize", {ValueOf(FieldWidth), ValueOf(FieldHeight)});
        });
    }
    if (m_changed[Resolution])
    {
        target.SetResolution(ValueOf(ResolutionX), ValueOf(ResolutionY));
        record([&] {
            ScriptGenerator::EmitMethodCall(name, "SetResolution", {ValueOf(ResolutionX), ValueOf(ResolutionY)});
        });
    }
    if (m_changed[Center])
    {
        target.SetCenter(EPoint(ValueOf(CenterX), ValueOf(CenterY)));
        record([&] { ScriptGenerator::EmitMethodCall(name, "SetCenterXY", {ValueOf(CenterX), ValueOf(CenterY)}); });
    }
    if (m_changed[Skew])
    {
        target.SetAngle(ValueOf(SkewAngle));
        record([&] { ScriptGenerator::EmitSetProperty(name, "Angle", ValueOf(SkewAngle)); });
    }
    if (m_changed[Ratio])
    {
        target.SetRatio(ValueOf(RatioValue));
        record([&] { ScriptGenerator::EmitSetProperty(name, "Ratio", ValueOf(RatioValue)); });
    }
    if (m_changed[Perspective])
    {
        target.SetPerspective(ValueOf(TiltX), ValueOf(TiltY), ValueOf(PerspectiveStrength));
        record([&] {
            ScriptGenerator::EmitMethodCall(name, "SetPerspective",
                                            {ValueOf(TiltX), ValueOf(TiltY), ValueOf(PerspectiveStrength)});
        });
    }
    if (m_changed[Distortion])
    {
        target.SetDistortion(ValueOf(DistortionStrength), 0);
        record([&] { ScriptGenerator::EmitSetProperty(name, "Distortion", ValueOf(DistortionStrength)); });
    }
    if (modes != target.GetCalibrationModes())
    {
        target.SetCalibrationModes(modes);
        record(
            [&] { ScriptGenerator::EmitSetProperty(name, "CalibrationModes", AbxVeraZizovi::Arg::Enum(modesText)); });
    }
}

void PkvEInspectPixelSizePage::Apply()
{
    if (RefusesZero())
        return;
    PkvEInspectDlg& dialog = m_frame.GetDialog();
    std::string modesText;
    for (const ModeName& entry : kModeNames)
        if (dialog.IsChecked(entry.box))
            modesText += (modesText.empty() ? "" : " | ") + std::string(entry.enumerator);
    const int modes = dialog.CheckedModes();

    // The world refuses a number without a meaning before it changes: try them all on a copy, so that a refusal
    // leaves the world and the script as they were.
    EWorldShape& world = m_sheet.GetWorldShape();
    try
    {
        EWorld trial = world.GetWorld();
        ApplyChanges(trial, modes, modesText, false);
    }
    catch (const EException& exception)
    {
        ShowWarningMessage(&m_frame, exception.What());
        return;
    }
    ApplyChanges(world.GetWorld(), modes, modesText, true);

    if (EROIBW8* image = m_sheet.GetGrayImage())
    {
        try
        {
            world.Process(image, true);
        }
        catch (const EException& exception)
        {
            ShowWarningMessage(&m_frame, exception.What());
        }
    }
    m_sheet.RedrawImage();
}

void PkvEInspectPixelSizePage::OnSetActive()
{
    RefreshFromWorld(); // drops edits that were not applied
    m_sheet.EnterPage({.process = "Apply"});
}

} // namespace Veltrane::TalvekStudio

#include "shell/OptionsDialog.h"

#include "controls/Controls.h"
#include "controls/NumberField.h"
#include "core/Zarn.h"
#include "framework/ScriptGenerator.h"
#include "platform/StudioApp.h"
#include "settings/Settings.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

/// Both in the order of EAngleUnit.
constexpr const char* kAngleUnitNames[] = {"EAngleUnit_Revolutions", "EAngleUnit_Radians", "EAngleUnit_Degrees",
                                           "EAngleUnit_Grades"};
constexpr const char* kAngleUnitLabels[] = {"Revolutions (0 to 1 Rev)", "Radians (0 to 2 Pi Rad)",
                                            "Degrees (0 to 360 Deg)", "Grades (0 to 400 Grad)"};

void ChangeAngleUnit(EAngleUnit unit)
{
    Zarn::SetAngleUnit(unit);
    ScriptGenerator::EmitStaticSetProperty("Zarn", "AngleUnit", Arg::Enum(kAngleUnitNames[unit]));
    theApp().NotifyOptionsChanged();
    WriteOption(Option::kAngleUnit, kAngleUnitNames[unit]);
}

} // namespace

PkvOptionsDlg::PkvOptionsDlg()
    : ModalDialog("Options"),
      m_angleUnit(Ui::Choice(this, {std::begin(kAngleUnitLabels), std::end(kAngleUnitLabels)}, Zarn::GetAngleUnit()))
{
    using namespace Ui;
    SetContents(
        Group("General", {Table({{"Angles units", Grow(m_angleUnit)},
                                 {"JPEG Quality", CreateQualityField(Option::kJpegQuality, 0, 100)},
                                 {"JPEG 2000 Quality", CreateQualityField(Option::kJpeg2000Quality, 1, 512)}})}));
}

wxWindow* PkvOptionsDlg::CreateQualityField(const char* key, int minimum, int maximum)
{
    auto* field = new CNumberEdit(this, {.spin = true});
    field->SetRange(minimum, maximum);
    field->SetValue(ReadIntOption(key, 0));
    field->OnChange([this, key, field] { m_changedQualities[key] = field->GetValue(); });
    return field;
}

bool PkvOptionsDlg::OnOK()
{
    if (const auto unit = static_cast<EAngleUnit>(m_angleUnit->GetSelection()); unit != Zarn::GetAngleUnit())
        ChangeAngleUnit(unit);
    for (const auto& [key, quality] : m_changedQualities)
        WriteOption(key, std::to_string(quality));
    return true;
}

void ReadAngleUnit()
{
    std::string name = kAngleUnitNames[EAngleUnit_Degrees];
    ReadOption(Option::kAngleUnit, name);
    for (int unit = 0; unit < std::ssize(kAngleUnitNames); ++unit)
        if (name == kAngleUnitNames[unit])
            Zarn::SetAngleUnit(static_cast<EAngleUnit>(unit));
}

} // namespace Veltrane::TalvekStudio

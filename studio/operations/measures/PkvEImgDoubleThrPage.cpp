#include "operations/measures/PkvEImgDoubleThrPage.h"

#include "framework/ScriptGenerator.h"
#include "imaging/point/Thresholds.h"
#include "shell/kit/OperationSteps.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;

PkvEImgDoubleThrPage::PkvEImgDoubleThrPage(ToolFrame& frame, std::function<void()> leaving)
    : ToolPage(frame, "Double Threshold"), m_leaving(std::move(leaving)), m_slots(this),
      m_highValue(CreateEdit("Pixels High Value")), m_highLevel(CreateEdit("Threshold High Value")),
      m_betweenValue(CreateEdit("Pixels Between Value")), m_lowLevel(CreateEdit("Threshold Low Value")),
      m_lowValue(CreateEdit("Pixels Low Value"))
{
    const Item values = Table({{"Pixels high value", m_highValue},
                               {"Threshold high value", m_highLevel},
                               {"Pixels between value", m_betweenValue},
                               {"Threshold low value", m_lowLevel},
                               {"Pixels low value", m_lowValue}});
    wxButton* execute = Button(
        this, "Execute", [this] { Execute(); }, "Execute Operation");
    LayOut(this, Row({Grow(m_slots.Items()), Column({values, Stretch(), ButtonRow({execute})})}));
}

// Typed numbers above 255 become 255.
CNumberEdit* PkvEImgDoubleThrPage::CreateEdit(const wxString& name)
{
    auto* edit = new CNumberEdit(this, {.minimum = 0, .maximum = 255, .clamp = true, .spin = true, .columns = 4});
    edit->SetName(name);
    edit->SetToolTip(name);
    return edit;
}

void PkvEImgDoubleThrPage::OnImageListChanged()
{
    m_slots.source->OnImageListChanged();
    m_slots.destination->OnImageListChanged();
}

void PkvEImgDoubleThrPage::OnImageChanged()
{
    m_slots.source->OnImageChanged();
    m_slots.destination->OnImageChanged();
}

void PkvEImgDoubleThrPage::Execute()
{
    // An empty edit counts as 0.
    const auto read = [](CNumberEdit* edit) { return edit->Edit()->IsEmpty() ? 0 : edit->GetValue(); };
    const int lowLevel = read(m_lowLevel), highLevel = read(m_highLevel);
    const int lowValue = read(m_lowValue), betweenValue = read(m_betweenValue), highValue = read(m_highValue);
    m_slots.Run(
        "ZarnImage::DoubleThreshold",
        [&] {
            ZarnImage::DoubleThreshold(m_slots.Source(), m_slots.Destination(), lowLevel, highLevel,
                                       static_cast<uint8_t>(lowValue), static_cast<uint8_t>(betweenValue),
                                       static_cast<uint8_t>(highValue));
        },
        [&](AbxVeraZizovi::ScriptArguments arguments) {
            arguments.insert(arguments.end(), {lowLevel, highLevel, lowValue, betweenValue, highValue});
            AbxVeraZizovi::ScriptGenerator::EmitMethodCall({}, "ZarnImage::DoubleThreshold", arguments);
        });
}

} // namespace Veltrane::TalvekStudio

#include "Widgets/controls/TextAndButton.h"

#include "Widgets/controls/ResultControls.h"
#include "controls/Controls.h"
#include "platform/Text.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

using namespace TalvekStudio;

namespace
{

constexpr int kTextColumns = 15;

} // namespace

TextAndButton::TextAndButton(wxWindow* parent, std::string dialogName)
    : wxPanel(parent), m_text(CreateValueText(this, kTextColumns))
{
    wxButton* button = Ui::SmallButton(this, _("..."), [this, name = std::move(dialogName)] {
        TryOrWarn([&] { HandleRequest(RequestKind::ShowWindow, name, Key().GetFullName()); });
    });
    button->SetMinSize({button->GetMinSize().x, m_text->GetBestSize().y});
    Ui::LayOut(this, Ui::Row({Ui::Grow(m_text), button}), 0);
}

bool TextAndButton::UpdateFromHandler()
{
    const ValueKind kind = Variable().ValueType;
    const bool isColour = kind == ValueKind::SingleColourThreshold || kind == ValueKind::RangeColourThreshold;
    return TrySilently([&] { m_text->ChangeValue(ToWx(isColour ? ToString(Read().colour) : Read().text)); });
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

#include "Widgets/controls/objects/VectorControl.h"

#include "Widgets/controls/WindowHelpers.h"
#include "controls/Controls.h"
#include "documents/TypeCodes.h"
#include "documents/lists/VectorListManager.h"
#include "framework/FlagPelk.h"
#include "platform/StudioApp.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

using namespace TalvekStudio::Ui;

VectorControl::VectorControl(wxWindow* parent)
    : wxPanel(parent), m_vectors(Choice(this, {}, wxNOT_FOUND, [this] { ApplyToHandler(); }))
{
    VectorListManager::AddObserver(this);
}

VectorControl::~VectorControl()
{
    VectorListManager::RemoveObserver(this);
}

void VectorControl::ConnectEvents()
{
    wxWindow* create =
        IconCollection::CreateButton(this, IconCollection::kNewDocument, _("New vector"), [this] { NewVector(); });
    LayOut(this, Group(LabelText(), {Row({Grow(m_vectors), create})}), 0);
    EnableWithProperty(this);
}

bool VectorControl::RefreshState()
{
    const auto fill = [this] {
        FillNames(*m_vectors, VectorListManager::ListVectors(AcceptedTypes(*Variable().VectorRule)));
        FitToNames();
    };
    return TrySilently(fill) && UpdateFromHandler();
}

void VectorControl::FitToNames()
{
    const int width = m_vectors->GetSize().x;
    FitToItems(*m_vectors);
    if (m_vectors->GetBestSize().x <= width)
        return;
    GetSizer()->SetSizeHints(this); // the panel's own least size grows with the list
    HandleRequest(RequestKind::SizeChanged);
}

bool VectorControl::ApplyToHandler()
{
    return Write(GetChosenName(*m_vectors));
}

bool VectorControl::UpdateFromHandler()
{
    return TrySilently([this] {
        if (!ShowName(*m_vectors, Read().text))
            ApplyToHandler();
    });
}

void VectorControl::OnNotify(Broadcaster*, EventCode code, const std::string& text)
{
    if (code != EventCode::VectorListChanged || !IsBound())
        return;
    RefreshState();
    if (m_creating && SelectName(*m_vectors, text))
        ApplyToHandler();
}

void VectorControl::NewVector()
{
    using namespace TalvekStudio;
    const FlagPelk creating(m_creating);
    TrySilently(
        [this] { theApp().NewVectorOfType(VectorTypeMaskFromIndexMask(AcceptedTypes(*Variable().VectorRule))); });
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

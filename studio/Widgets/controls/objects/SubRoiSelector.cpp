#include "Widgets/controls/objects/SubRoiSelector.h"

#include "Widgets/controls/WindowHelpers.h"
#include "controls/Controls.h"
#include "documents/lists/ImageListManager.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

using namespace TalvekStudio::Ui;

SubRoiSelector::SubRoiSelector(wxWindow* parent)
    : wxPanel(parent), m_thumbnail(new ImageThumbnail(this, {100, 100})),
      m_rois(Choice(this, {}, wxNOT_FOUND, [this] { ApplyToHandler(); }))
{
    ImageListManager::AddObserver(this);
}

SubRoiSelector::~SubRoiSelector()
{
    ImageListManager::RemoveObserver(this);
}

void SubRoiSelector::ConnectEvents()
{
    if (!Variable().Description.empty())
        m_rois->SetToolTip(Translate(Variable().Description));
    LayOut(this, Group(LabelText(), {Grow(m_thumbnail), m_rois}), 0);
    EnableWithProperty(this);
}

bool SubRoiSelector::RefreshState()
{
    StringList entries;
    const bool listed = TrySilently([&] {
        const std::string source = GetSourceImageName();
        if (const ImageGroup* group = ImageListManager::FindGroup(source))
            entries = group->ListROINames(source);
    });
    if (!listed)
        return false;
    for (std::string& entry : entries)
        entry.insert(0, " "); // which marks it as an ROI's
    FillNames(*m_rois, entries);
    return UpdateFromHandler();
}

bool SubRoiSelector::ApplyToHandler()
{
    const std::string name = GetChosenName(*m_rois);
    m_thumbnail->SetImage(name);
    // An empty list, as after the source has gone, is no choice of the user's: a refusal of it is not worth a warning.
    return name.empty() ? WriteQuietly(name) : Write(name);
}

bool SubRoiSelector::UpdateFromHandler()
{
    return TrySilently([this] {
        if (!ShowName(*m_rois, Read().text))
            ApplyToHandler();
        m_thumbnail->SetImage(GetChosenName(*m_rois));
    });
}

void SubRoiSelector::OnNotify(Broadcaster*, EventCode code, const std::string&)
{
    if (code == EventCode::ImageListChanged && IsBound())
        RefreshState();
    else if (code == EventCode::RoiChanged)
        m_thumbnail->Refresh();
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

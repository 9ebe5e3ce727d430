#pragma once

#include "Widgets/controls/ControlBase.h"
#include "Widgets/controls/objects/ImageThumbnail.h"

#include <wx/choice.h>
#include <wx/panel.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Chooses one of the ROIs of the tool's source image.
class SubRoiSelector : public wxPanel, public ControlBase, public IObserver
{
public:
    explicit SubRoiSelector(wxWindow* parent);
    ~SubRoiSelector() override;

    bool ApplyToHandler() override;
    bool UpdateFromHandler() override;
    bool RefreshState() override;

    void OnNotify(Broadcaster* source, EventCode code, const std::string& text) override;

private:
    void ConnectEvents() override;

    ImageThumbnail* m_thumbnail;
    wxChoice* m_rois;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets

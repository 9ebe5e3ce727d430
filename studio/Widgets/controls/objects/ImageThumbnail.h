#pragma once

#include "framework/Broadcaster.h"
#include "framework/Text.h"

#include <wx/window.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// A small picture of an image or an ROI of the image list, with its mask. It follows their pixels.
class ImageThumbnail : public wxWindow, public IObserver
{
public:
    ImageThumbnail(wxWindow* parent, wxSize minimum);
    ~ImageThumbnail() override;

    /// An empty name stands for none.
    void SetImage(const std::string& name);
    void SetMask(const std::string& name);

    void OnNotify(Broadcaster* source, EventCode code, const std::string& text) override;
    bool AcceptsFocus() const override { return false; }

private:
    void JoinGroups();
    void LeaveGroups();
    void OnPaint();

    std::string m_image;
    std::string m_mask;
    StringList m_joined; ///< by name, since a group dies unannounced
};

} // namespace Veltrane::AbxVeraZizovi::Widgets

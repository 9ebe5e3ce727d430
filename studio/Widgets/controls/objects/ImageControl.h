#pragma once

#include "Widgets/controls/ControlBase.h"
#include "Widgets/controls/objects/ImageThumbnail.h"
#include "controls/Layout.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Chooses the image of a property, and its mask if it takes one, among the open images and their ROIs. It also
/// creates and opens images, and steps through their files.
class ImageControl : public wxPanel, public ControlBase, public IObserver
{
public:
    explicit ImageControl(wxWindow* parent);
    ~ImageControl() override;

    bool ApplyToHandler() override { return ApplyImage() && ApplyMask(); }
    bool UpdateFromHandler() override;
    bool RefreshState() override;

    void OnNotify(Broadcaster* source, EventCode code, const std::string& text) override;

private:
    void ConnectEvents() override;
    wxWindow* CreateImageButton(const char* icon, const wxString& tip, std::function<void()> create);
    TalvekStudio::Ui::Item CreateFileRow(wxChoice* list, std::function<bool()> isEnabled);

    bool IsSameAsSource() const { return m_sameAsSource && m_sameAsSource->IsChecked(); }
    void OnSameAsSource();
    bool ApplyImage();
    bool ApplyMask();
    bool Store(const PropertyKey& key, const std::string& name);
    void RefreshMask();
    void UpdateMask();
    void AdoptNewImage(const std::string& name);

    ImageThumbnail* m_thumbnail = nullptr;
    wxChoice* m_images = nullptr;
    wxChoice* m_masks = nullptr;          ///< null unless the variable takes a mask
    wxCheckBox* m_sameAsSource = nullptr; ///< null unless the tool can work in place
    bool m_creating = false;              ///< the user is creating or opening an image from here
    bool m_applying = false;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets

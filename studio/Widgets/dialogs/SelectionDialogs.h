#pragma once

#include "Widgets/controls/ControlBase.h"
#include "Widgets/controls/thresholds/IThresholdControl.h"
#include "Widgets/handlers/bases/ToolHandlerBase.h"
#include "framework/RequestHandler.h"

#include <wx/dialog.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// A modeless dialog with OK and Cancel, in which the user changes one property of a tool. It tells its delegate when
/// the user closes it. After `Destroy` it no longer touches the property's handler.
class SelectionDialog : public wxDialog, public RequestHandler
{
protected:
    /// `requestName` is the name under which it was asked for.
    SelectionDialog(wxWindow* parent, const wxString& title, const char* requestName);

    void SetContents(wxWindow* control);

    /// Returning false keeps the dialog open.
    virtual bool OnOK() { return true; }
    virtual void OnCancel() {}
    /// Asked for Cancel and for the close box.
    virtual bool MayClose() { return true; }

private:
    void Dismiss();

    const char* m_requestName;
};

/// Chooses an image. Each choice is written at once, and Cancel brings the first value back.
class ImageDialog : public SelectionDialog
{
public:
    ImageDialog(wxWindow* parent, const wxString& title, IGenericHandler& owner, const PropertyKey& key);

    bool Destroy() override;

private:
    void OnCancel() override;

    IGenericHandler& m_owner;
    PropertyKey m_key;
    PropertyValue m_savedValue;
    ControlBase* m_control;
};

/// Tries thresholds on a temporary tool, which previews them on the image. The owner changes only with OK.
class PreviewDialog : public SelectionDialog, public IObserver
{
public:
    ~PreviewDialog() override;

    void OnNotify(Broadcaster* source, EventCode code, const std::string& text) override;

protected:
    PreviewDialog(wxWindow* parent, const wxString& title, const char* requestName, IGenericHandler& owner,
                  std::unique_ptr<IToolHandler> preview);

    /// Gives the temporary tool the owner's image, mask and these settings, and runs it. A failure ends that silently.
    void StartPreview(const std::vector<PropertyKey>& settings, const std::string& previewQualifier);

    template <class Control, class... Arguments>
    void CreateControl(Arguments... arguments)
    {
        auto* control = new Control(this, *m_preview, arguments...);
        m_control = control;
        SetContents(control);
        m_preview->AddObserver(this);
    }

private:
    bool OnOK() override;
    bool MayClose() override { return !m_control->RevertFocusedSpin(); }

    IGenericHandler& m_owner;
    std::unique_ptr<IToolHandler> m_preview;
    IThresholdControl* m_control = nullptr;
};

class ThresholdDialog : public PreviewDialog
{
public:
    ThresholdDialog(wxWindow* parent, const wxString& title, IGenericHandler& owner,
                    std::unique_ptr<IToolHandler> preview);
};

class ColorThresholdDialog : public PreviewDialog
{
public:
    ColorThresholdDialog(wxWindow* parent, const wxString& title, IGenericHandler& owner,
                         std::unique_ptr<IToolHandler> preview, bool isRange);
};

} // namespace Veltrane::AbxVeraZizovi::Widgets

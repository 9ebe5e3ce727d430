#include "Widgets/dialogs/SelectionDialogs.h"

#include "Widgets/controls/TextAndButton.h"
#include "Widgets/controls/objects/ImageControl.h"
#include "Widgets/controls/thresholds/ColorThresholdControl.h"
#include "Widgets/controls/thresholds/ThresholdControl.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

namespace
{

/// The page of the blob tool that holds the source, and whose segmenters have the thresholds.
constexpr char kEncoder[] = "Encoder";

} // namespace

SelectionDialog::SelectionDialog(wxWindow* parent, const wxString& title, const char* requestName)
    : wxDialog(parent, wxID_ANY, title), m_requestName(requestName)
{
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (MayClose() || !event.CanVeto())
            Dismiss();
        else
            event.Veto();
    });
}

void SelectionDialog::SetContents(wxWindow* control)
{
    using namespace TalvekStudio::Ui;
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (OnOK())
            Dismiss();
    });
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        OnCancel();
        Close();
    });
    LayOut(this, Column({control, ButtonRow({ok, cancel})}));
    ok->SetFocus(); // Enter answers the dialog at once
    CentreOnParent();
}

void SelectionDialog::Dismiss()
{
    HandleRequest(RequestKind::CloseWindow, m_requestName);
    Destroy();
}

ImageDialog::ImageDialog(wxWindow* parent, const wxString& title, IGenericHandler& owner, const PropertyKey& key)
    : SelectionDialog(parent, title, kImageDialog), m_owner(owner), m_key(key), m_savedValue(owner.GetProperty(key))
{
    auto* control = new ImageControl(this);
    m_control = control;
    m_control->Bind(owner, key);
    SetContents(control);
}

bool ImageDialog::Destroy()
{
    m_control->Unbind();
    return SelectionDialog::Destroy();
}

void ImageDialog::OnCancel()
{
    TryOrWarn([this] {
        if (m_owner.GetProperty(m_key) != m_savedValue)
            m_owner.SetProperty(m_key, m_savedValue);
    });
}

PreviewDialog::PreviewDialog(wxWindow* parent, const wxString& title, const char* requestName, IGenericHandler& owner,
                             std::unique_ptr<IToolHandler> preview)
    : SelectionDialog(parent, title, requestName), m_owner(owner), m_preview(std::move(preview))
{
}

PreviewDialog::~PreviewDialog()
{
    m_preview->RemoveObserver(this);
    SendDestroyEvent();
    DestroyChildren(); // before the tool that they are bound to
}

void PreviewDialog::StartPreview(const std::vector<PropertyKey>& settings, const std::string& previewQualifier)
{
    const PropertyKey source("SourceImage", kEncoder);
    std::vector<PropertyKey> keys = {source, source.MaskKey()};
    keys.insert(keys.end(), settings.begin(), settings.end());
    TrySilently([&] {
        for (const PropertyKey& key : keys)
            m_preview->SetProperty({key.Name, previewQualifier}, m_owner.GetProperty(key));
        m_preview->ExecuteOperation({"Execute", previewQualifier});
    });
}

void PreviewDialog::OnNotify(Broadcaster*, EventCode, const std::string&)
{
    m_control->RefreshState();
}

bool PreviewDialog::OnOK()
{
    return TryOrWarn([this] { m_control->WriteToOwner(m_owner); });
}

ThresholdDialog::ThresholdDialog(wxWindow* parent, const wxString& title, IGenericHandler& owner,
                                 std::unique_ptr<IToolHandler> preview)
    : PreviewDialog(parent, title, kThresholdDialog, owner, std::move(preview))
{
    StartPreview({{"Mode", kEncoder}, "AbsoluteThreshold", "RelativeThreshold"}, kSimpleThreshold);
    CreateControl<ThresholdControl>();
}

ColorThresholdDialog::ColorThresholdDialog(wxWindow* parent, const wxString& title, IGenericHandler& owner,
                                           std::unique_ptr<IToolHandler> preview, bool isRange)
    : PreviewDialog(parent, title, kColorThresholdDialog, owner, std::move(preview))
{
    std::vector<PropertyKey> settings = {"Threshold"};
    if (isRange)
        settings.emplace_back("Tolerance");
    StartPreview(settings, {});
    CreateControl<ColorThresholdControl>(isRange);
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

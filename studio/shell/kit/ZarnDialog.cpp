#include "shell/kit/ZarnDialog.h"

#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

using namespace AbxVeraZizovi;

ZarnDialog::ZarnDialog(const WindowSite& site, std::string failureCaption)
    : wxDialog(site.parent, wxID_ANY, site.Title()), StudioWindow(this, site),
      m_failureCaption(std::move(failureCaption))
{
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive() && IsShown() && !IsIconized())
            OnActivated();
    });
}

ImagePicker* ZarnDialog::AddSource(const PickerOptions& options, const wxString& title)
{
    return m_source = AddOperand(title, options);
}

ImagePicker* ZarnDialog::AddDestination(const PickerOptions& options, const wxString& title)
{
    return m_destination = new ImagePicker(this, title, options);
}

ImagePicker* ZarnDialog::AddOperand(const wxString& title, const PickerOptions& options)
{
    return m_operands.emplace_back(new ImagePicker(this, title, options));
}

void ZarnDialog::SetContents(const Ui::Item& contents)
{
    using namespace Ui;
    m_execute = Button(
        this, "Execute", [this] { OnExecute(); }, "Execute Operation");
    wxButton* close = Button(
        this, "Close", [this] { OnCloseRequest(); }, "Close Window");
    LayOut(this, Column({Grow(contents), ButtonRow({m_execute, close})}));
    m_execute->SetDefault();
}

bool ZarnDialog::Show(bool show)
{
    const bool changed = wxDialog::Show(show);
    if (changed && show)
        OnActivated();
    return changed;
}

void ZarnDialog::OnImageListChanged()
{
    for (ImagePicker* picker : m_operands)
        picker->OnImageListChanged();
    if (m_destination)
        m_destination->OnImageListChanged();
}

void ZarnDialog::OnImageChanged()
{
    for (ImagePicker* picker : m_operands)
        picker->OnImageChanged();
    if (m_destination)
        m_destination->OnImageChanged();
}

void ZarnDialog::OnCloseRequest()
{
    CommitNumberFields(*this); // or the loss of the focus would do it once the dialog is hidden
    OnClosing();
    Dismiss();
}

void ZarnDialog::OnExecute()
{
    CommitNumberFields(*this);
    if (CheckImages())
        Execute();
}

bool ZarnDialog::CheckImages()
{
    if (!CheckSourceImage0(m_source->Document()))
        return false;
    if (!m_destination)
        return true;
    if (!CheckDestinationImage(m_destination->Document()))
        return false;
    const bool typesAreFree =
        m_source->Options().type == ImageType::Any && m_destination->Options().type == ImageType::Any;
    return !typesAreFree || m_source->Type() == m_destination->Type() ||
           RefuseOperation("Source and destination image must be of same type !");
}

bool ZarnDialog::SizeDestinationLike(const Ambrix::EBaseROI* model)
{
    std::vector<const Ambrix::EBaseROI*> operands;
    for (const ImagePicker* picker : m_operands)
        if (picker->IsEnabled())
            operands.push_back(picker->Image());
    return TalvekStudio::SizeDestinationLike(Destination(), model, operands, m_failureCaption);
}

bool ZarnDialog::Run(const std::string& name, const std::function<void()>& call, const ScriptArguments& arguments,
                     const std::string& basicName)
{
    return RunAndRecord(name, call, [&] {
        ScriptGenerator::EmitMethodCallPerLanguage({}, WithBasicName(name, basicName.empty() ? name : basicName),
                                                   arguments);
    });
}

bool ZarnDialog::RunAndRecord(const std::string& name, const std::function<void()>& call,
                              const std::function<void()>& record)
{
    if ((m_destination && !SizeDestination()) || !RunTimed(name, m_failureCaption, call))
        return false;

    // Before the broadcast, on which other windows may record steps that read the result.
    record();
    if (PkvImgDoc* document = m_destination ? m_destination->Document() : nullptr)
        PublishResult(*document);
    return true;
}

} // namespace Veltrane::TalvekStudio

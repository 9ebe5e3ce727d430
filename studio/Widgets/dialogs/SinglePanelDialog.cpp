#include "Widgets/dialogs/SinglePanelDialog.h"

#include "Widgets/controls/ControlPanel.h"
#include "Widgets/controls/OperationButtons.h"
#include "Widgets/controls/TextAndButton.h"
#include "Widgets/controls/WindowHelpers.h"
#include "Widgets/dialogs/SelectionDialogs.h"
#include "Widgets/results/ResultsView.h"
#include "controls/Layout.h"
#include "platform/StudioApp.h"

#include <wx/frame.h>
#include <wx/notebook.h>

#include <algorithm>

namespace Veltrane::AbxVeraZizovi::Widgets
{

using namespace TalvekStudio;

namespace
{

constexpr char kPreviewName[] = "TempThresholdTool";

template <class Window>
wxDialog* ReportingTo(RequestHandler* delegate, Window* window)
{
    window->SetDelegate(delegate);
    return window;
}

} // namespace

// Without a parent, the dialog would go behind the main frame at each click on an image.
SinglePanelDialog::SinglePanelDialog(const std::string& title, PreviewFactory createPreview)
    : wxDialog(&theApp().MainFrame().Window(), wxID_ANY, ToWx(title)), m_createPreview(std::move(createPreview))
{
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
}

SinglePanelDialog::~SinglePanelDialog()
{
    if (m_handler)
        m_handler->RemoveObserver(this);
    SendDestroyEvent();
    DestroyChildren(); // before the handler that they are bound to
}

bool SinglePanelDialog::Destroy()
{
    if (m_handler)
        m_handler->RemoveObserver(this);
    for (const auto& [name, window] : std::exchange(m_subWindows, {}))
        window->Destroy();
    return wxDialog::Destroy();
}

bool SinglePanelDialog::SetHandler(std::unique_ptr<IToolHandler> handler)
{
    if (!handler)
        return false;
    m_handler = std::move(handler);
    const ToolDesc& tool = DescribeTool(*m_handler);

    auto* contents = new wxBoxSizer(wxVERTICAL);
    SetSizer(Ui::OuterSizer());
    GetSizer()->Add(contents, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(Ui::kMargin - kControlBorder)));
    if (tool.HasSeveralCategories())
        contents->Add(CreateNotebook(tool), wxSizerFlags(1).Expand().Border(wxALL, FromDIP(kControlBorder)));
    else
        contents->Add(CreatePanel(this, tool.GetCategories().at(0)), wxSizerFlags(1).Expand());
    if (!tool.GetOperations().empty())
        contents->Add(CreateOperationButtons(this, *m_handler, *this, tool.GetOperations(), {}),
                      wxSizerFlags().Expand());

    m_handler->AddObserver(this);
    FitToContents();
    CentreOnScreen();
    return true;
}

ControlPanel* SinglePanelDialog::CreatePanel(wxWindow* parent, const CategoryDesc& category)
{
    auto* panel = new ControlPanel(parent, true, category.IsVertical());
    panel->BuildFromCategory(*m_handler, category);
    panel->Fit(); // a notebook sizes its pages only once it shows
    panel->SetDelegate(this);
    return m_panels.emplace_back(panel);
}

wxWindow* SinglePanelDialog::CreateNotebook(const ToolDesc& tool)
{
    auto* notebook = new wxNotebook(this, wxID_ANY);
    for (const CategoryDesc& category : tool.GetCategories())
        notebook->AddPage(CreatePanel(notebook, category), Translate(category.GetName()));
    return notebook;
}

void SinglePanelDialog::FitToContents()
{
    const wxSize before = GetSize();
    GetSizer()->SetSizeHints(this);
    if (GetSize() == before) // no size event will come
        for (ControlPanel* panel : m_panels)
            panel->Layout();
}

void SinglePanelDialog::RefreshStates()
{
    for (ControlPanel* panel : m_panels)
        panel->RefreshStates();
}

void SinglePanelDialog::OnNotify(Broadcaster*, EventCode code, const std::string&)
{
    using enum EventCode;
    if (code == StateChanged || code == StateUpdated || code == ImageReplaced || code == SelectionChanged)
        RefreshStates();
}

int SinglePanelDialog::HandleRequest(RequestKind kind, const std::string& name, const std::string& key)
{
    switch (kind)
    {
    case RequestKind::SizeChanged: FitToContents(); return 0;
    case RequestKind::ShowWindow: ShowSubWindow(name, PropertyKey::Parse(key)); return 0;
    case RequestKind::CloseWindow: CloseSubWindow(name); return 0;
    default: return RequestHandler::HandleRequest(kind, name, key);
    }
}

void SinglePanelDialog::ShowSubWindow(const std::string& name, const PropertyKey& key)
{
    if (!m_subWindows.contains(name))
    {
        wxDialog* window = CreateSubWindow(name, key);
        if (!window)
            return;
        m_subWindows[name] = window;
        UpdateSelectionDialogDisplayed();
    }
    m_subWindows[name]->Show();
    m_subWindows[name]->Raise();
}

wxDialog* SinglePanelDialog::CreateSubWindow(const std::string& name, const PropertyKey& key)
{
    if (name == kResultsWindow)
    {
        auto* results = new ResultsView(this);
        results->Bind(*m_handler, *m_handler);
        return ReportingTo(this, results);
    }

    IGenericHandler* owner = m_handler->GetOwner(key);
    if (!owner)
        return nullptr;
    if (name == kImageDialog)
        return ReportingTo(this, new ImageDialog(this, ToWx(m_handler->GetName()), *owner, key));

    const wxString title = "Threshold - " + GetTitle();
    if (name == kThresholdDialog)
        return ReportingTo(
            this, new ThresholdDialog(this, title, *owner, m_createPreview(kPreviewName, ValueKind::Threshold)));
    if (name != kColorThresholdDialog)
        return nullptr;
    const ValueKind kind = DescribeVariable(*owner, key).ValueType;
    return ReportingTo(this, new ColorThresholdDialog(this, title, *owner, m_createPreview(kPreviewName, kind),
                                                      kind == ValueKind::RangeColourThreshold));
}

void SinglePanelDialog::CloseSubWindow(const std::string& name)
{
    const auto entry = m_subWindows.extract(name);
    if (entry.empty())
        return;
    entry.mapped()->Destroy();
    UpdateSelectionDialogDisplayed();
    CallAfter(&SinglePanelDialog::RefreshStates); // not every property that a dialog writes is announced
}

void SinglePanelDialog::UpdateSelectionDialogDisplayed()
{
    const bool displayed =
        std::ranges::any_of(kSelectionDialogs, [this](const char* name) { return m_subWindows.contains(name); });
    m_handler->SetProperty(kSelectionDialogDisplayed, displayed);
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

#include "tools/matching/SearchToolFrame.h"

#include "Widgets/results/ResultsView.h"
#include "controls/Controls.h"
#include "controls/ZarnFileDialog.h"
#include "core/EException.h"
#include "framework/FlagPelk.h"
#include "platform/StudioApp.h"
#include "shell/kit/OperationSteps.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>

#include <algorithm>
#include <cstring>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

/// In the order of TrackerMode.
const std::vector<wxString> kDontCareModes = {
    "None",           "Rectangle",       "Square",         "Ellipse",  "Circle",           "Outside Rectangle",
    "Outside Square", "Outside Ellipse", "Outside Circle", "Freehand", "Outside Freehand", "Polygon",
    "Outside Polygon"};

constexpr char kLoadFailure[] = "Error while performing Load !";

} // namespace

/// A page that tells its frame when it comes to the front and when it leaves.
class SearchToolPage : public ToolPage
{
public:
    SearchToolPage(ToolFrame& frame, const wxString& title, std::function<void(SearchToolPage&, bool)> onActive)
        : ToolPage(frame, title), m_onActive(std::move(onActive))
    {
    }

    void OnSetActive() override { m_onActive(*this, true); }
    void OnKillActive() override { m_onActive(*this, false); }

private:
    std::function<void(SearchToolPage&, bool)> m_onActive;
};

SearchToolFrame::SearchToolFrame(const WindowSite& site, std::unique_ptr<SearchHandler> handler,
                                 const SearchToolDescription& description)
    : ToolFrame(site), m_handler(std::move(handler)), m_description(description),
      m_learnPage(
          new SearchToolPage(*this, "Learn", [this](SearchToolPage& page, bool on) { OnPageActive(page, on); })),
      m_searchPage(
          new SearchToolPage(*this, "Search", [this](SearchToolPage& page, bool on) { OnPageActive(page, on); })),
      m_pattern(new ImagePicker(m_learnPage, "Pattern Image", {.type = description.imageType})),
      m_searched(new ImagePicker(m_searchPage, "Searched Image", {.type = description.imageType})),
      m_dontCareChoice(Ui::Choice(m_learnPage, kDontCareModes, 0,
                                  [this] { SetDontCareMode(TrackerMode(m_dontCareChoice->GetSelection())); })),
      m_clearAreas(Ui::Button(m_learnPage, "Clear Areas", [this] { ClearDontCareAreas(); })),
      m_learn(Ui::Button(m_learnPage, "Learn", [this] { Learn(); })),
      m_load(Ui::Button(m_learnPage, "Load...", [this] { Load(); })),
      m_save(description.savesModels ? Ui::Button(m_learnPage, "Save...", [this] { Save(); }) : nullptr),
      m_execute(Ui::Button(m_searchPage, "Execute", [this] { Execute(); }))
{
    m_dontCareChoice->SetToolTip("Don't Care Area");
    m_pattern->OnChange([this](PkvImgDoc* previous) { OnPatternChanged(previous); });
    m_searched->OnChange([this](PkvImgDoc* previous) { OnSearchedChanged(previous); });
    m_handler->AddObserver(this);
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive())
            BecomeActive();
    });
}

SearchToolFrame::~SearchToolFrame()
{
    DropResultsView();
    m_handler->RemoveObserver(this);
}

wxWindow* SearchToolFrame::LearnPage() const
{
    return m_learnPage;
}

wxWindow* SearchToolFrame::SearchPage() const
{
    return m_searchPage;
}

void SearchToolFrame::Build(std::vector<SettingRow> learnSettings, std::vector<SettingRow> searchSettings,
                            std::vector<Ui::Item> learnItems, std::vector<Ui::Item> searchItems)
{
    using namespace Ui;
    m_learnSettings = std::make_unique<SettingsForm>(m_learnPage, *m_handler, std::move(learnSettings));
    m_searchSettings = std::make_unique<SettingsForm>(m_searchPage, *m_handler, std::move(searchSettings));
    for (SettingsForm* form : {m_learnSettings.get(), m_searchSettings.get()})
    {
        AddForm(form);
        form->OnApplied([this](const std::string&) { OnSettingApplied(); });
        form->SetEnabledTest([this](const std::string& name) { return IsSettingEnabled(name); });
    }

    std::vector<Item> learnButtons = {m_learn, m_load};
    if (m_save)
        learnButtons.emplace_back(m_save);
    LayOut(m_learnPage,
           Column({m_pattern->InGroup(), Group("Learning", {m_learnSettings->Layout(), Column(std::move(learnItems))}),
                   Group("Don't Care Areas", {Row({"Draw", Grow(m_dontCareChoice), m_clearAreas})}),
                   ButtonRow(std::move(learnButtons))}));
    LayOut(m_searchPage,
           Column({m_searched->InGroup(), Group("Search", {m_searchSettings->Layout(), Column(std::move(searchItems))}),
                   ButtonRow({m_execute})}));
    SetContents();

    m_learnSettings->InitializeForm();
    m_searchSettings->InitializeForm();
    UpdateStates();
}

bool SearchToolFrame::IsLearnPageActive() const
{
    return ActivePage() == m_learnPage && IsShown();
}

bool SearchToolFrame::IsSearchPageActive() const
{
    return ActivePage() == m_searchPage && IsShown();
}

bool SearchToolFrame::Show(bool show)
{
    const bool changed = ToolFrame::Show(show);
    if (show)
        BecomeActive();
    UpdateOverlays();
    return changed;
}

void SearchToolFrame::BecomeActive()
{
    WindowRegistry& windows = theApp().Windows();
    auto* previous = dynamic_cast<SearchToolFrame*>(windows.GetActiveToolFrame());
    if (previous == this)
        return;
    windows.SetActiveToolFrame(this);
    // The views show the don't-care areas of the active window only.
    if (previous)
        previous->RefreshDocuments();
    RefreshDocuments();
}

void SearchToolFrame::UpdateStates()
{
    RefreshForms();
    m_execute->Enable(m_handler->IsLearnt());
    if (m_save)
        m_save->Enable(m_handler->IsLearnt());
    m_clearAreas->Enable(!m_dontCare.empty());
    UpdateOwnControls();
}

void SearchToolFrame::RefreshDocuments() const
{
    for (PkvImgDoc* document : {PatternDocument(), SearchDocument()})
        if (document)
            document->RefreshView();
}

void SearchToolFrame::UpdateOverlays()
{
    if (PkvImgDoc* pattern = PatternDocument())
        ShowLearnOverlay(*pattern, IsLearnPageActive());
    if (PkvImgDoc* searched = SearchDocument())
        ShowSearchOverlay(*searched, IsSearchPageActive());
}

void SearchToolFrame::OnPageActive(SearchToolPage& page, bool active)
{
    PkvImgDoc* document = &page == m_learnPage ? PatternDocument() : SearchDocument();
    if (!document)
        return;
    if (&page == m_learnPage)
        ShowLearnOverlay(*document, active);
    else
        ShowSearchOverlay(*document, active);
}

void SearchToolFrame::OnPatternChanged(PkvImgDoc* previous)
{
    if (previous && previous != PatternDocument())
    {
        ShowLearnOverlay(*previous, false);
        // The areas were drawn on that image.
        m_dontCare.clear();
        previous->RefreshView();
    }
    UpdateOverlays();
    UpdateStates();
}

void SearchToolFrame::OnSearchedChanged(PkvImgDoc* previous)
{
    if (previous && previous != SearchDocument())
    {
        ShowSearchOverlay(*previous, false);
        previous->RefreshView();
    }
    m_hasResults = false; // they belong to the image that was searched
    DropResultsView();    // and so does the window that lists them
    UpdateOverlays();
    if (SearchDocument())
        SearchDocument()->RefreshView();
}

void SearchToolFrame::SetDontCareMode(TrackerMode mode)
{
    m_dontCareMode = mode;
    m_dontCareChoice->SetSelection(static_cast<int>(mode));
}

void SearchToolFrame::AddDontCareArea(const PictrelRectTracker& area)
{
    m_dontCare.push_back(area);
    m_clearAreas->Enable();
    if (PatternDocument())
        PatternDocument()->RefreshView();
}

void SearchToolFrame::ClearDontCareAreas()
{
    m_dontCare.clear();
    m_clearAreas->Disable();
    if (PatternDocument())
        PatternDocument()->RefreshView();
}

std::optional<EImageBW8> SearchToolFrame::RenderDontCareMask()
{
    PkvImgDoc* document = PatternDocument();
    if (m_dontCare.empty() || !document)
        return {};
    const EBaseROI& image = *document->GetImage();
    EImageBW8 mask(image.GetWidth(), image.GetHeight());
    for (int y = 0; y < mask.GetHeight(); ++y)
        std::memset(mask.PixelAt(0, y), 255, static_cast<size_t>(mask.GetWidth()));
    // The view draws the areas of the active matching or finding window.
    WindowRegistry& windows = theApp().Windows();
    StudioWindow* active = windows.GetActiveToolFrame();
    windows.SetActiveToolFrame(this);
    document->RenderDontCareMask(&mask);
    windows.SetActiveToolFrame(active);
    return mask;
}

void SearchToolFrame::Learn()
{
    PkvImgDoc* document = PatternDocument();
    if (!CheckSourceImage(document))
        return;
    const std::optional<EImageBW8> mask = RenderDontCareMask();
    RunTimed(m_description.learnOperation, m_description.className,
             [&] { m_handler->Learn(*m_pattern->Image(), m_pattern->Argument(), mask ? &*mask : nullptr); });
    m_hasResults = false;
    UpdateStates();
    RefreshDocuments();
}

void SearchToolFrame::Execute()
{
    PkvImgDoc* document = SearchDocument();
    if (!m_handler->IsLearnt() || !CheckSourceImage(document))
        return;
    {
        const FlagPelk busy(m_busy);
        m_hasResults = RunTimed(m_description.searchOperation, m_description.className,
                                [&] { m_handler->Search(*m_searched->Image(), m_searched->Argument()); });
    }
    if (m_hasResults)
    {
        ShowResults();
        if (const std::string report = m_handler->SearchReport(); !report.empty())
            theApp().MainFrame().SetStatusMessage(report);
    }
    UpdateOverlays();
    document->RefreshView();
}

void SearchToolFrame::Load()
{
    ZarnFileDialog dialog(ZarnFileDialog::Mode::Open, m_description.fileExtension, {}, m_description.fileFilter, this);
    if (!dialog.DoModal())
        return;
    try
    {
        m_handler->Load(dialog.GetPathName());
        m_hasResults = false;
    }
    catch (const EException&)
    {
        ShowMessage({kLoadFailure, m_description.className, MessageIcon::Error, MessageButtons::Ok, this});
    }
    UpdateStates();
    RefreshDocuments();
}

void SearchToolFrame::Save()
{
    ZarnFileDialog dialog(ZarnFileDialog::Mode::Save, m_description.fileExtension, {}, m_description.fileFilter, this);
    if (dialog.DoModal())
        RunReported(m_description.className, [&] { m_handler->Save(dialog.GetPathName()); });
}

void SearchToolFrame::OnSettingApplied()
{
    // Some settings drop the results or what was learnt.
    m_handler->Notify(EventCode::StateChanged);
    UpdateStates();
    RefreshDocuments();
}

void SearchToolFrame::ShowResults()
{
    if (!m_resultsView)
    {
        m_resultsView = new Widgets::ResultsView();
        m_resultsView->Bind(*m_handler, *m_handler);
        m_resultsView->SetDelegate(this);
        PlaceBeside(*m_resultsView);
    }
    m_resultsView->Show();
}

// Beside the window, where the display has room, so that neither hides the other.
void SearchToolFrame::PlaceBeside(wxWindow& view) const
{
    const wxRect display = wxDisplay(wxDisplay::GetFromWindow(this)).GetClientArea();
    const wxRect frame = GetScreenRect();
    const wxSize size = view.GetSize();
    const int gap = FromDIP(Ui::kGap);
    int x = frame.GetRight() + gap;
    if (x + size.x > display.GetRight())
        x = std::max(frame.GetLeft() - gap - size.x, display.GetLeft());
    view.Move(x,
              std::clamp(frame.GetTop(), display.GetTop(), std::max(display.GetBottom() - size.y, display.GetTop())));
}

void SearchToolFrame::DropResultsView()
{
    if (m_resultsView)
        std::exchange(m_resultsView, nullptr)->Destroy();
}

int SearchToolFrame::HandleRequest(RequestKind kind, const std::string& name, const std::string& key)
{
    if (kind == RequestKind::CloseWindow && name == kResultsWindow)
    {
        m_resultsView = nullptr; // it destroys itself
        return 1;
    }
    return RequestHandler::HandleRequest(kind, name, key);
}

void SearchToolFrame::OnNotify(Broadcaster*, EventCode code, const std::string&)
{
    if (code == EventCode::SelectionChanged && SearchDocument())
        SearchDocument()->RefreshView();
}

Answer SearchToolFrame::QueryClose()
{
    Withdraw();
    return Answer::Yes;
}

void SearchToolFrame::RefreshImageLists()
{
    for (ImagePicker* picker : {m_pattern, m_searched})
        if (!picker->Image())
            picker->Select(nullptr);
    // What was found in an image that has gone goes with it.
    if (!m_searched->Image())
    {
        m_hasResults = false;
        DropResultsView();
    }
}

void SearchToolFrame::OnImageListChanged()
{
    RefreshImageLists();
    ToolFrame::OnImageListChanged();
}

void SearchToolFrame::OnImageChanged()
{
    m_pattern->OnImageChanged();
    m_searched->OnImageChanged();
    ToolFrame::OnImageChanged();
}

void SearchToolFrame::OnOptionsChanged()
{
    m_learnSettings->UpdateUnits();
    m_searchSettings->UpdateUnits();
    UpdateStates();
    ToolFrame::OnOptionsChanged();
}

void SearchToolFrame::OnDestroying()
{
    for (PkvImgDoc* document : {PatternDocument(), SearchDocument()})
        if (document)
        {
            ShowLearnOverlay(*document, false);
            ShowSearchOverlay(*document, false);
        }
    if (theApp().Windows().GetActiveToolFrame() == this)
        theApp().Windows().SetActiveToolFrame(nullptr);
    DropResultsView();
    ToolFrame::OnDestroying();
}

} // namespace Veltrane::TalvekStudio

#pragma once

#include "documents/view/DontCareTool.h"
#include "framework/RequestHandler.h"
#include "shell/ToolFrame.h"
#include "shell/kit/ImagePicker.h"
#include "tools/matching/SearchHandler.h"
#include "tools/matching/SettingsForm.h"

#include <memory>
#include <optional>

namespace Veltrane::AbxVeraZizovi::Widgets
{
class ResultsView;
}

namespace Veltrane::TalvekStudio
{

class SearchToolPage;

/// What tells the matching and the finding windows apart, besides their settings.
struct SearchToolDescription
{
    const char* className;
    const char* learnOperation;  ///< As the execution-time bar names it.
    const char* searchOperation; ///< Likewise.
    const char* fileFilter;
    const char* fileExtension;
    bool savesModels;
    ImageType imageType;
};

/// The base of the matching and the finding windows. A Learn page chooses the pattern, takes the learning settings and
/// the don't-care areas that the user draws on the pattern's image, learns, and loads (or saves) a model file. A Search
/// page chooses the image to search and takes the search settings; Execute searches, once something is learnt. The
/// results go to a result view, and the image view draws them, highlighting the rows that are selected there.
class SearchToolFrame : public ToolFrame,
                        public PropertyDialogBase,
                        public IDontCareOwner,
                        public AbxVeraZizovi::RequestHandler,
                        public AbxVeraZizovi::IObserver
{
public:
    ~SearchToolFrame() override;

    SearchHandler& Handler() const { return *m_handler; }

    /// @name What the image view reads
    /// @{
    PkvImgDoc* PatternDocument() const { return m_pattern->Document(); }
    PkvImgDoc* SearchDocument() const { return m_searched->Document(); }
    /// Whether the last search succeeded, and its results are still to be shown.
    bool HasResults() const { return m_hasResults; }
    bool IsBusy() const { return m_busy; }
    /// @}

    /// @name Don't-care areas, in the coordinates of the pattern's image
    /// @{
    TrackerMode GetDontCareMode() const override { return m_dontCareMode; }
    void SetDontCareMode(TrackerMode mode);
    const std::vector<PictrelRectTracker>& GetDontCareAreas() const override { return m_dontCare; }
    void AddDontCareArea(const PictrelRectTracker& area) override;
    void ClearDontCareAreas();
    /// Black where an area masks the pattern's image, white elsewhere; none without areas.
    std::optional<Ambrix::EImageBW8> RenderDontCareMask();
    /// @}

    /// @name The buttons
    /// @{
    void Learn();
    void Execute();
    void Load();
    void Save();
    /// @}

    /// Gives the handler its name in the script, where it declares its objects.
    void BindName() { m_handler->Declare(); }
    void DeclareInScript() override { BindName(); }

    /// The window only withdraws: it never stops the closing.
    Answer QueryClose() override;

    bool Show(bool show = true) override;

    /// Drops a chosen image that has closed, and a chosen ROI that was deleted, with what was shown on them.
    void RefreshImageLists();
    void OnImageListChanged() override;
    void OnImageChanged() override;
    void OnOptionsChanged() override;

    int HandleRequest(AbxVeraZizovi::RequestKind kind, const std::string& name, const std::string& key) override;
    void OnNotify(AbxVeraZizovi::Broadcaster* source, AbxVeraZizovi::EventCode code, const std::string& text) override;

protected:
    SearchToolFrame(const WindowSite& site, std::unique_ptr<SearchHandler> handler,
                    const SearchToolDescription& description);

    /// The parents of a window's own controls on the two pages.
    wxWindow* LearnPage() const;
    wxWindow* SearchPage() const;

    /// Lays the window out, with the settings and further items of each page.
    void Build(std::vector<SettingRow> learnSettings, std::vector<SettingRow> searchSettings,
               std::vector<Ui::Item> learnItems, std::vector<Ui::Item> searchItems);

    /// Switch the display modes of the documents that the pages work on.
    virtual void ShowLearnOverlay(PkvImgDoc& document, bool on) = 0;
    virtual void ShowSearchOverlay(PkvImgDoc& document, bool on) = 0;

    /// Which settings can be edited now.
    virtual bool IsSettingEnabled(const std::string& /*name*/) const { return true; }

    /// Refreshes the settings and the buttons after a change of the handler.
    void UpdateStates();

    /// Refreshes the window's own controls, at the end of UpdateStates.
    virtual void UpdateOwnControls() {}

    /// Repaints the documents of both pages.
    void RefreshDocuments() const;

    /// Turns the overlay of the active page on, for the document that it works on.
    void UpdateOverlays();

    void OnDestroying() override;

private:
    /// Makes this the window whose don't-care areas the views show and take.
    void BecomeActive();
    void OnPageActive(SearchToolPage& page, bool active);
    void OnPatternChanged(PkvImgDoc* previous);
    void OnSearchedChanged(PkvImgDoc* previous);
    void OnSettingApplied();
    void ShowResults();
    void PlaceBeside(wxWindow& view) const;
    void DropResultsView();
    bool IsLearnPageActive() const;
    bool IsSearchPageActive() const;

    std::unique_ptr<SearchHandler> m_handler;
    SearchToolDescription m_description;
    SearchToolPage* m_learnPage;
    SearchToolPage* m_searchPage;
    ImagePicker* m_pattern;
    ImagePicker* m_searched;
    std::unique_ptr<SettingsForm> m_learnSettings;
    std::unique_ptr<SettingsForm> m_searchSettings;
    wxChoice* m_dontCareChoice;
    wxButton* m_clearAreas;
    wxButton* m_learn;
    wxButton* m_load;
    wxButton* m_save;
    wxButton* m_execute;
    AbxVeraZizovi::Widgets::ResultsView* m_resultsView = nullptr;

    std::vector<PictrelRectTracker> m_dontCare;
    TrackerMode m_dontCareMode = TrackerMode::None;
    bool m_hasResults = false;
    bool m_busy = false;
};

} // namespace Veltrane::TalvekStudio

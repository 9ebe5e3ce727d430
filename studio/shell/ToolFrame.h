#pragma once

#include "controls/Layout.h"
#include "platform/StudioWindow.h"

#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

class wxButton;
class wxNotebook;

namespace Veltrane::TalvekStudio
{

class ToolFrame;
class ToolSheet;

/// A page of a tool frame. The frame passes the broadcasts on to it, except while the studio is closing.
class ToolPage : public wxPanel
{
public:
    /// Becomes the frame's last page.
    ToolPage(ToolFrame& frame, const wxString& title);

    bool IsActive() const;
    void SetTitle(const wxString& title);

    /// The page came to the front: also the first one, when the window first shows.
    virtual void OnSetActive() {}

    /// The page leaves the front: also the last one, when the window goes.
    virtual void OnKillActive() {}

    /// Every page hears of these.
    virtual void OnImageListChanged() {}
    virtual void OnOptionsChanged() {}
    virtual void OnVectorListChanged() {}
    virtual void OnColorLookupListChanged() {}

    /// Only the active page hears of these.
    virtual void OnImageChanged() {}
    virtual void OnRoiChanged() {}

private:
    ToolFrame& m_frame;
};

/// The base of the tool windows: a captioned frame over the main one, with pages and a Close button.
///
///     PkvEOCRFrame::PkvEOCRFrame(const WindowSite& site) : ToolFrame(site)
///     {
///         m_learnPage = new PkvEOCRLearnPage(*this);
///         m_readPage = new PkvEOCRReadPage(*this);
///         SetContents({Ui::Button(Panel(), "Save...", [this] { Save(); })});
///     }
///
/// It deletes its pages only after the derived class's members have gone: let go of those in OnKillActive.
class ToolFrame : public wxFrame, public StudioWindow
{
public:
    /// Null while the window has not shown yet, and after it has gone.
    ToolPage* ActivePage() const { return m_activePage; }
    const std::vector<ToolPage*>& Pages() const { return m_pages; }

    bool Show(bool show = true) override;

    void OnImageListChanged() override { TellAll(&ToolPage::OnImageListChanged); }
    void OnOptionsChanged() override { TellAll(&ToolPage::OnOptionsChanged); }
    void OnVectorListChanged() override { TellAll(&ToolPage::OnVectorListChanged); }
    void OnColorLookupListChanged() override { TellAll(&ToolPage::OnColorLookupListChanged); }
    void OnImageChanged() override { TellActive(&ToolPage::OnImageChanged); }
    void OnRoiChanged() override { TellActive(&ToolPage::OnRoiChanged); }

protected:
    explicit ToolFrame(const WindowSite& site);

    /// The parent of the frame's own controls.
    wxPanel* Panel() const { return m_panel; }
    wxNotebook* Sheet() const;
    wxButton* CloseButton() const { return m_close; }

    /// Sizes the window around its pages, with these buttons and Close below them and `header` above.
    void SetContents(std::vector<Ui::Item> buttons = {}, const Ui::Item& header = {});

    /// The same for an arrangement of the tool's own, which includes Sheet() and CloseButton().
    void SetLayout(const Ui::Item& contents);

    /// An override calls this one too.
    void OnDestroying() override { Enter(nullptr); }

private:
    friend class ToolPage;

    /// Gives the sheet room for every tab again, after a page's title changed.
    void FitTabs();
    void Enter(ToolPage* page);
    void TellAll(void (ToolPage::*notification)());
    void TellActive(void (ToolPage::*notification)());

    wxPanel* m_panel;
    ToolSheet* m_sheet;
    wxButton* m_close;
    std::vector<ToolPage*> m_pages;
    ToolPage* m_activePage = nullptr;
};

} // namespace Veltrane::TalvekStudio

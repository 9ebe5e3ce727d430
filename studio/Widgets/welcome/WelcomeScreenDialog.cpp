#include "Widgets/welcome/WelcomeScreenDialog.h"

#include "Widgets/welcome/FileListDialog.h"
#include "controls/Controls.h"
#include "platform/Icons.h"
#include "platform/StudioApp.h"
#include "settings/DocFileManager.h"
#include "settings/Folders.h"
#include "settings/Settings.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

using namespace TalvekStudio;

namespace
{

constexpr int kSpacing = 16;
constexpr int kPictureMargin = 6; ///< between a link's picture and its text

WelcomeScreenDialog* g_screen = nullptr;

bool IsTurnedOff()
{
    std::string value;
    return ReadOption(AbxVeraZizovi::Option::kShowWelcomeScreen, value) && value == "NO";
}

/// With its twin for dense screens, "NAME_2x.png". Empty when the file is missing.
wxBitmapBundle LoadPicture(const std::string& name)
{
    const std::string path = ResourcePath(name);
    return FileExists(path) ? wxBitmapBundle::FromFiles(ToWx(path)) : wxBitmapBundle();
}

/// A dark theme keeps its own colours, for which its texts are made.
void SetLightBackground(wxWindow* window, const wxColour& colour)
{
    if (!wxSystemSettings::GetAppearance().IsDark())
        window->SetBackgroundColour(colour);
}

/// A picture and a text that act as one flat button.
struct Link
{
    wxString text;
    const char* picture;
    std::function<void()> follow;
    std::function<bool()> isEnabled = [] { return true; };
};

wxButton* CreateLink(wxWindow* parent, const Link& link, wxDirection pictureSide)
{
    auto* button = new wxButton(parent, wxID_ANY, link.text, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    if (const wxBitmapBundle picture = LoadPicture(link.picture); picture.IsOk())
    {
        button->SetBitmap(picture, pictureSide);
        button->SetBitmapMargins(parent->FromDIP(wxSize(kPictureMargin, kPictureMargin)));
    }
    button->SetFont(parent->GetFont().Bold());
    button->SetCursor(wxCURSOR_HAND);
    button->Bind(wxEVT_BUTTON, [follow = link.follow](wxCommandEvent&) { follow(); });
    button->Bind(wxEVT_UPDATE_UI, [enabled = link.isEnabled](wxUpdateUIEvent& event) { event.Enable(enabled()); });
    return button;
}

/// Links of one size, side by side.
void LayOutLinks(wxWindow* panel, const std::vector<Link>& links, wxDirection pictureSide)
{
    const int spacing = panel->FromDIP(kSpacing);
    auto* row = new wxGridSizer(1, 0, 0, spacing);
    for (const Link& link : links)
        row->Add(CreateLink(panel, link, pictureSide), wxSizerFlags().Expand());
    panel->SetSizer(new wxBoxSizer(wxVERTICAL));
    panel->GetSizer()->Add(row, wxSizerFlags(1).Expand().Border(wxALL, spacing));
}

class WelcomeScreenMiddlePanel : public wxPanel
{
public:
    explicit WelcomeScreenMiddlePanel(wxWindow* parent) : wxPanel(parent)
    {
        SetLightBackground(this, {242, 242, 242});
        // Each text has two lines, so that the pictures stand at one height.
        LayOutLinks(this,
                    {{_("Load an image") + "\n", "folder.png", [] { theApp().OpenImages(); }},
                     {_("Load a sample image") + "\n", "folder_images.png", [] { theApp().OpenImages(true); },
                      SampleImagesFolderExists},
                     {_("Load a recently") + "\n" + _("opened image"), "folder_time.png",
                      [parent] { FileListDialog(parent, _("Recently Opened Images")).DoModal(); },
                      [] { return theApp().HasRecentFiles(); }}},
                    wxTOP);
    }
};

} // namespace

void WelcomeScreenDialog::ShowWelcomeScreen(bool atStartUp)
{
    if (atStartUp && IsTurnedOff())
        return;
    if (!g_screen)
        g_screen = new WelcomeScreenDialog;
    g_screen->Show();
    g_screen->Raise();
}

void WelcomeScreenDialog::CloseWelcomeScreen()
{
    if (g_screen)
        g_screen->Destroy();
}

WelcomeScreenDialog::WelcomeScreenDialog()
    : wxDialog(&theApp().MainFrame().Window(), wxID_ANY, wxString("Welcome to ") + kApplicationTitle)
{
    SetLightBackground(this, *wxWHITE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (wxWindow* band :
         {CreateBanner(), CreateDocumentLinks(), static_cast<wxWindow*>(new WelcomeScreenMiddlePanel(this))})
        column->Add(band, wxSizerFlags().Expand());

    m_hideAtStartUp = Ui::CheckBox(this, _("Do not show at startup"), IsTurnedOff());
    auto* close = new wxButton(this, wxID_CLOSE, _("&Close"));
    auto* footer = new wxBoxSizer(wxHORIZONTAL);
    footer->Add(m_hideAtStartUp, wxSizerFlags().CenterVertical());
    footer->AddStretchSpacer();
    footer->Add(close);
    column->Add(footer, wxSizerFlags().Expand().Border(wxALL, FromDIP(kSpacing)));
    SetSizerAndFit(column);
    CentreOnScreen();

    close->SetFocus();
    SetEscapeId(wxID_CLOSE);
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Destroy(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
}

wxWindow* WelcomeScreenDialog::CreateBanner()
{
    auto* band = new wxPanel(this);
    band->SetBackgroundColour(wxColour("#1b2633")); // that of the pictures' edges, for a window that is wider
    auto* fullStudio = new wxStaticBitmap(band, wxID_ANY, LoadPicture("WelcomeScreenTop_Studio.png"));
    auto* evaluation = new wxStaticBitmap(band, wxID_ANY, LoadPicture("WelcomeScreenTop_Eval.png"));
    fullStudio->Hide();
    band->SetSizer(new wxBoxSizer(wxVERTICAL));
    for (wxStaticBitmap* banner : {fullStudio, evaluation})
        band->GetSizer()->Add(banner);
    return band;
}

wxWindow* WelcomeScreenDialog::CreateDocumentLinks()
{
    const auto linkTo = [](const wxString& text, Documentation document) {
        return Link{text, "documents.png", [document] { OpenDocumentation(document); },
                    [document] { return IsDocumentationAvailable(document); }};
    };
    auto* band = new wxPanel(this);
    SetLightBackground(band, *wxWHITE);
    LayOutLinks(band,
                {linkTo(wxString("Getting Started with ") + kApplicationTitle, Documentation::GettingStarted),
                 linkTo(_("Ambrix Quick Start Tutorials"), Documentation::QuickStartTutorials)},
                wxLEFT);
    return band;
}

bool WelcomeScreenDialog::Destroy()
{
    if (g_screen == this)
    {
        g_screen = nullptr;
        WriteOption(AbxVeraZizovi::Option::kShowWelcomeScreen, m_hideAtStartUp->IsChecked() ? "NO" : "YES");
    }
    return wxDialog::Destroy();
}

void RegisterWelcomeScreen(WindowTable& table)
{
    table.showWelcomeScreen = WelcomeScreenDialog::ShowWelcomeScreen;
    table.closeSteps.push_back(WelcomeScreenDialog::CloseWelcomeScreen);
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

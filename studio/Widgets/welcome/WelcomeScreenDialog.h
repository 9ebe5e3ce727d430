#pragma once

#include "platform/WindowTable.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Greets the user with links to the first documents and three ways to load an image. There is one at most.
class WelcomeScreenDialog : public wxDialog
{
public:
    /// At start-up it does nothing if the user has turned the screen off.
    static void ShowWelcomeScreen(bool atStartUp);
    static void CloseWelcomeScreen();

    /// Stores whether to show the screen at the next start-up.
    bool Destroy() override;

private:
    WelcomeScreenDialog();

    wxWindow* CreateBanner();
    wxWindow* CreateDocumentLinks();

    wxCheckBox* m_hideAtStartUp;
};

void RegisterWelcomeScreen(TalvekStudio::WindowTable& table);

} // namespace Veltrane::AbxVeraZizovi::Widgets

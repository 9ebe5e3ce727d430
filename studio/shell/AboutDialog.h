#pragma once

#include <wx/dialog.h>

namespace Veltrane::TalvekStudio
{

/// Names the studio, the version of its library and what they stand on.
class CAboutDlg : public wxDialog
{
public:
    explicit CAboutDlg(wxWindow* parent);
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "core/EBaseROI.h"

#include <wx/dialog.h>

class wxStaticText;
class wxTreeCtrl;

namespace Veltrane::TalvekStudio
{

/// Shows the size and type of an image, which must outlive it. Closing hides it.
class PkvImgInfoDlg : public wxDialog
{
public:
    PkvImgInfoDlg(wxWindow* parent, const Ambrix::EBaseROI& image);

    void UpdateInfo();

private:
    const Ambrix::EBaseROI& m_image;
    wxStaticText* m_width;
    wxStaticText* m_height;
    wxStaticText* m_type;
    wxStaticText* m_bitsPerPixel;
    wxStaticText* m_size;
    wxTreeCtrl* m_roiTree;
};

} // namespace Veltrane::TalvekStudio

#include "documents/dialogs/PkvImgInfoDlg.h"

#include "shell/controls/Layout.h"

#include <wx/button.h>
#include <wx/stattext.h>

namespace Veltrane::TalvekStudio
{

PkvImgInfoDlg::PkvImgInfoDlg(wxWindow* parent, const Ambrix::EBaseROI& image)
    : wxDialog(parent, wxID_ANY, "Image Information"), m_image(image)
{
    for (wxStaticText** value : {&m_width, &m_height, &m_type, &m_bitsPerPixel, &m_size})
    {
        *value = new wxStaticText(this, wxID_ANY, {});
        (*value)->SetFont(GetFont().Bold());
        (*value)->SetMinSize({(*value)->GetTextExtent("0000000000 bytes").x, wxDefaultCoord});
    }
    auto* close = new wxButton(this, wxID_OK, "Close");
    close->SetDefault();

    using namespace Ui;
    LayOut(this, Column({Table({{"Width", m_width},
                                {"Height", m_height},
                                {"Type", m_type},
                                {"Bits per pixel", m_bitsPerPixel},
                                {"Size", m_size}}),
                         ButtonRow({close})}));
    CentreOnParent();
    UpdateInfo();
}

void PkvImgInfoDlg::UpdateInfo()
{
    m_width->SetLabel(wxString::Format("%d pixels", m_image.GetWidth()));
    m_height->SetLabel(wxString::Format("%d pixels", m_image.GetHeight()));
    m_type->SetLabel(m_image.GetPlanesPerPixel() == 1 ? "Gray Scale" : "Color");
    m_bitsPerPixel->SetLabel(wxString::Format("%d", m_image.GetBitsPerPixel()));
    m_size->SetLabel(wxString::Format("%d bytes", m_image.GetHeight() * m_image.GetRowPitch()));
}

} // namespace Veltrane::TalvekStudio

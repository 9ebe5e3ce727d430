#include "documents/dialogs/PkvImgInfoDlg.h"

#include "controls/Layout.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

namespace Veltrane::TalvekStudio
{
namespace
{

struct RoiItem : wxTreeItemData
{
    explicit RoiItem(const Ambrix::EBaseROI* itemRoi) : roi(itemRoi) {}

    const Ambrix::EBaseROI* roi;
};

/// Numbers the children of an ROI from 1, below the short label of their parent ("Roi 2", "Roi 2.1", ...).
void AppendRois(wxTreeCtrl& tree, wxTreeItemId parent, const wxString& parentLabel, const Ambrix::EBaseROI& roi)
{
    int number = 0;
    for (const Ambrix::EBaseROI* child : roi.GetChildren(false))
    {
        const int x = child->GetOrgX(), y = child->GetOrgY(), width = child->GetWidth(), height = child->GetHeight();
        const bool top = parentLabel.empty();
        ++number;
        const wxString label =
            top ? wxString::Format("Roi %d", number) : wxString::Format("%s.%d", parentLabel, number);
        const wxString text =
            top ? wxString::Format("Roi %d (%d, %d) (%d, %d)", number, x, y, width, height)
                : wxString::Format("%s.%d (%d, %d) (%d, %d)", parentLabel, number, x, y, width, height);
        AppendRois(tree, tree.AppendItem(parent, text, -1, -1, new RoiItem(child)), label, *child);
    }
}

} // namespace

PkvImgInfoDlg::PkvImgInfoDlg(wxWindow* parent, const Ambrix::EBaseROI& image)
    : wxDialog(parent, wxID_ANY, "Image Information"), m_image(image)
{
    for (wxStaticText** value : {&m_width, &m_height, &m_type, &m_bitsPerPixel, &m_size})
    {
        *value = new wxStaticText(this, wxID_ANY, {});
        (*value)->SetFont(GetFont().Bold());
        (*value)->SetMinSize({(*value)->GetTextExtent("0000000000 bytes").x, wxDefaultCoord});
    }
    // The ROIs of the image as they were when it opened, kept out of sight beside the figures.
    m_roiTree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTR_HIDE_ROOT | wxTR_DEFAULT_STYLE);
    m_roiTree->Hide();
    AppendRois(*m_roiTree, m_roiTree->AddRoot({}), {}, m_image);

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

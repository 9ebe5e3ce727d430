#include "Widgets/results/OptionDialogs.h"

#include "controls/Controls.h"
#include "documents/drawing/ResourceManager.h"
#include "documents/drawing/WxDeviceContext.h"
#include "platform/Text.h"

#include <wx/dcclient.h>
#include <wx/statline.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

using namespace TalvekStudio;

namespace
{

constexpr int kMarkerReach = 5;
constexpr int kCaptionButtonsWidth = 120; ///< the icon and the buttons beside the caption

} // namespace

CheckListDialog::CheckListDialog(wxWindow* parent, const std::string& title)
    : ModalDialog(ToWx(title), parent, wxRESIZE_BORDER),
      m_list(new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(340, 250)), 0, nullptr, wxLB_SORT))
{
    SetContents(m_list);
}

void CheckListDialog::AddOption(const std::string& name, const Option& option)
{
    if (option.Available)
        m_list->Check(m_list->Append(ToWx(name)), option.Checked);
}

StringList CheckListDialog::GetCheckedNames() const
{
    StringList names;
    for (unsigned item = 0; item < m_list->GetCount(); ++item)
        if (m_list->IsChecked(item))
            names.push_back(FromWx(m_list->GetString(item)));
    return names;
}

DrawingOptionDialog::DrawingOptionDialog(wxWindow* parent, const std::string& title) : ModalDialog(ToWx(title), parent)
{
}

void DrawingOptionDialog::Fill(const DrawingOptionDesc& options)
{
    using namespace Ui;
    std::vector<std::vector<Item>> rows;
    for (const std::string& name : options.CheckOrder)
    {
        const auto option = options.CheckOptions.find(name);
        rows.push_back({option == options.CheckOptions.end() ? Item("") : AddCheckBox(name, option->second)});
    }
    for (const auto& [name, option] : options.ColourOptions)
        rows.push_back(
            {Grow(AddCheckBox(name, option)), new ColorSchemeViewer(this, option.ColourIndex, option.Marker)});

    std::vector<Item> contents = {Table(rows)};
    if (!options.Notes.empty())
        contents.push_back(new wxStaticLine(this));
    for (const std::string& note : options.Notes)
        contents.push_back(ToWx(note));
    SetContents(Group({}, contents));
    FitTitle();
}

// A list title makes a long caption, which the window manager would cut short over the few short options.
void DrawingOptionDialog::FitTitle()
{
    int titleWidth = 0;
    const wxFont captionFont = GetFont().Bold();
    GetTextExtent(GetTitle(), &titleWidth, nullptr, nullptr, nullptr, &captionFont);
    const int wanted = titleWidth + FromDIP(kCaptionButtonsWidth);
    if (GetSize().x < wanted)
    {
        SetSize(wanted, wxDefaultCoord);
        CentreOnParent();
    }
}

wxCheckBox* DrawingOptionDialog::AddCheckBox(const std::string& name, const Option& option)
{
    return m_checkBoxes.emplace_back(Ui::CheckBox(this, wxControl::EscapeMnemonics(ToWx(name)), option.Checked));
}

StringList DrawingOptionDialog::GetCheckedNames() const
{
    StringList names;
    for (const wxCheckBox* box : m_checkBoxes)
        if (box->IsChecked())
            names.push_back(FromWx(box->GetLabelText()));
    return names;
}

ColorSchemeViewer::ColorSchemeViewer(wxWindow* parent, int penKey, MarkerKind marker)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(30, 20))), m_penKey(penKey), m_marker(marker)
{
    SetBackgroundColour(wxColour(128, 128, 128)); // on which both the yellow and the black pen show
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
}

void ColorSchemeViewer::OnPaint()
{
    wxPaintDC dc(this);
    const Ambrix::Pen* pen = ResourceManager::GetPen(m_penKey);
    if (!pen)
        return;
    dc.SetPen(ToWxPen(*pen));

    const wxSize size = GetClientSize();
    const wxPoint centre(size.x / 2 - 1, size.y / 2 - 1);
    const auto drawThroughCentre = [&](wxPoint reach) { dc.DrawLine(centre - reach, centre + reach); };
    switch (m_marker)
    {
    case MarkerKind::Line: dc.DrawLine(0, centre.y, size.x - 1, centre.y); break;
    case MarkerKind::Plus:
        drawThroughCentre({kMarkerReach, 0});
        drawThroughCentre({0, kMarkerReach});
        break;
    case MarkerKind::Cross:
        drawThroughCentre({kMarkerReach, -kMarkerReach});
        drawThroughCentre({kMarkerReach, kMarkerReach});
        break;
    }
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

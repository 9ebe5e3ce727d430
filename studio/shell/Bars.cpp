#include "shell/Bars.h"

#include "controls/Edits.h"
#include "platform/Icons.h"
#include "platform/StudioApp.h"

#include <wx/choice.h>
#include <wx/datetime.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace Veltrane::TalvekStudio
{
namespace
{

using enum Command;

constexpr int kToolIconSide = 20;
constexpr int kGap = 6;
constexpr int kZoomColumns = 4;
constexpr int kDefaultColorSystem = 5;
constexpr int kClockPeriod = 5000;

/// The toolbar's buttons, group by group.
const std::vector<std::vector<Command>> kButtonGroups = {
    {Save},
    {OpenImages, NewImage, NewVector, NewKernel},
    {ZoomMode},
    {ZoomOutStep, ZoomInStep},
    {ShowGrid, ImageInformation},
    {NewColorLookup},
    {NewObjectTool},
    {NewWorldShape, NewFrameShape, NewPointGauge, NewLineGauge, NewCircleGauge, NewRectangleGauge, NewWedgeGauge},
    {NewMatchTool, NewFindTool},
    {NewOCRTool, NewOCVTool, NewBarCodeTool, NewMatrixCodeTool, NewQRCodeTool},
};

bool IsToggle(Command command)
{
    return command == ZoomMode || command == ShowGrid;
}

/// Appends a text to a bar. It keeps the width of the sample, so that the bar does not shift as values change.
wxStaticText* AddText(wxWindow* bar, const wxString& name, const wxString& sample, long alignment = wxALIGN_LEFT)
{
    auto* text = new wxStaticText(bar, wxID_ANY, {}, wxDefaultPosition, {bar->GetTextExtent(sample).x + 2, -1},
                                  alignment | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END, name);
    bar->GetSizer()->Add(text, wxSizerFlags().CenterVertical().Border(wxLEFT, bar->FromDIP(kGap)));
    return text;
}

wxStaticText* AddLabel(wxWindow* bar, const wxString& label, const wxString& name = "label")
{
    auto* text = new wxStaticText(bar, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE, name);
    text->SetFont(text->GetFont().Bold());
    text->SetMinSize({text->GetTextExtent(label).x + 2, -1});
    bar->GetSizer()->Add(text, wxSizerFlags().CenterVertical().Border(wxLEFT, bar->FromDIP(kGap)));
    return text;
}

void StartBar(wxPanel* bar, const wxString& name)
{
    bar->SetName(name);
    bar->SetWindowVariant(wxWINDOW_VARIANT_SMALL);
    bar->SetSizer(new wxBoxSizer(wxHORIZONTAL));
}

} // namespace

CMainBar::CMainBar(wxWindow* parent)
    : wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT, "Pictrel Main ToolBar")
{
    for (const std::vector<Id>& group : kButtonGroups)
    {
        if (GetToolsCount() > 0)
            AddSeparator();
        for (const Id command : group)
            AddButton(command);
    }
    Realize();
}

void CMainBar::AddButton(Id command)
{
    const CommandInfo& info = Describe(command);
    if (command == ZoomInStep)
    {
        m_zoom = new CNoCarEdit(this, "1:1", kZoomColumns);
        m_zoom->SetName(info.statusText);
        m_zoom->SetToolTip(info.statusText);
        AddControl(m_zoom);
    }
    AddTool(ToWxId(command), wxStripMenuCodes(info.label), LoadIcon(info.icon, kToolIconSide), wxBitmapBundle(),
            IsToggle(command) ? wxITEM_CHECK : wxITEM_NORMAL, info.Tooltip(), info.statusText);
}

void CMainBar::EnableToolbarButton(Id command, bool enable)
{
    EnableTool(ToWxId(command), enable);
}

void CMainBar::CheckToolbarButton(Id command, bool checked)
{
    if (checked)
        m_checked.insert(command);
    else
        m_checked.erase(command);
    ToggleTool(ToWxId(command), checked);
}

void CMainBar::SetZoomText(const wxString& text)
{
    m_zoom->ChangeValue(text);
}

void CMainBar::UpdateButtons()
{
    for (const std::vector<Id>& group : kButtonGroups)
        for (const Id command : group)
        {
            EnableToolbarButton(command, theApp().QueryCommand(command).enabled);
            if (IsToggle(command))
                ToggleTool(ToWxId(command), IsChecked(command));
        }
}

CExecTimeDialogBar::CExecTimeDialogBar(wxWindow* parent) : wxPanel(parent)
{
    StartBar(this, "Execution Time ToolBar");
    m_operation = AddText(this, "Operation", "ZarnImage::SetCircleWarp + ZarnImage::Warp");
    m_time = AddText(this, "Time", "0000000", wxALIGN_RIGHT);
    m_time->SetFont(m_time->GetFont().Bold());
    m_unit = AddText(this, "Time unit", "microsec.");
    ShowTime("No Operation", 0);
}

void CExecTimeDialogBar::ShowTime(const wxString& operation, int microseconds)
{
    constexpr int kMillisecond = 1000;
    m_operation->SetLabelText(operation);
    m_unit->SetLabel(microseconds < kMillisecond ? "microsec." : "millisec.");
    if (microseconds < kMillisecond)
        m_time->SetLabel(wxString::Format("%d", microseconds));
    else if (microseconds < 10 * kMillisecond)
        m_time->SetLabel(wxString::Format("%.3f", microseconds / double(kMillisecond)));
    else
        m_time->SetLabel(wxString::Format("%d", microseconds / kMillisecond));
}

CColorBar::CColorBar(wxWindow* parent) : wxPanel(parent)
{
    StartBar(this, "Color ToolBar");
    AddLabel(this, "X");
    m_x = AddText(this, "Pixel X", "00000");
    AddLabel(this, "Y");
    m_y = AddText(this, "Pixel Y", "00000");
    m_worldXLabel = AddLabel(this, "World  X");
    m_worldX = AddText(this, "World X", "-0000.000");
    m_worldYLabel = AddLabel(this, "World  Y");
    m_worldY = AddText(this, "World Y", "-0000.000");
    m_valueLabel = AddLabel(this, "Gray", "Pixel type");
    m_value = AddText(this, "Pixel value", "000, 000, 000");

    const wxString systems[] = {"XYZ", "YUV", "YIQ", "LSH", "VSH", "Ish", "YSH", "LAB", "LCH", "LUV"};
    m_colorSystem = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, std::size(systems), systems, 0,
                                 wxDefaultValidator, "Color system");
    m_colorSystem->SetSelection(kDefaultColorSystem);
    GetSizer()->Add(m_colorSystem, wxSizerFlags().CenterVertical().Border(wxALL, FromDIP(2)));
    m_converted = AddText(this, "Converted value", "000, 000, 000");

    ClearWorldPosition();
    m_colorSystem->Disable();
}

void CColorBar::SetPixelPosition(int x, int y)
{
    m_x->SetLabel(wxString::Format("%i", x));
    m_y->SetLabel(wxString::Format("%i", y));
}

void CColorBar::SetWorldPosition(float x, float y)
{
    m_worldX->SetLabel(wxString::Format("%g", x));
    m_worldY->SetLabel(wxString::Format("%g", y));
    m_worldXLabel->Enable();
    m_worldYLabel->Enable();
}

void CColorBar::ClearWorldPosition()
{
    m_worldX->SetLabel({});
    m_worldY->SetLabel({});
    m_worldXLabel->Disable();
    m_worldYLabel->Disable();
}

void CColorBar::SetValue(bool isColor, const wxString& text)
{
    m_valueLabel->SetLabel(isColor ? "RGB" : "Gray");
    m_value->SetLabelText(text);
    m_colorSystem->Enable(isColor);
    if (!isColor)
        SetColorSystemValue({});
}

void CColorBar::SetColorSystemValue(const wxString& text)
{
    m_converted->SetLabelText(text);
}

void CColorBar::ClearPixel()
{
    for (wxStaticText* text : {m_x, m_y, m_value, m_converted})
        text->SetLabel({});
    ClearWorldPosition();
}

int CColorBar::GetColorSystem() const
{
    return m_colorSystem->GetSelection();
}

StudioStatusBar::StudioStatusBar(wxWindow* parent)
    : wxStatusBar(parent, wxID_ANY, wxSTB_ELLIPSIZE_END | wxFULL_REPAINT_ON_RESIZE, "Status Bar")
{
    UpdateIndicators();
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { UpdateIndicators(); });
    m_clock.Start(kClockPeriod);
}

void StudioStatusBar::UpdateIndicators()
{
    struct Pane
    {
        wxString text;
        bool lit;
    };
    const wxDateTime now = wxDateTime::Now();
    const Pane panes[] = {{"CAP", wxGetKeyState(WXK_CAPITAL)},
                          {"NUM", wxGetKeyState(WXK_NUMLOCK)},
                          {"SCRL", wxGetKeyState(WXK_SCROLL)},
                          {now.Format("%a, %d %B %Y"), true},
                          {now.Format("%H:%M"), true}};

    std::vector<int> widths = {-1};
    for (const Pane& pane : panes)
        widths.push_back(GetTextExtent(pane.text).x + FromDIP(3 * kGap));
    const int count = static_cast<int>(widths.size());
    bool fits = GetFieldsCount() == count;
    for (int index = 0; fits && index < count; ++index)
        fits = GetStatusWidth(index) == widths[index];
    if (!fits)
        SetFieldsCount(count, widths.data());

    for (int index = 1; const Pane& pane : panes)
        SetStatusText(pane.lit ? pane.text : wxString(), index++);
}

} // namespace Veltrane::TalvekStudio

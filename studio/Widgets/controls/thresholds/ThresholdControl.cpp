#include "Widgets/controls/thresholds/ThresholdControl.h"

#include "Widgets/controls/WindowHelpers.h"

#include <wx/statbmp.h>

#include <array>
#include <cmath>

namespace Veltrane::AbxVeraZizovi::Widgets
{

using namespace TalvekStudio::Ui;

namespace
{

enum Mode
{
    Absolute,
    Relative,
    MinResidue,
    MaxEntropy,
    IsoData
};

constexpr int kWhite = 255;
constexpr int kPercent = 100;

using ColourNames = std::array<const char*, 3>;
constexpr ColourNames kUpperColours = {"White", "Reddish", "Gray"};
constexpr ColourNames kLowerColours = {"Black", "Bluish", "Gray"};

std::vector<wxString> LabelsOf(const ColourNames& names)
{
    return {Translate(names[0]), Translate(names[1]), Translate(names[2])};
}

PropertyKey PreviewKey(const char* name)
{
    return {name, kSimpleThreshold};
}

} // namespace

ThresholdControl::ThresholdControl(wxWindow* parent, IGenericHandler& preview)
    : wxPanel(parent), m_preview(preview),
      m_mode(this, {_("Absolute"), _("Relative (%)"), _("Minimum Residue"), _("Maximum Entropy"), _("Iso-Data")},
             MinResidue,
             [this] {
                 ApplyToHandler();
                 RefreshState();
             }),
      m_upperColour(this, LabelsOf(kUpperColours), 0, [this] { WritePreviewColours(); }),
      m_lowerColour(this, LabelsOf(kLowerColours), 0, [this] { WritePreviewColours(); }),
      m_absolute(new SpinControl(this, *this, 0, kWhite)), m_relative(new SpinControl(this, *this, 0, kPercent)),
      m_slider(
          new wxSlider(this, wxID_ANY, 0, 0, kWhite, wxDefaultPosition, wxDefaultSize, wxSL_VERTICAL | wxSL_INVERSE))
{
    m_absolute->SetName("Absolute level");
    m_relative->SetName("Relative level");
    m_slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnSlider(); });
    EnableWhen(m_absolute, [this] { return IsMode(Absolute); });
    EnableWhen(m_relative, [this] { return IsMode(Relative); });
    EnableWhen(m_slider, [this] { return IsMode(Absolute) || IsMode(Relative); });
    LayOutControls();
    ThresholdControl::RefreshState();
}

void ThresholdControl::LayOutControls()
{
    // The two rows of colours stand in columns, as in a table.
    for (int index = 0; index < static_cast<int>(kUpperColours.size()); ++index)
    {
        wxSize size = m_upperColour[index]->GetBestSize();
        size.IncTo(m_lowerColour[index]->GetBestSize());
        m_upperColour[index]->SetMinSize(size);
        m_lowerColour[index]->SetMinSize(size);
    }
    const Item modes = Group({}, {Table({{Grow(m_mode[Absolute]), m_absolute}, {m_mode[Relative], m_relative}}),
                                  m_mode[MinResidue], m_mode[MaxEntropy], m_mode[IsoData]});
    const Item colours = Group(_("Preview Mode"), {_("Above or on threshold"), Row(m_upperColour.Items()),
                                                   _("Below threshold"), Row(m_lowerColour.Items())});
    auto* ramp = new wxStaticBitmap(this, wxID_ANY, IconCollection::GetBitmap(IconCollection::kGrayRamp));
    m_slider->SetMinSize({wxDefaultCoord, ramp->GetBestSize().y + 2 * GetCharHeight()}); // its ends are blank
    LayOut(this, Row({Column({modes, colours}), Group({}, {Stretch(), Row({ramp, m_slider}), Stretch()})}), 0);
}

void ThresholdControl::WriteThresholdSettings(IGenericHandler& handler, const std::string& qualifier)
{
    // Taken first, since a write may make the control read the handler again.
    const int mode = m_mode.GetSelection(), level = m_absolute->Value(), percentage = m_relative->Value();
    const bool hasPercentage = !m_relative->IsTextEmpty();

    const PropertyKey modeKey("Mode", qualifier);
    if (mode != Relative || handler.GetProperty(modeKey).integer != Relative)
        handler.SetProperty(modeKey, mode);
    if (mode == Absolute)
        handler.SetProperty({"AbsoluteThreshold", qualifier}, level);
    else if (mode == Relative && hasPercentage)
        handler.SetProperty({"RelativeThreshold", qualifier}, static_cast<float>(percentage) / kPercent);
}

bool ThresholdControl::ApplyToHandler()
{
    return TryOrRevert(*this, [this] {
        WriteThresholdSettings(m_preview, kSimpleThreshold);
        m_preview.ExecuteOperation(PreviewKey("Execute"));
    });
}

bool ThresholdControl::UpdateFromHandler()
{
    return TrySilently([this] {
        if (const int mode = m_preview.GetProperty(PreviewKey("Mode")).integer; mode >= Absolute && mode <= IsoData)
            m_mode.SetSelection(mode);
        m_absolute->SetValue(m_preview.GetProperty(PreviewKey("AbsoluteThreshold")).integer);
        if (IsMode(Relative))
            m_relative->SetValue(wxRound(m_preview.GetProperty(PreviewKey("RelativeThreshold")).number * kPercent));
        else
            m_relative->Clear();
    });
}

bool ThresholdControl::RefreshState()
{
    if (!UpdateFromHandler())
        return false;
    SyncSlider();
    return true;
}

void ThresholdControl::SyncSlider()
{
    m_slider->SetRange(0, IsMode(Relative) ? kPercent : kWhite);
    m_slider->SetValue((IsMode(Relative) ? m_relative : m_absolute)->Value());
}

void ThresholdControl::OnSlider()
{
    (IsMode(Absolute) ? m_absolute : m_relative)->SetValue(m_slider->GetValue());
    ApplyToHandler();
}

void ThresholdControl::WritePreviewColours()
{
    TrySilently([this] {
        m_preview.SetProperty(PreviewKey("AboveOrOnThresholdColor"), kUpperColours[m_upperColour.GetSelection()]);
        m_preview.SetProperty(PreviewKey("BelowThresholdColor"), kLowerColours[m_lowerColour.GetSelection()]);
        m_preview.ExecuteOperation(PreviewKey("Execute"));
    });
}

bool ThresholdControl::RevertFocusedSpin()
{
    const bool typing = m_absolute->IsBeingTyped() || m_relative->IsBeingTyped();
    if (typing)
        UpdateFromHandler();
    return typing;
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

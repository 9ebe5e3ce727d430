#include "documents/dialogs/PkvResizeImgDlg.h"

#include "controls/Controls.h"
#include "controls/NumberField.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"

#include <algorithm>
#include <string>

namespace Veltrane::TalvekStudio
{
namespace
{

constexpr int kMaxSide = 32767;

/// Truncates, but not a whole number that the rounding of the ratio has left a hair short; at least one pixel, so that
/// a narrow width keeps a height that an image can have.
int ToSide(double length)
{
    constexpr double kHair = 1e-9;
    return static_cast<int>(std::clamp<double>(length + kHair, 1, kMaxSide));
}

/// The side typed, when it is a whole number of pixels that an image can have.
std::optional<int> SideOf(const CNumberEdit& side)
{
    return ParseWholeInteger(side.Edit()->GetValue(), 1, kMaxSide);
}

/// The ratio typed, when it is a number above 0 that no side passes.
std::optional<double> RatioOf(const CFloatEdit& ratio)
{
    const std::optional<double> typed = ParseWholeNumber(ratio.Edit()->GetValue());
    return typed && *typed > 0 && *typed <= kMaxSide ? typed : std::nullopt;
}

template <class Control>
Control* Named(Control* control, const wxString& tip)
{
    control->SetName(tip);
    return Ui::WithTip(control, tip);
}

/// A side is not clamped as it is typed: a size that the user did not type would be resampled without a word.
CNumberEdit* SideEdit(wxWindow* parent, int side, const wxString& tip)
{
    const NumberFormat format{
        .minimum = 1, .maximum = kMaxSide, .value = static_cast<double>(side), .spin = true, .wholeText = true};
    return Named(new CNumberEdit(parent, format), tip);
}

CNoCarEdit* SideDisplay(wxWindow* parent, int side, const wxString& tip)
{
    return Named(new CNoCarEdit(parent, wxString::Format("%d", side), NumberFormat{}.columns), tip);
}

/// An empty edit gets a message and its last number back.
bool CheckEntered(CNumberEdit& side, const char* message)
{
    if (!side.Edit()->IsEmpty())
        return true;
    ShowMessage({message, "Error", MessageIcon::Warning});
    side.SetValue(ToSide(side.GetValue()));
    return false;
}

/// A side that no image can have, or a text that is no whole number, gets a message that names the sides that it can,
/// and keeps what was typed.
bool CheckSide(const CNumberEdit& side, const char* name)
{
    if (SideOf(side))
        return true;
    ShowMessage({WholeIntegerMessage("image " + std::string(name), 1, kMaxSide), "Error", MessageIcon::Warning});
    side.Edit()->SetFocus();
    side.Edit()->SelectAll();
    return false;
}

/// An empty ratio is taken as 1; one typed that is no positive number is refused. The image's own, shown with two
/// decimals, may read "0.00" for a narrow image, and stands.
bool CheckRatio(const CFloatEdit& ratio)
{
    if (!ratio.Edit()->IsModified() || ratio.Edit()->IsEmpty() || RatioOf(ratio))
        return true;
    ShowMessage({"The aspect ratio must be a number above 0, up to " + std::to_string(kMaxSide) + ".", "Error",
                 MessageIcon::Warning});
    ratio.Edit()->SetFocus();
    ratio.Edit()->SelectAll();
    return false;
}

} // namespace

PkvResizeImgDlg::PkvResizeImgDlg(int width, int height)
    : ModalDialog("Image Resizing"), m_ratio(width > 0 && height > 0 ? static_cast<double>(width) / height : 1)
{
    using namespace Ui;

    m_width = SideEdit(this, width, "New Image Width");
    m_width->OnChange([this] { OnWidthEdited(); });
    m_height = SideEdit(this, height, "New Image Height");
    m_height->OnChange([this] { OnHeightEdited(); });
    m_keepRatio =
        CheckBox(this, "Maintain Aspect Ratio", theApp().State().keepAspectRatio, [this] { OnKeepRatioToggled(); });
    m_keepRatio->SetToolTip("Maintain Aspect Ratio");
    m_ratioEdit =
        Named(new CFloatEdit(this, {.value = m_ratio, .decimals = 2, .columns = 5, .wholeText = true}), "Aspect Ratio");
    m_ratioEdit->OnChange([this] { OnRatioEdited(); });

    SetContents(Column({Group("Current Size", {Row({Grow(SideDisplay(this, width, "Current Image Width")), "/",
                                                    Grow(SideDisplay(this, height, "Current Image Height"))})}),
                        Group("New Size", {Row({Grow(m_width), "/", Grow(m_height)})}),
                        Row({m_keepRatio, "of", m_ratioEdit, "/ 1"})}));
    m_width->Edit()->SetFocus();
}

int PkvResizeImgDlg::GetImageWidth() const
{
    return SideOf(*m_width).value_or(1);
}

int PkvResizeImgDlg::GetImageHeight() const
{
    return SideOf(*m_height).value_or(1);
}

void PkvResizeImgDlg::OnWidthEdited()
{
    if (m_keepRatio->IsChecked())
        DeriveHeight();
}

void PkvResizeImgDlg::OnHeightEdited()
{
    if (const std::optional<int> height = SideOf(*m_height); height && m_keepRatio->IsChecked())
        m_width->SetValue(ToSide(*height * m_ratio));
}

void PkvResizeImgDlg::OnRatioEdited()
{
    const std::optional<double> typed = RatioOf(*m_ratioEdit);
    if (!typed)
        return;
    m_ratio = *typed;
    DeriveHeight();
}

void PkvResizeImgDlg::OnKeepRatioToggled()
{
    theApp().State().keepAspectRatio = m_keepRatio->IsChecked();
    if (m_ratioEdit->Edit()->IsEmpty())
        m_ratio = 1;
    DeriveHeight();
}

/// From a width that is one: a text that is none derives nothing.
void PkvResizeImgDlg::DeriveHeight()
{
    if (const std::optional<int> width = SideOf(*m_width))
        m_height->SetValue(ToSide(*width / m_ratio));
}

bool PkvResizeImgDlg::OnOK()
{
    return CheckEntered(*m_width, "You must enter an image width before closing !") &&
           CheckEntered(*m_height, "You must enter an image height before closing !") && CheckSide(*m_width, "width") &&
           CheckSide(*m_height, "height") && CheckRatio(*m_ratioEdit);
}

} // namespace Veltrane::TalvekStudio

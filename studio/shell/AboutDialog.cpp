#include "shell/AboutDialog.h"

#include "controls/Layout.h"
#include "core/Zarn.h"
#include "platform/Icons.h"
#include "platform/Text.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace Veltrane::TalvekStudio
{

namespace
{

constexpr int kIconSide = 64;
constexpr int kNoticeWidth = 380;
constexpr char kNotice[] = "This program lets you evaluate the Ambrix machine-vision library. It uses wxWidgets, "
                           "FreeImage, Boost, Highway and Wild Magic, each under its own licence.";

} // namespace

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, kApplicationTitle)
{
    auto* icon = new wxStaticBitmap(this, wxID_ANY, LoadIcon("studio", kIconSide));
    auto* version = new wxStaticText(this, wxID_ANY, wxString::Format("Ambrix Dava %s", Ambrix::Zarn::GetVersion()));
    version->SetFont(GetFont().Bold().Larger());
    auto* notice = new wxStaticText(this, wxID_ANY, kNotice);
    notice->SetFont(GetFont().Smaller());
    notice->Wrap(FromDIP(kNoticeWidth));
    auto* ok = new wxButton(this, wxID_OK, "OK");

    using namespace Ui;
    const Item heading = Column({Stretch(), version, "Veltrane demonstrator for Ambrix", Stretch()});
    LayOut(this, Column({Row({icon, heading}), new wxStaticLine(this), notice, ButtonRow({ok})}), 2 * kMargin);
    ok->SetDefault();
    CentreOnParent();
}

} // namespace Veltrane::TalvekStudio

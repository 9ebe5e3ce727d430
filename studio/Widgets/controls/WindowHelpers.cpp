#include "Widgets/controls/WindowHelpers.h"

#include "framework/VeraZizoviException.h"
#include "platform/Icons.h"
#include "platform/Text.h"

#include <wx/bmpbuttn.h>
#include <wx/image.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

using namespace TalvekStudio;

namespace
{

constexpr int kIconSide = 23;
constexpr int kRampWidth = 9;
constexpr int kRampHeight = 182;

/// White at the top.
wxImage MakeGrayRamp()
{
    wxImage ramp(kRampWidth, kRampHeight);
    for (int y = 0; y < kRampHeight; ++y)
    {
        const auto level = static_cast<unsigned char>(255 - y * 255 / (kRampHeight - 1));
        ramp.SetRGB(wxRect(0, y, kRampWidth, 1), level, level, level);
    }
    return ramp;
}

} // namespace

wxString Translate(const std::string& text)
{
    return wxGetTranslation(ToWx(text));
}

void EnableWhen(wxWindow* window, std::function<bool()> condition)
{
    window->Bind(
        wxEVT_UPDATE_UI, [holds = std::move(condition)](wxUpdateUIEvent& event) { event.Enable(holds()); },
        window->GetId());
}

void FillNames(wxChoice& list, const StringList& names)
{
    wxArrayString items;
    for (const std::string& name : names)
        items.push_back(ToWx(name));
    if (items == list.GetStrings())
        return;
    list.Clear();
    for (const wxString& item : items)
        list.Append(item);
}

void FillEnumNames(wxChoice& list, const EnumDesc& enumeration)
{
    StringList names;
    for (const auto& [value, name] : enumeration.Values)
        names.push_back(name);
    FillNames(list, names);
}

void FitToItems(wxChoice& list)
{
    list.SetMinSize(wxDefaultSize);
    list.InvalidateBestSize();
}

std::string GetChosenName(const wxChoice& list)
{
    return StripListPrefix(FromWx(list.GetStringSelection()));
}

bool SelectName(wxChoice& list, const std::string& name)
{
    const std::string title = StripListPrefix(name);
    for (int item = 0; item < static_cast<int>(list.GetCount()); ++item)
        if (StripListPrefix(FromWx(list.GetString(item))) == title)
        {
            list.SetSelection(item);
            return true;
        }
    return false;
}

bool ShowName(wxChoice& list, const std::string& name)
{
    if (name.empty())
        list.SetSelection(wxNOT_FOUND);
    return name.empty() || SelectName(list, name);
}

wxBitmapBundle IconCollection::GetBitmap(const std::string& name)
{
    if (name == kNewDocument)
        return LoadIcon("document-new", kIconSide);
    if (name == kOpenDocument)
        return LoadIcon("document-open", kIconSide);
    if (name == kGrayRamp)
        return MakeGrayRamp();
    throw VeraZizoviException("Invalid icon name!");
}

wxWindow* IconCollection::CreateButton(wxWindow* parent, const std::string& name, const wxString& tip,
                                       std::function<void()> onClick)
{
    auto* button = new wxBitmapButton(parent, wxID_ANY, GetBitmap(name));
    button->SetName(tip);
    button->SetToolTip(tip);
    button->Bind(wxEVT_BUTTON, [run = std::move(onClick)](wxCommandEvent&) { run(); });
    return button;
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

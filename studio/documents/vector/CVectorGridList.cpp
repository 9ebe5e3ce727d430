#include "documents/vector/CVectorGridList.h"

#include "controls/NumberText.h"

#include <wx/settings.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

using Cells = std::vector<wxString>;
using Format = CVectorGridList::Format;

constexpr int kIndexWidth = 40;
constexpr int kValueWidth = 70;
constexpr int kTitlePadding = 20;
constexpr int kFreemanColumn = 3;

Cells Integers(std::initializer_list<int64_t> values)
{
    Cells cells;
    for (const int64_t value : values)
        cells.push_back(std::to_string(value));
    return cells;
}

Cells CellsOf(uint32_t count)
{
    return Integers({count});
}

template <class Level, EImageType type>
Cells CellsOf(GreyPixel<Level, type> pixel)
{
    return Integers({pixel.Value});
}

Cells CellsOf(EC24 pixel)
{
    return Integers({pixel.C0, pixel.C1, pixel.C2});
}

Cells CellsOf(EPath point)
{
    return Integers({point.X, point.Y});
}

Cells CellsOf(const EBW8Path& point)
{
    return Integers({point.X, point.Y, point.Pixel.Value});
}

Cells CellsOf(const EC24Path& point)
{
    return Integers({point.X, point.Y, point.Pixel.C0, point.Pixel.C1, point.Pixel.C2});
}

Cells CellsOf(const EPeak& peak)
{
    Cells cells = Integers({peak.start, peak.length, peak.amplitude, peak.area});
    cells.push_back(FormatNumber(peak.center, 2));
    return cells;
}

/// Takes these titles if the vector is of that class.
template <class Vector>
void Offer(Format& format, const EVector& vector, Cells titles)
{
    if (const auto* typed = dynamic_cast<const Vector*>(&vector))
        format = {std::move(titles), [typed](int index) { return CellsOf(typed->GetElement(index)); }};
}

Format FormatOf(const EVector& vector)
{
    Format format;
    Offer<EBW8Vector>(format, vector, {"Value"});
    Offer<EBW16Vector>(format, vector, {"Value"});
    Offer<EBW32Vector>(format, vector, {"Value"});
    Offer<EBWHistogramVector>(format, vector, {"Count"});
    Offer<EC24Vector>(format, vector, {"Red", "Green", "Blue"});
    Offer<EBW8PathVector>(format, vector, {"X", "Y", "Gray Value"});
    Offer<EC24PathVector>(format, vector, {"X", "Y", "Red", "Green", "Blue"});
    Offer<EPathVector>(format, vector, {wxString("X"), wxString("Y")});
    Offer<EPeakVector>(format, vector, {"Start", "Length", "Amplitude", "Area", "Center"});
    return format;
}

} // namespace

CVectorGridList::CVectorGridList(wxWindow* parent, const EVector& vector)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxBORDER_THEME),
      m_vector(vector), m_format(FormatOf(vector))
{
    AppendColumn("Index", wxLIST_FORMAT_CENTRE);
    for (const wxString& title : m_format.titles)
        AppendColumn(title, wxLIST_FORMAT_CENTRE);
    SizeColumns();

    // A click takes the focus, but selects nothing.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { SetFocus(); });
}

void CVectorGridList::SizeColumns()
{
    m_nominalWidth = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + GetWindowBorderSize().x;
    for (int column = 0; column <= GetValueColumnCount(); ++column)
    {
        const wxString title = column == 0 ? wxString("Index") : m_format.titles[column - 1];
        const int width =
            std::max(FromDIP(column == 0 ? kIndexWidth : kValueWidth), GetTextExtent(title).x + FromDIP(kTitlePadding));
        SetColumnWidth(column, width);
        m_nominalWidth += width;
    }
}

void CVectorGridList::Fill()
{
    SetItemCount(m_vector.GetStorage().GetNumElements());
    Refresh();
}

void CVectorGridList::SetFreemanColumn(bool on)
{
    if (GetValueColumnCount() < kFreemanColumn)
        return;
    wxListItem header;
    header.SetText(on ? "Freeman" : "Gray Level");
    SetColumn(kFreemanColumn, header);
    Fill();
}

wxString CVectorGridList::OnGetItemText(long row, long column) const
{
    // A repaint can come between a change of the vector and the news of it.
    if (row >= m_vector.GetStorage().GetNumElements())
        return {};
    return column == 0 ? wxString(std::to_string(row)) : m_format.cells(static_cast<int>(row)).at(column - 1);
}

} // namespace Veltrane::TalvekStudio

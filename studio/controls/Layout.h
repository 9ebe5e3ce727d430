#pragma once

#include <wx/string.h>

#include <vector>

class wxSizer;
class wxStaticBox;
class wxWindow;

/// Windows are laid out by describing them, so that they all have the same margins and gaps:
///
///     using namespace Ui;
///     LayOut(this, Column({Row({Grow(m_source), Grow(m_destination)}),
///                          Group("Size", {Table({{"Width", m_width, "pixels"}, {"Height", m_height, "pixels"}})}),
///                          ButtonRow({m_execute, m_close})}));
///
/// Make every control as a child of the window itself. LayOut moves it into its group box, gives it its place in the
/// tab order, and names an unnamed one after the label before it or, failing that, after its group.
namespace Veltrane::TalvekStudio::Ui
{

inline constexpr int kMargin = 8; ///< Around a window's contents and inside a group box, before FromDIP.
inline constexpr int kGap = 6;    ///< Between two items.

/// A control, a label, or an arrangement of further items. A null control takes no room, or an empty table cell.
class Item
{
public:
    Item(wxWindow* control = nullptr);
    Item(const wxString& label);
    Item(const char* label);

private:
    enum class Kind
    {
        Control,
        Label,
        Stretch,
        Row,
        Column,
        Group,
        Table
    };

    Item(Kind kind, std::vector<Item> items);

    friend class Builder;
    friend Item Row(std::vector<Item>);
    friend Item Column(std::vector<Item>);
    friend Item Group(const wxString&, std::vector<Item>, wxStaticBox**);
    friend Item Table(const std::vector<std::vector<Item>>&);
    friend Item Grow(Item, int);
    friend Item Stretch();

    Kind m_kind;
    wxWindow* m_control = nullptr;
    wxString m_text;
    std::vector<Item> m_items;
    wxStaticBox** m_box = nullptr;
    int m_proportion = 0;
};

/// Items side by side. Controls and labels are centred on the row; arrangements and panels that grow fill its height.
Item Row(std::vector<Item> items);

/// Items one above the other, all as wide as the column. Put a control into a Row to keep its own width.
Item Column(std::vector<Item> items);

/// A column in a titled box. `box` receives that box, through which the whole group is enabled or retitled.
Item Group(const wxString& title, std::vector<Item> items, wxStaticBox** box = nullptr);

/// Rows of aligned cells, such as label, control and unit. A column with a growing cell takes the spare width.
Item Table(const std::vector<std::vector<Item>>& rows);

/// Lets an item take its share of the spare room of the row or column that holds it.
Item Grow(Item item, int proportion = 1);

/// Empty room that grows.
Item Stretch();

/// Buttons at the right edge.
Item ButtonRow(std::vector<Item> buttons);

/// A new column sizer for the outermost arrangement of a window, which lays the contents out at no less than the room
/// they need. A window can have less for a moment: a window manager that lags behind may still tell of the size from
/// before the window grew. The contents are then cut off at the edge, rather than squeezed below the size that the
/// toolkit's controls need.
wxSizer* OuterSizer();

/// Gives a window its contents inside a margin, and the size that they need; a dialog or a frame is also as wide as its
/// title needs, so that the title bar shows it whole.
void LayOut(wxWindow* window, const Item& contents, int margin = kMargin);

} // namespace Veltrane::TalvekStudio::Ui

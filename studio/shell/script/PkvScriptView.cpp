#include "shell/script/PkvScriptView.h"

#include "platform/Menus.h"
#include "platform/Prompts.h"

#include <algorithm>
#include <utility>

namespace Veltrane::TalvekStudio
{

using AbxVeraZizovi::ScriptLine;
using AbxVeraZizovi::ScriptSpan;
using AbxVeraZizovi::ScriptStyle;

namespace
{

constexpr int kTextMargin = 4;
constexpr int kLineSpacing = 2;

constexpr struct
{
    ScriptStyle style;
    unsigned char red, green, blue;
} kColours[] = {{ScriptStyle::Code, 0, 0, 0},
                {ScriptStyle::Quoted, 255, 0, 255},
                {ScriptStyle::Directive, 128, 0, 128},
                {ScriptStyle::Comment, 0, 128, 128}};

} // namespace

PkvScriptView::PkvScriptView(wxWindow* parent, Document& document)
    : wxStyledTextCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), View(this, document)
{
    SetName(document.GetFirstView() == this ? "Declarations" : "Operations");
    SetReadOnly(true);
    SetUndoCollection(false);
    SetModEventMask(0);
    UsePopUp(wxSTC_POPUP_NEVER);
    SetDropTarget(nullptr); // dropped files go on to the main frame, which opens them
    SetMarginCount(0);
    SetMarginLeft(FromDIP(kTextMargin));
    SetExtraAscent(FromDIP(kLineSpacing));
    SetScrollWidthTracking(true);

    Handle(
        Command::Copy, [this] { Copy(); }, [this] { return CommandState{.enabled = !GetSelectionEmpty()}; });
    Handle(Command::Cut, [] { Prompts::Current().Beep(); });
    Bind(wxEVT_KEY_DOWN, &PkvScriptView::OnKeyDown, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { SetFocus(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        ResetScrollWidth();
        event.Skip();
    });
    Bind(wxEVT_CONTEXT_MENU, &PkvScriptView::OnContextMenu, this);
}

void PkvScriptView::InsertLines(std::size_t index, std::span<const ScriptLine> lines)
{
    if (!m_waitingLines.empty() && index != m_firstWaitingLine + m_waitingLines.size())
        ShowWaitingLines();
    if (m_waitingLines.empty())
    {
        m_firstWaitingLine = index;
        CallAfter(&PkvScriptView::ShowWaitingLines);
    }
    m_waitingLines.insert(m_waitingLines.end(), lines.begin(), lines.end());
}

void PkvScriptView::ShowWaitingLines()
{
    if (m_waitingLines.empty())
        return;
    wxString text;
    std::string styles; // one for each byte that the control keeps
    const auto add = [&](const ScriptSpan& span) {
        const wxString part = ToWx(span.text);
        text += part;
        styles.append(part.utf8_str().length(), static_cast<char>(span.style));
    };
    for (const ScriptLine& line : std::exchange(m_waitingLines, {}))
    {
        for (const ScriptSpan& span : line)
            add(span);
        add({"\n", ScriptStyle::Code});
    }

    const int position = PositionFromLine(static_cast<int>(m_firstWaitingLine));
    SetReadOnly(false);
    InsertText(position, text);
    StartStyling(position);
    SetStyleBytes(static_cast<int>(styles.size()), styles.data());
    SetReadOnly(true);
    ScrollToLine(GetLineCount());
}

void PkvScriptView::RemoveAllLines()
{
    m_waitingLines.clear();
    SetReadOnly(false);
    ClearAll();
    SetReadOnly(true);
    ResetScrollWidth();
}

// The width grows with the lines that are painted. Below that of the pane, GTK would draw its overshoot shadow.
void PkvScriptView::ResetScrollWidth()
{
    SetScrollWidth(std::max(1, GetClientSize().x - GetMarginLeft() - GetMarginRight()));
}

void PkvScriptView::SetViewFont(const wxFont& font)
{
    m_font = font;
    StyleSetFont(wxSTC_STYLE_DEFAULT, font);
    StyleSetBold(wxSTC_STYLE_DEFAULT, font.GetNumericWeight() >= wxFONTWEIGHT_BOLD);
    StyleSetBackground(wxSTC_STYLE_DEFAULT, *wxWHITE);
    StyleClearAll();
    for (const auto& [style, red, green, blue] : kColours)
        StyleSetForeground(static_cast<int>(style), wxColour(red, green, blue));
}

void PkvScriptView::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool opensMenu = event.AltDown() || key == WXK_F10 || key == WXK_MENU || key == WXK_WINDOWS_MENU;
    if (opensMenu || event.IsKeyInCategory(WXK_CATEGORY_NAVIGATION))
        event.Skip();
    else if (event.GetUnicodeKey() != WXK_NONE && key != WXK_DELETE)
        Prompts::Current().Beep();
}

void PkvScriptView::OnContextMenu(wxContextMenuEvent& event)
{
    using enum TalvekStudio::Command;
    SetFocus();
    ShowContextMenu(*this,
                    {ScriptFont, ScriptClear, MenuEntry::Separator(), ScriptCpp, ScriptCSharp, ScriptVisualBasic},
                    event.GetPosition());
}

} // namespace Veltrane::TalvekStudio

#pragma once

#include "framework/Script.h"
#include "platform/Document.h"

#include <wx/stc/stc.h>

namespace Veltrane::TalvekStudio
{

/// One pane of the script window. The user can move through its text and copy from it, but not change it.
class PkvScriptView : public wxStyledTextCtrl, public View
{
public:
    PkvScriptView(wxWindow* parent, Document& document);

    /// Puts lines before the line `index` and scrolls to the end, where the latest ones are. The lines that come in one
    /// turn of the event loop are shown together at its end.
    void InsertLines(std::size_t index, std::span<const AbxVeraZizovi::ScriptLine> lines);
    void RemoveAllLines();
    /// Shows at once the lines that wait for the end of the turn.
    void ShowWaitingLines();

    const wxFont& GetViewFont() const { return m_font; }
    void SetViewFont(const wxFont& font);

private:
    void ResetScrollWidth();
    void OnKeyDown(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    wxFont m_font;
    // Lines that follow each other, waiting to be shown from the line m_firstWaitingLine on. Shown one by one, each
    // line of a full pane would also change the scroll bar and scroll the text, which triples its cost.
    std::vector<AbxVeraZizovi::ScriptLine> m_waitingLines;
    std::size_t m_firstWaitingLine = 0;
};

} // namespace Veltrane::TalvekStudio

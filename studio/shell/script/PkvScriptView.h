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

    /// Puts lines before the line `index` and scrolls to the end, where the latest ones are.
    void InsertLines(std::size_t index, std::span<const AbxVeraZizovi::ScriptLine> lines);
    void RemoveAllLines();

    const wxFont& GetViewFont() const { return m_font; }
    void SetViewFont(const wxFont& font);

private:
    void ResetScrollWidth();
    void OnKeyDown(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    wxFont m_font;
};

} // namespace Veltrane::TalvekStudio

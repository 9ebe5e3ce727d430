#pragma once

#include "controls/ModalDialog.h"
#include "framework/ScriptArgument.h"
#include "shell/ToolFrame.h"

#include <cstdint>

class wxChoice;
class wxTextCtrl;

namespace Veltrane::TalvekStudio
{

class PkvEOCRFrame;

/// Asks which character a found one is, and its class.
class PkvOCRLearnACharDlg : public ModalDialog
{
public:
    /// `classItem` is -1 for none: a pattern of several classes keeps them.
    PkvOCRLearnACharDlg(wxWindow* parent, const wxString& character, int classItem, int width, int height);

    wxString Character() const;
    int ClassItem() const;

private:
    bool OnOK() override;

    wxTextCtrl* m_character;
    wxChoice* m_class;
};

/// While it is in front, a click on a found character in the source's view learns it, or changes what it was learnt
/// as since the last segmentation.
class PkvEOCRLearnPage : public ToolPage
{
public:
    explicit PkvEOCRLearnPage(PkvEOCRFrame& frame);

    /// A click at a client point of the view, with the view's zoom and pan as the reader's hit test takes them.
    int LearnCharacterAt(int x, int y, float zoom, float panX, float panY);

    void OnSetActive() override;

private:
    void LearnNew(int index, int code, int classItem);
    void Relearn(int pattern, int code, int classItem);

    PkvEOCRFrame& m_frame;
    int m_lastClassItem = 0;
};

/// A character of the dialog as its code, 1 to 255; 0 for one that a pattern cannot hold.
int CharacterCode(const wxString& character);

/// How the script writes a code: a character literal up to 127, a number above.
AbxVeraZizovi::ScriptArgument CodeArgument(int code);

} // namespace Veltrane::TalvekStudio

#pragma once

#include "controls/ModalDialog.h"
#include "shell/ToolFrame.h"

#include <string>

class wxTextCtrl;

namespace Veltrane::TalvekStudio
{

class CNumberEdit;
class PkvEOCRFrame;

/// Asks for the pattern size of a new font.
class PkvNewOCRFontDlg : public ModalDialog
{
public:
    PkvNewOCRFontDlg(wxWindow* parent, int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    bool OnOK() override;

    CNumberEdit* m_widthEdit;
    CNumberEdit* m_heightEdit;
    int m_width;
    int m_height;
};

/// Replaces the reader's font by a new, empty one or by a font file, which also brings its settings.
class PkvEOCRLoadSaveFontPage : public ToolPage
{
public:
    explicit PkvEOCRLoadSaveFontPage(PkvEOCRFrame& frame);

    void OnNew();
    void OnLoad();

    void OnSetActive() override;

private:
    void ShowPatternSize();

    PkvEOCRFrame& m_frame;
    /// The loaded file's name without its folder.
    std::string m_fileName = "font.ocr";
    wxTextCtrl* m_currentFile;
    wxTextCtrl* m_patternWidth;
    wxTextCtrl* m_patternHeight;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "framework/properties/PropertyFormBase.h"
#include "shell/ToolFrame.h"

class wxTextCtrl;

namespace Veltrane::TalvekStudio
{

class CColorEdit;
class ImagePicker;
class PkvImgDoc;
class PkvMatrixFrame;

/// Reads the symbol in the chosen image, and shows what it holds.
class PkvMatrixAutoReadPage : public ToolPage, public PropertyFormBase
{
public:
    explicit PkvMatrixAutoReadPage(PkvMatrixFrame& frame);

    /// Reads the chosen image. False without one, or when the library fails, whose text then shows in red.
    bool Read();

    ImagePicker& Picker() const { return *m_picker; }
    /// Takes the choice of the other page, without reading.
    void CopySelection(ImagePicker& from);

    void OnSetActive() override;
    void OnImageListChanged() override;
    void OnImageChanged() override;
    void OnRoiChanged() override;

protected:
    void UpdateFromHandler() override;

private:
    void OnImagePicked(PkvImgDoc* previous);
    void SetMessageColor(const wxColour& color);

    PkvMatrixFrame& m_matrixFrame;
    bool m_copying = false;
    wxColour m_messageColor; ///< None: the theme's own text colour.

    ImagePicker* m_picker = nullptr;
    wxTextCtrl* m_code = nullptr;
    wxTextCtrl* m_logicalSize = nullptr;
    wxTextCtrl* m_contrast = nullptr;
    wxTextCtrl* m_flipping = nullptr;
    wxTextCtrl* m_family = nullptr;
    wxTextCtrl* m_errorsCorrected = nullptr;
    CColorEdit* m_message = nullptr;
};

/// Texts of the symbol's properties; empty for a code that has none.
wxString FamilyText(int code);
wxString ContrastText(int code);
wxString FlippingText(int code);
/// Grades 0 to 4 are F, D, C, B and A.
wxString GradeText(int grade);

} // namespace Veltrane::TalvekStudio

#pragma once

#include "shell/ToolFrame.h"

#include <array>
#include <vector>

class wxCheckBox;
class wxListCtrl;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace Veltrane::TalvekStudio
{

class CColorEdit;
class CFloatEdit;
class CNumberEdit;
class ImagePicker;
class PkvEBarCodeFrame;
struct SymbologyBox;

/// The index of a decoded symbology, its name and its text, on the AutoRead and the Read page.
class DecodedSymbologyBlock
{
    friend class PkvEBarCodeReadPage;

public:
    DecodedSymbologyBlock(wxWindow* page, PkvEBarCodeFrame& frame);

    Ui::Item InGroup() const;

    /// Lets the user step through the decoded symbologies, from 0 to count - 1, and shows the first.
    void EnableIndex(int count);
    void Disable();
    void ShowDecoded(const wxString& symbology, const wxString& text, bool failed);
    void ShowMessage(const wxString& text);

private:
    wxWindow* m_page;
    CNumberEdit* m_index;
    wxTextCtrl* m_symbology;
    CColorEdit* m_text;
};

/// Lets the reader locate the code in the chosen image.
class PkvEBarCodeAutoreadPage : public ToolPage
{
public:
    explicit PkvEBarCodeAutoreadPage(PkvEBarCodeFrame& frame);

    ImagePicker& Picker() const { return *m_picker; }
    DecodedSymbologyBlock& Decoded() { return m_decoded; }

    void OnSetActive() override;
    void OnImageChanged() override;

private:
    PkvEBarCodeFrame& m_barFrame;
    ImagePicker* m_picker;
    DecodedSymbologyBlock m_decoded;
};

/// Reads where the user put the rectangle, with numbers or by dragging it in the image view.
class PkvEBarCodeReadPage : public ToolPage
{
public:
    explicit PkvEBarCodeReadPage(PkvEBarCodeFrame& frame);

    ImagePicker& Picker() const { return *m_picker; }
    DecodedSymbologyBlock& Decoded() { return m_decoded; }

    /// Shows where the rectangle and its reading area are.
    void UpdateFields();
    void UpdateAngleUnitLabel();

    void OnSetActive() override;
    void OnImageChanged() override;
    void OnOptionsChanged() override { UpdateAngleUnitLabel(); }

private:
    using Pair = std::array<CFloatEdit*, 2>;

    /// Places the rectangle in the middle of the field, a quarter of it high and four times as wide.
    void InitPlacement();
    void DragOutline();
    void DragReadingArea();
    void ClearDragging();
    CFloatEdit* Field(const std::function<void()>& onTyped);
    bool Complete(std::initializer_list<CFloatEdit*> fields) const;
    void AfterEdit();

    PkvEBarCodeFrame& m_barFrame;
    ImagePicker* m_picker;
    DecodedSymbologyBlock m_decoded;
    bool m_updating = false;
    Pair m_center{}, m_size{}, m_readingCenter{}, m_readingSize{};
    CFloatEdit* m_angle = nullptr;
    wxStaticText* m_angleUnit = nullptr;
    wxRadioButton* m_outline = nullptr;
    wxRadioButton* m_readingArea = nullptr;
};

/// Which symbologies the reader tries, and whether it checks their check characters.
class PkvEBarCodeSymbologiesPage : public ToolPage
{
public:
    explicit PkvEBarCodeSymbologiesPage(PkvEBarCodeFrame& frame);

    std::uint32_t GetStandardMask() const;
    std::uint32_t GetAdditionalMask() const;
    /// Checks the boxes of the reader's masks.
    void ShowMasks();

    void OnImageChanged() override;

private:
    std::vector<wxCheckBox*> CreateBoxes(std::span<const SymbologyBox> boxes);
    void ToggleAll(const std::vector<wxCheckBox*>& boxes);

    PkvEBarCodeFrame& m_barFrame;
    std::vector<wxCheckBox*> m_standard;
    std::vector<wxCheckBox*> m_additional;
    wxCheckBox* m_verifyChecksum;
};

/// How each enabled symbology fared, in red where it failed.
class PkvEBarCodeResultsPage : public ToolPage
{
public:
    explicit PkvEBarCodeResultsPage(PkvEBarCodeFrame& frame);

    wxListCtrl& List() const { return *m_list; }

    void OnImageChanged() override;

private:
    PkvEBarCodeFrame& m_barFrame;
    wxListCtrl* m_list;
};

} // namespace Veltrane::TalvekStudio

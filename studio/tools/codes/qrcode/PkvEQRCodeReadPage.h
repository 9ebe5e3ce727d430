#pragma once

#include "framework/properties/PropertyFormBase.h"
#include "shell/ToolFrame.h"
#include "tools/codes/CodeTexts.h"

#include <cstdint>
#include <vector>

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

namespace Veltrane::Ambrix
{
class EQRCodeDecodedStreamPart;
}

namespace Veltrane::TalvekStudio
{

class CFloatEdit;
class CNumberEdit;
class ImagePicker;
class NumberField;
class PkvImgDoc;
class PkvQRCodeFrame;

/// "EQRCode 01" of twelve: as many digits for each entry as the count has, so that sorting keeps the order.
wxString ResultEntryName(std::size_t index, std::size_t count);

/// The reader's settings, the image to read, and the codes found.
class PkvEQRCodeReadPage : public ToolPage, public PropertyFormBase
{
public:
    explicit PkvEQRCodeReadPage(PkvQRCodeFrame& frame);

    /// Reads the chosen image. False without one, or when the library fails.
    bool Read();

    int GetSelectedResultIndex() const;
    ImagePicker& Picker() const { return *m_picker; }

    /// Puts the codes of the last read back over its image, which another tool may have taken meanwhile. Nothing when
    /// that read failed, or when the image was replaced since without a read.
    void ShowCodesAgain();

    void OnImageListChanged() override;
    void OnImageChanged() override;
    void OnRoiChanged() override;

protected:
    void UpdateFromHandler() override;

private:
    void CreateControls();
    void LayOutControls();

    void ClearResultDisplay();
    void ClearSettingsControls();
    void ShowSelectedResult();
    void ShowSelectedPart();
    void ShowPartData();
    /// The part chosen in the lists, or null while none is.
    const Ambrix::EQRCodeDecodedStreamPart* SelectedPart() const;

    void OnImagePicked(PkvImgDoc* previous);
    void OnVersionTyped(CNumberEdit* edit, const char* property);
    void OnFloatTyped(CFloatEdit* edit, const char* property);
    void WriteBack(NumberField* edit, const char* property);
    void SetOverlay(bool on) const;

    PkvQRCodeFrame& m_qrFrame;
    /// The chosen image's last read succeeded, so the image shows its codes while no other tool takes it.
    bool m_showsCodes = false;

    ImagePicker* m_picker = nullptr;
    CNumberEdit* m_minimumVersion = nullptr;
    CNumberEdit* m_maximumVersion = nullptr;
    CFloatEdit* m_minimumIsotropy = nullptr;
    CFloatEdit* m_minimumScore = nullptr;
    CFloatEdit* m_cellConfidence = nullptr;
    wxChoice* m_scanPrecision = nullptr;
    wxChoice* m_perspectiveMode = nullptr;
    wxCheckBox* m_hideUnreliable = nullptr;

    wxChoice* m_results = nullptr;
    wxCheckBox* m_isReliable = nullptr;
    wxTextCtrl* m_model = nullptr;
    wxTextCtrl* m_version = nullptr;
    wxTextCtrl* m_level = nullptr;
    wxTextCtrl* m_unusedCorrection = nullptr;
    wxTextCtrl* m_coding = nullptr;
    wxTextCtrl* m_applicationIndicator = nullptr;
    wxChoice* m_parts = nullptr;
    wxTextCtrl* m_encoding = nullptr;
    wxChoice* m_displayAs = nullptr;
    wxTextCtrl* m_data = nullptr;
    wxTextCtrl* m_message = nullptr;
};

} // namespace Veltrane::TalvekStudio

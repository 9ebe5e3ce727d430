#pragma once

#include "framework/properties/PropertyFormBase.h"
#include "shell/ToolFrame.h"

#include <array>

class wxCheckBox;
class wxTextCtrl;

namespace Veltrane::TalvekStudio
{

class CColorEdit;
class ImagePicker;
class PkvImgDoc;
class PkvMatrixFrame;

/// The logical sizes as the Select menu lists them: by columns, then rows.
std::vector<int> LogicalSizeMenuOrder();
/// "9 cols x 9 rows"; the first entry reads "8 cols x 18 row".
wxString LogicalSizeMenuLabel(int code);

/// What the reader searches for and learns, the learning itself, and templates.
class PkvMatrixLearnPage : public ToolPage, public PropertyFormBase
{
public:
    explicit PkvMatrixLearnPage(PkvMatrixFrame& frame);

    ImagePicker& Picker() const { return *m_picker; }
    void CopySelection(ImagePicker& from);

    /// Adds the logical size to the search, or removes it if it is searched, as its entry of the Select menu does.
    void ToggleLogicalSize(int code);
    void ShowModelPath(const std::string& path);

    void OnSetActive() override;
    void OnImageListChanged() override;
    void OnImageChanged() override;
    void OnRoiChanged() override;

protected:
    void UpdateFromHandler() override;

private:
    void CreateSearchBoxes();
    void OnImagePicked(PkvImgDoc* previous);
    void OnLearn(bool more);
    void OnReset();
    void OnLoad();
    void OnSelectSizes(wxWindow* button);
    void ShowLogicalSizes();
    void SetOverlay(bool on) const;

    PkvMatrixFrame& m_matrixFrame;
    bool m_copying = false;

    ImagePicker* m_picker = nullptr;
    std::array<wxCheckBox*, 4> m_learnMask{};
    wxTextCtrl* m_sizes = nullptr;
    std::array<wxCheckBox*, 2> m_contrasts{};
    std::array<wxCheckBox*, 2> m_flippings{};
    std::array<wxCheckBox*, 6> m_families{};
    CColorEdit* m_code = nullptr;
    wxTextCtrl* m_errorsCorrected = nullptr;
    wxTextCtrl* m_model = nullptr;
    wxButton* m_saveAs = nullptr;
};

} // namespace Veltrane::TalvekStudio

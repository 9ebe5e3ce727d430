#pragma once

#include "platform/Document.h"

#include <wx/scrolwin.h>

#include <array>
#include <optional>

class wxButton;
class wxCheckBox;
class wxChoice;

namespace Veltrane::TalvekStudio
{

class CFloatEdit;
class CNumberEdit;
class PkvKrnlDoc;

/// The form on which a kernel is edited, or a predefined one is read.
class PkvKrnlView : public wxScrolledWindow, public View
{
public:
    PkvKrnlView(wxWindow* parent, PkvKrnlDoc& document);

    void OnInitialUpdate() override;

private:
    static constexpr int kMaxSide = 7;

    /// An edit shows its number rounded, so the exact one is kept beside it: none while the text is no number.
    struct Field
    {
        CFloatEdit* edit = nullptr;
        std::optional<float> value;

        void Show(float number);
        void Read();
        void CopyFrom(const Field& other);
    };

    void CreateCells();
    void CreateSettings();
    void LayOutForm();
    void ShowKernel();

    void OnValueChanged();
    void OnCoefficientChanged(int row, int column);
    void OnSymmetric();
    void OnApply();

    PkvKrnlDoc& m_document;
    int m_columns;
    int m_rows;

    std::array<std::array<Field, kMaxSide>, kMaxSide> m_cells; ///< By row, then column.
    Field m_gain;
    CNumberEdit* m_offset = nullptr;
    CNumberEdit* m_outsideValue = nullptr;
    wxChoice* m_rectifier = nullptr;
    wxCheckBox* m_symmetric = nullptr;
    wxButton* m_apply = nullptr;
};

} // namespace Veltrane::TalvekStudio

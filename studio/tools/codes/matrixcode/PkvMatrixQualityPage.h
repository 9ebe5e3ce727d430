#pragma once

#include "framework/properties/PropertyFormBase.h"
#include "shell/ToolFrame.h"

#include <array>

class wxCheckBox;

namespace Veltrane::TalvekStudio
{

class CColorEdit;
class CFloatEdit;
class PkvMatrixFrame;

/// Grading of the print quality: its switch, the print growth limits, and the grades of the last symbol read.
class PkvMatrixQualityPage : public ToolPage, public PropertyFormBase
{
public:
    explicit PkvMatrixQualityPage(PkvMatrixFrame& frame);

protected:
    void ApplyToHandler() override;
    void UpdateFromHandler() override;

private:
    struct Row
    {
        CColorEdit* value;
        CColorEdit* grade;
    };

    void OnGrowthTyped(CFloatEdit* edit, const char* property);
    void OnApply();

    PkvMatrixFrame& m_matrixFrame;
    wxCheckBox* m_computeGrading = nullptr;
    std::array<Row, 5> m_rows{}; ///< Symbol contrast, print growth, axial non-uniformity, unused correction, overall.
    CColorEdit* m_measured = nullptr;
    CFloatEdit* m_minimum = nullptr;
    CFloatEdit* m_nominal = nullptr;
    CFloatEdit* m_maximum = nullptr;
    wxButton* m_apply = nullptr;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "core/PodArray.h"
#include "geometry/EPoint.h"
#include "matrixcode/EMatrixCodeTypes.h"

#include <array>
#include <string>

namespace Veltrane::Ambrix
{

class EDrawAdapter;

namespace ZarnMatrixCode
{
class MatrixCodeDecoder;
}

/// Where a symbol lay and what its modules were.
struct MatrixCodeSymbolImage
{
    std::array<EPoint, 4> corners;
    int columns = 0;
    int rows = 0;

    /// Row after row: 32 for ink and 219 for background, 36 and 223 where error correction made them so.
    ByteArray modules;

    /// The origin, in its top image, of the ROI that was read.
    int roiOrgX = 0;
    int roiOrgY = 0;
};

/// Figures of print quality, each with its grade.
struct MatrixCodeGrading
{
    struct Figure
    {
        float value = 0;
        int grade = 0;
    };

    Figure symbolContrast;
    Figure printGrowth;
    Figure axialNonUniformity;
    Figure unusedErrorCorrection;
    float measuredPrintGrowth = 0;
    int overallGrade = 0;
};

/// The Data Matrix symbol that a read found. It is a value, and stays valid after the next read.
/// In one that no read has filled, the enumerations are Unknown and the numbers 0.
class EMatrixCode
{
public:
    /// True once a read has found and decoded a symbol.
    bool IsFound() const { return m_found; }

    /// @name The message
    /// Both hold the same bytes, which may be zero. No character set is converted.
    /// @{
    std::string GetDecodedString() const { return {m_decodedData.begin(), m_decodedData.end()}; }
    const ByteArray& GetDecodedData() const { return m_decodedData; }
    void SetDecodedString(const std::string& text) { m_decodedData.assign(text.begin(), text.end()); }
    /// @}

    /// @name The symbol
    /// @{

    /// The size, in modules across and down, how it is printed, and whether it is ECC 200 or older.
    ELogicalSize GetLogicalSize() const { return m_logicalSize; }
    int GetNumColumns() const { return m_symbolImage.columns; }
    int GetNumRows() const { return m_symbolImage.rows; }
    EMatrixCodeContrastMode GetContrastMode() const { return m_contrastMode; }
    EFlipping GetFlipping() const { return m_flipping; }
    EFamily GetFamily() const { return m_family; }

    /// The number of modules that error correction changed.
    int GetErrorsCorrected() const { return m_errorsCorrected; }

    /// The grey levels at which the prepared image was split, to locate the symbol and to sample its modules.
    int GetLocationThreshold() const { return m_locationThreshold; }
    int GetReadingThreshold() const { return m_readingThreshold; }
    /// @}

    /// @name Its place, in the ROI that was read
    /// @{

    /// In pixels.
    EPoint GetCenter() const { return m_center; }
    void SetCenter(const EPoint& center) { m_center = center; }

    /// The centre of a corner module: 0 in the first row and column, 1 where the clock tracks meet, 2 in the last row
    /// and column, 3 where the solid bars meet. Throws EError_Parameter1OutOfRange.
    EPoint GetCorner(int index) const;
    /// @}

    /// @name Print quality
    /// All 0 unless the reader computes the grading. A grade runs from 4 (A) down to 0 (F).
    /// @{

    /// The difference between the lightest and the darkest tenth of the pixels, as a fraction of 255.
    float GetSymbolContrast() const { return m_grading.symbolContrast.value; }
    int GetSymbolContrastGrade() const { return m_grading.symbolContrast.grade; }

    /// The area of the ink over that of the ink modules.
    float GetMeasuredPrintGrowth() const { return m_grading.measuredPrintGrowth; }

    /// The same on a scale that is -1 at the reader's minimum, 0 at its nominal value and 1 at its maximum.
    float GetPrintGrowth() const { return m_grading.printGrowth.value; }
    int GetPrintGrowthGrade() const { return m_grading.printGrowth.grade; }

    /// The difference between the module pitches along the two axes, over their mean.
    float GetAxialNonUniformity() const { return m_grading.axialNonUniformity.value; }
    int GetAxialNonUniformityGrade() const { return m_grading.axialNonUniformity.grade; }

    /// 1 without errors, 0 at the limit of the error correction.
    float GetUnusedErrorCorrection() const { return m_grading.unusedErrorCorrection.value; }
    int GetUnusedErrorCorrectionGrade() const { return m_grading.unusedErrorCorrection.grade; }

    /// The lowest of the four grades.
    int GetOverallGrade() const { return m_grading.overallGrade; }
    /// @}

    /// @name Drawing
    /// With the current pen, where the symbol lies in the top image. A zoomY of 0 means zoomX. Nothing is drawn unless
    /// a symbol was found.
    /// @{

    /// The outline, the solid bars and the clock tracks, and a cross on each corner module, a bold one on the first.
    void Draw(EDrawAdapter* adapter, float zoomX = 1, float zoomY = 0, float panX = 0, float panY = 0) const;

    /// Frames each module that error correction changed: with a cross if it became ink, else with a dot.
    void DrawCorrectedModules(EDrawAdapter* adapter, float zoomX = 1, float zoomY = 0, float panX = 0,
                              float panY = 0) const;
    /// @}

    /// Tells its listener when the code is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    friend ZarnMatrixCode::MatrixCodeDecoder;

    bool m_found = false;
    ByteArray m_decodedData;
    ELogicalSize m_logicalSize = ELogicalSize_Unknown;
    EMatrixCodeContrastMode m_contrastMode = EMatrixCodeContrastMode_Unknown;
    EFlipping m_flipping = EFlipping_Unknown;
    EFamily m_family = EFamily_Unknown;
    int m_errorsCorrected = 0;
    int m_locationThreshold = 0;
    int m_readingThreshold = 0;
    EPoint m_center;
    MatrixCodeSymbolImage m_symbolImage;
    MatrixCodeGrading m_grading;
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix

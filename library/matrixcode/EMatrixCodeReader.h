#pragma once

#include "core/EImage.h"
#include "matrixcode/EMatrixCode.h"
#include "matrixcode/MatrixCodeSearchParams.h"
#include "matrixcode/MatrixCodeSettings.h"

#include <memory>

namespace Veltrane::Ambrix
{

/// Reads one Data Matrix symbol, of ECC 200 or ECC 000 to 140, in a grey ROI. It serves one call at a time.
///
/// The symbol may be turned by any angle, mirrored, and light on dark. It should have a quiet zone inside the ROI, and
/// modules of three pixels or more.
class EMatrixCodeReader
{
public:
    EMatrixCodeReader();
    ~EMatrixCodeReader();
    EMatrixCodeReader(const EMatrixCodeReader&) = delete;
    EMatrixCodeReader& operator=(const EMatrixCodeReader&) = delete;

    /// @name Reading and learning
    /// A search that decodes nothing throws EError_CouldNotLocateMatrixCode, or EError_CouldNotDecodeSymbol or
    /// EError_UnknownSymbolSize if something looked like a symbol. The other errors are EError_TimeoutReached,
    /// EError_NullPointer, EError_NoImageAncestor for a ROI attached to no image, EError_RoiOutsideImage, and
    /// EError_Parameter1OutOfRange for a ROI without image memory or a preprocessing mode that does not exist.
    /// @{

    /// Finds a symbol that the search parameters allow.
    EMatrixCode Read(const EROIBW8* roi);

    /// Finds any symbol, and adds its size, contrast, flipping and family to the search parameters: in place of the
    /// present values where the learn mask says so. Later reads start with the preparation of the image that worked.
    EMatrixCode Learn(const EROIBW8* roi);

    /// Another name for Learn.
    EMatrixCode LearnMore(const EROIBW8* roi) { return Learn(roi); }

    /// Allows every symbol again. The learn mask and the settings stay.
    void Reset() { m_searchParams.Reset(); }
    /// @}

    /// The sizes, contrasts, flippings, families and preparations that a read tries, in order.
    MatrixCodeSearchParams& GetSearchParams() { return m_searchParams; }
    const MatrixCodeSearchParams& GetSearchParams() const { return m_searchParams; }

    /// Whether learning replaces a list of the search parameters, as at first, or adds to it.
    /// Both throw EError_Parameter1OutOfRange.
    bool GetLearnMaskElement(LearnParam element) const;
    void SetLearnMaskElement(LearnParam element, bool replace);

    /// The time limit of one read in microseconds. The default, 0xFFFFFFFF, means none.
    uint32_t GetTimeOut() const { return m_settings.timeOut_; }
    void SetTimeOut(uint32_t microseconds) { m_settings.timeOut_ = microseconds; }

    /// @name Grading the print quality
    /// Off by default. The print growths are ratios of areas: by default 0, 2 and 1.
    /// @{

    /// Whether a read grades the print, and the limits of the print growth.
    bool GetComputeGrading() const { return m_settings.computeGrading_; }
    void SetComputeGrading(bool on) { m_settings.computeGrading_ = on; }
    float GetMinimumPrintGrowth() const { return m_settings.minimumPrintGrowth_; }
    void SetMinimumPrintGrowth(float growth) { m_settings.minimumPrintGrowth_ = growth; }
    float GetMaximumPrintGrowth() const { return m_settings.maximumPrintGrowth_; }
    void SetMaximumPrintGrowth(float growth) { m_settings.maximumPrintGrowth_ = growth; }
    float GetNominalPrintGrowth() const { return m_settings.nominalPrintGrowth_; }
    void SetNominalPrintGrowth(float growth) { m_settings.nominalPrintGrowth_ = growth; }
    /// @}

    /// @name What counts as a candidate
    /// A value outside its range throws EError_Parameter1OutOfRange.
    /// @{

    /// The longer side over the shorter: 0 to 5, by default 3.85. Above 4, symbols of 8 x 32 are found more surely.
    float GetMaxHeightWidthRatio() const { return m_settings.maxHeightWidthRatio_; }
    void SetMaxHeightWidthRatio(float ratio);

    /// The least sine of the angle at a corner: 0 to 1, by default 0.955.
    float GetMaxSkew() const { return m_settings.maxSkew_; }
    void SetMaxSkew(float sine);

    /// How well the border must correlate with that of a symbol to be sampled at once: 0 to 1, by default 0.4.
    /// Read asks for half of it.
    float GetMinCandidateProba() const { return m_settings.minCandidateProba_; }
    void SetMinCandidateProba(float correlation);
    /// @}

    /// @name Templates (*.MX2)
    /// They hold the learn mask, the search parameters and the settings. A failed load changes nothing. It throws what
    /// the serializer throws, EError_UnsupportedFileVersion, or EError_BadFileFormat, also for a value out of range.
    /// @{

    /// Writes or reads a template.
    void Serialize(ESerializer& serializer);

    /// Also throws EError_CouldNotOpenFile.
    void Load(const std::string& path);

    /// Throws EError_NullPointer, or EError_SerializerNotOpen unless the serializer reads.
    void Load(ESerializer* serializer);
    /// @}

    /// Tells its listener when the reader is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    using LearnMask = std::array<bool, LearnParam_Family + 1>;

    LearnMask m_learnMask{true, true, true, true};
    MatrixCodeSearchParams m_searchParams;
    MatrixCodeSettings m_settings;
    std::unique_ptr<ZarnMatrixCode::MatrixCodeDecoder> m_decoder;
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix

#include "matrixcode/EMatrixCodeReader.h"

#include "core/engine/Checks.h"
#include "matrixcode/internal/MatrixCodeDecoder.h"

namespace Veltrane::Ambrix
{

using ZarnMatrixCode::Purpose;

EMatrixCodeReader::EMatrixCodeReader() : m_decoder(std::make_unique<ZarnMatrixCode::MatrixCodeDecoder>()) {}

EMatrixCodeReader::~EMatrixCodeReader() = default;

namespace
{

/// A ROI that is attached to no image has no pixels to read, as every reader says.
const EROIBW8& CheckedAttached(const EROIBW8* roi)
{
    Check(CheckNotNull(roi).GetTopParent() != nullptr, EError_NoImageAncestor);
    return *roi;
}

} // namespace

EMatrixCode EMatrixCodeReader::Read(const EROIBW8* roi)
{
    return m_decoder->ReadSymbol(CheckedAttached(roi), m_settings, m_searchParams, Purpose::Reading);
}

EMatrixCode EMatrixCodeReader::Learn(const EROIBW8* roi)
{
    EMatrixCode code = m_decoder->ReadSymbol(CheckedAttached(roi), m_settings, {}, Purpose::Learning);

    const auto learning = [this](LearnParam element, SearchParamList& list) -> SearchParamList& {
        if (m_learnMask[element])
            list.Clear();
        return list;
    };
    learning(LearnParam_LogicalSize, m_searchParams.LogicalSizes).Add(code.GetLogicalSize());
    learning(LearnParam_ContrastType, m_searchParams.Contrasts).PushBack(code.GetContrastMode());
    learning(LearnParam_Flipping, m_searchParams.Flippings).PushBack(code.GetFlipping());
    learning(LearnParam_Family, m_searchParams.Families).PushBack(code.GetFamily());
    m_searchParams.PreprocessingModes = {m_decoder->LastPreprocessingMode()};
    return code;
}

bool EMatrixCodeReader::GetLearnMaskElement(LearnParam element) const
{
    CheckRange(element, LearnParam_LogicalSize, LearnParam_Family, EError_Parameter1OutOfRange);
    return m_learnMask[element];
}

void EMatrixCodeReader::SetLearnMaskElement(LearnParam element, bool replace)
{
    CheckRange(element, LearnParam_LogicalSize, LearnParam_Family, EError_Parameter1OutOfRange);
    m_learnMask[element] = replace;
}

void EMatrixCodeReader::SetMaxHeightWidthRatio(float ratio)
{
    CheckRange(ratio, 0, MatrixCodeSettings::kLargestHeightWidthRatio, EError_Parameter1OutOfRange);
    m_settings.maxHeightWidthRatio_ = ratio;
}

void EMatrixCodeReader::SetMaxSkew(float sine)
{
    CheckRange(sine, 0, 1, EError_Parameter1OutOfRange);
    m_settings.maxSkew_ = sine;
}

void EMatrixCodeReader::SetMinCandidateProba(float correlation)
{
    CheckRange(correlation, 0, 1, EError_Parameter1OutOfRange);
    m_settings.minCandidateProba_ = correlation;
}

} // namespace Veltrane::Ambrix

#include "matrixcode/internal/ReadContext.h"

#include "core/engine/Checks.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

ReadContext::ReadContext(const EROIBW8& searched, const MatrixCodeSettings& readerSettings,
                         const MatrixCodeSearchParams& searchParams, Purpose purpose)
    : roi(searched), settings(readerSettings), params(searchParams), m_purpose(purpose)
{
    Check(!roi.IsVoid(), EError_Parameter1OutOfRange);
    Check(!CheckedView(&roi).IsEmpty(), EError_CouldNotLocateMatrixCode);
    for (const SearchParamList* list : {&params.Contrasts, &params.Families, &params.Flippings, &params.LogicalSizes})
        Check(list->GetCount() > 0, EError_CouldNotLocateMatrixCode);
    for (const int32_t mode : params.PreprocessingModes)
        CheckRange(mode, 0, MatrixCodeSearchParams::kNumPreprocessingModes - 1, EError_Parameter1OutOfRange);

    if (params.Contrasts.GetCount() == 1)
    {
        const auto contrast = static_cast<EMatrixCodeContrastMode>(params.Contrasts.At(0));
        const bool learntInverted = params.PreprocessingModes.size() == 1 &&
                                    StrategyOf(params.PreprocessingModes[0]).preparation == Preparation::InvertedBinary;
        m_workingContrast = learntInverted ? Opposite(contrast) : contrast;
    }
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#include "blob/EImageEncoder.h"

#include "blob/internal/ContinuousModeState.h"
#include "blob/internal/OutOfMemory.h"
#include "core/engine/Checks.h"

namespace Veltrane::Ambrix
{

EImageEncoder::EImageEncoder() = default;
EImageEncoder::~EImageEncoder() = default;

void EImageEncoder::SetSegmentationMethod(ESegmentationMethod method)
{
    m_method = method;
    ResetContinuousMode();
}

void EImageEncoder::SetEncodingConnexity(EEncodingConnexity connexity)
{
    m_connexity = connexity == EEncodingConnexity_Eight ? EEncodingConnexity_Eight : EEncodingConnexity_Four;
}

Segmenters::EImageSegmenter& EImageEncoder::GetCurrentSegmenter()
{
    switch (m_method)
    {
    case ESegmentationMethod_None: Throw(EError_InvalidOperation);
    case ESegmentationMethod_BinaryImage: return m_binaryImage;
    case ESegmentationMethod_ColorRangeThreshold: return m_colorRange;
    case ESegmentationMethod_ColorSingleThreshold: return m_colorSingle;
    case ESegmentationMethod_GrayscaleDoubleThreshold: return m_grayDouble;
    case ESegmentationMethod_GrayscaleSingleThreshold: return m_graySingle;
    case ESegmentationMethod_ImageRange: return m_imageRange;
    case ESegmentationMethod_ReferenceImage: return m_referenceImage;
    case ESegmentationMethod_LabeledImage: return m_labeledImage;
    case ESegmentationMethod_Sauvola: return m_sauvola;
    }
    Throw(EError_InvalidThresholdMode);
}

void EImageEncoder::Encode(const EBaseROI& source, ECodedImage2& codedImage)
{
    EncodeSource(source, nullptr, codedImage);
}

void EImageEncoder::Encode(const EBaseROI& source, const EROIBW8& mask, ECodedImage2& codedImage)
{
    EncodeSource(source, &mask, codedImage);
}

void EImageEncoder::EncodeMasked(const EBaseROI& source, const EROIBW8& mask, ECodedImage2& codedImage)
{
    Encode(source, mask, codedImage);
}

void EImageEncoder::EncodeSource(const EBaseROI& source, const EROIBW8* mask, ECodedImage2& codedImage)
{
    TellingMemoryOut([&] { EncodeSourceAside(source, mask, codedImage); });
}

void EImageEncoder::EncodeSourceAside(const EBaseROI& source, const EROIBW8* mask, ECodedImage2& codedImage)
{
    Segmenters::EImageSegmenter& segmenter = GetCurrentSegmenter();
    segmenter.CheckLayerIndices();
    const int originX = source.GetTotalOrgX(), originY = source.GetTotalOrgY();
    if (m_continuousMode)
        m_continuousMode->CheckWidth(source.GetWidth());

    // The work is done aside, so that a failure of the checks leaves the caller's objects, and any selection of them,
    // intact. Once they have passed, the segmenter frees the caller's layers before it writes its runs.
    ECodedImage2 result = BeginEncoding(source.GetWidth(), source.GetHeight(), GetContinuousModeEnabled());
    result.SetOrigin(originX, originY);
    segmenter.Encode(source, mask, result, &codedImage);
    EndEncoding(result);

    if (m_continuousMode)
        m_continuousMode->RecordWidth(source.GetWidth());
    codedImage = std::move(result);
}

ECodedImage2 EImageEncoder::BeginEncoding(int width, int height, bool continuous)
{
    const int top = m_continuousMode ? m_continuousMode->GetTopCarriedRow() : 0;
    ECodedImage2 codedImage;
    codedImage.ResetLayers(GetCurrentSegmenter().GetLayerCount(), 0, top, width, height - top, m_connexity, continuous);
    if (m_continuousMode)
        m_continuousMode->Reinject(codedImage);
    return codedImage;
}

void EImageEncoder::EndEncoding(ECodedImage2& codedImage)
{
    const Segmenters::EImageSegmenter& segmenter = GetCurrentSegmenter();
    if (segmenter.HasSingleEncodedLayer())
        codedImage.SetSingleEncodedLayerIndex(segmenter.GetSingleEncodedLayerIndex());
    for (uint32_t index = 0; index < codedImage.GetLayerCount(); ++index)
        codedImage.GetLayer(index)->BuildElements();
    if (m_continuousMode)
        m_continuousMode->CarryOver(codedImage);
}

void EImageEncoder::SetContinuousModeEnabled(bool enabled)
{
    m_continuousMode.reset();
    if (!enabled)
        return;
    GetCurrentSegmenter(); // Throws if there is none.
    m_continuousMode =
        TellingMemoryOut([this] { return std::make_unique<ContinuousModeState>(m_continuousModeMaxHeight); });
}

void EImageEncoder::SetContinuousModeMaxHeight(uint32_t rows)
{
    m_continuousModeMaxHeight = rows;
    ResetContinuousMode();
}

void EImageEncoder::FlushContinuousMode(ECodedImage2& codedImage)
{
    Check(GetContinuousModeEnabled(), EError_NotInContinuousMode);
    TellingMemoryOut([&] {
        ECodedImage2 result = BeginEncoding(m_continuousMode->GetWidth(), 0, false);
        EndEncoding(result);
        codedImage = std::move(result);
    });
}

} // namespace Veltrane::Ambrix

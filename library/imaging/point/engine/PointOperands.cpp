#include "imaging/point/engine/PointOperands.h"

#include "core/engine/IPPEngine.h"

namespace Veltrane::Ambrix
{

void CheckOperands(std::initializer_list<const EBaseROI*> rois)
{
    for (const EBaseROI* roi : rois)
        CheckedView(roi);
    for (const EBaseROI* roi : rois)
        roi->CheckSameSize(*rois.begin());
}

bool HasPixelsToWrite(const EBaseROI* destination, const EBaseROI* source)
{
    if (CheckNotNull(destination).IsEmpty())
        return false;
    Check(CheckNotNull(source).HasSameSize(destination), EError_ImageProcessingFailed);
    return true;
}

PointSource::PointSource(const EBaseROI& source, const EBaseROI& destination) : m_view(source)
{
    if (m_view.pixels == PixelView(destination).pixels || !Overlap(source, destination))
        return;
    m_copy = WorkImage(m_view.width, m_view.height, m_view.bitsPerPixel);
    IPPEngine::CopyBlock(m_view, m_copy.View());
    m_view = m_copy.View();
}

PixelView CheckedMask(const EBaseROI* source, const EBaseROI* mask)
{
    CheckedView(source);
    if (!mask)
        return {};
    CheckOperands({source, mask});
    return PixelView(*mask);
}

} // namespace Veltrane::Ambrix

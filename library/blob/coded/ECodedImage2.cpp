#include "blob/coded/ECodedImage2.h"

#include "blob/selection/EObjectSelection.h"
#include "core/engine/Checks.h"

#include <atomic>

namespace Veltrane::Ambrix
{

void ECodedImage2::SetSingleEncodedLayerIndex(uint32_t index)
{
    Check(index < GetLayerCount(), EError_Parameter1OutOfRange);
    m_singleEncodedLayer = index;
}

void ECodedImage2::ResetLayers(uint32_t count, int xOrigin, int yOrigin, int width, int height,
                               EEncodingConnexity connexity, bool continuous)
{
    RunTable::CheckRectangle(xOrigin, yOrigin, width, height, EError_Parameter2OutOfRange, EError_Parameter3OutOfRange,
                             EError_Parameter4OutOfRange, EError_Parameter5OutOfRange);
    // Each layer reserves an index of its rows, and all of them together take at most the 2 GB that the library allows
    // for a block.
    const uint64_t layerBytes = sizeof(ELayer) + uint64_t{sizeof(uint32_t)} * static_cast<uint32_t>(height);
    Check(count <= kMostLayers && count <= INT32_MAX / layerBytes, EError_Parameter1OutOfRange);

    static std::atomic<uint64_t> encodingCount;
    const uint64_t encoding = ++encodingCount;

    DeleteLayers();
    SetOrigin(0, 0);
    try
    {
        m_layers.Reserve(count);
        const RunTable rows(xOrigin, yOrigin, width, height);
        const ELayer::BorderMode border = continuous ? ELayer::BorderMode::LastRow : ELayer::BorderMode::None;
        for (uint32_t index = 0; index < count; ++index)
            m_layers.push_back(std::make_unique<ELayer>(ELayer::Identity{encoding, index}, rows, connexity, border));
    }
    catch (const std::bad_alloc&)
    {
        DeleteLayers();
        Throw(EError_NotEnoughMemory);
    }
    catch (...)
    {
        DeleteLayers();
        throw;
    }
}

void ECodedImage2::DeleteLayers()
{
    m_layers.clear();
    m_singleEncodedLayer.reset();
}

void ECodedImage2::SetOrigin(int x, int y)
{
    m_originX = x;
    m_originY = y;
}

const EObject* ECodedImage2::GetElementAtPosition(int column, int row) const
{
    for (const auto& layer : m_layers)
        if (const EObject* object = layer->GetElementAtPosition(column, row))
            return object;
    return nullptr;
}

ViewTransform ECodedImage2::ViewFromOrigin(float zoomX, float zoomY, float panX, float panY) const
{
    return {zoomX, zoomY, panX + static_cast<float>(m_originX), panY + static_cast<float>(m_originY)};
}

void ECodedImage2::DrawFeature(EDrawAdapter* adapter, EDrawableFeature feature, const EObjectSelection& selection,
                               float zoomX, float zoomY, float panX, float panY, bool diagonals) const
{
    const DeviceRect clip = CheckNotNull(adapter).GetClipBox();
    const ViewTransform view = ViewFromOrigin(zoomX, zoomY, panX, panY);
    for (uint32_t index = 0; index < selection.GetElementCount(); ++index)
        selection.DrawElementFeature(*adapter, clip, feature, index, view, diagonals);
}

void ECodedImage2::DrawElementFeature(EDrawAdapter* adapter, EDrawableFeature feature,
                                      const EObjectSelection& selection, uint32_t index, float zoomX, float zoomY,
                                      float panX, float panY, bool diagonals) const
{
    const DeviceRect clip = CheckNotNull(adapter).GetClipBox();
    selection.DrawElementFeature(*adapter, clip, feature, index, ViewFromOrigin(zoomX, zoomY, panX, panY), diagonals);
}

void ECodedImage2::DrawElementPixels(EDrawAdapter* adapter, const ECodedElement* element, float zoomX, float zoomY,
                                     float panX, float panY) const
{
    const DeviceRect clip = CheckNotNull(adapter).GetClipBox();
    CheckNotNull(element).DrawPixels(*adapter, clip, ViewFromOrigin(zoomX, zoomY, panX, panY));
}

} // namespace Veltrane::Ambrix

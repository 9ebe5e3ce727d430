#include "blob/segmenters/ClassSegmenters.h"

#include "core/engine/Checks.h"

#include <algorithm>
#include <set>

namespace Veltrane::Ambrix::Segmenters
{

std::vector<ClassLayer> ClassSegmenter::EncodedLayers() const
{
    std::vector<ClassLayer> layers = m_layers;
    std::erase_if(layers, [](const ClassLayer& layer) { return !layer.encoded; });
    return layers;
}

void ClassSegmenter::CheckLayerIndices() const
{
    std::set<uint32_t> taken;
    for (const ClassLayer& layer : EncodedLayers())
    {
        // The setters take any index; the coded image holds only so many layers, the last of which is this one.
        Check(layer.index < ECodedImage2::kMostLayers, EError_ParametersOutOfRange);
        Check(taken.insert(layer.index).second, EError_DuplicateLayerIndex);
    }
}

uint32_t ClassSegmenter::GetLayerCount() const
{
    uint32_t count = 0;
    for (const ClassLayer& layer : EncodedLayers())
        count = std::max(count, layer.index + 1);
    return count;
}

uint32_t ClassSegmenter::GetSingleEncodedLayerIndex() const
{
    Check(HasSingleEncodedLayer(), m_notSingleError);
    return EncodedLayers().front().index;
}

} // namespace Veltrane::Ambrix::Segmenters

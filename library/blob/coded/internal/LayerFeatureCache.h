#pragma once

#include "blob/coded/ECodedElement.h"

#include <optional>

namespace Veltrane::Ambrix
{

/// One feature of all the elements of a layer. It takes no memory until it is first read.
template <class Value>
class FeatureColumn
{
public:
    explicit FeatureColumn(uint32_t slotCount) : m_slotCount(slotCount) {}

    template <class Compute>
    const Value& Get(uint32_t slot, Compute compute)
    {
        if (m_values.empty())
            m_values.Resize(m_slotCount);
        if (!m_values[slot])
            m_values[slot] = compute();
        return *m_values[slot];
    }

private:
    uint32_t m_slotCount;
    PodArray<std::optional<Value>> m_values;
};

/// What one pass over an element's runs tells.
struct RunSummary
{
    uint32_t area;
    uint32_t largestRun;
    ElementLimits limits;
    int contourX;
    float gravityCenterX;
    float gravityCenterY;
};

/// The features that have been read so far, by component number.
struct LayerFeatureCache
{
    uint32_t componentCount;
    PodArray<RunSummary> summaries{}; ///< Empty until one is read, and then all of them, from one pass over the runs.
    FeatureColumn<std::array<float, 3>> secondMoments{componentCount}; ///< By the power of x.
    FeatureColumn<InertiaEllipse> ellipses{componentCount};
    FeatureColumn<FeatureBox> feretBoxes22{componentCount};
    FeatureColumn<FeatureBox> feretBoxes45{componentCount};
    FeatureColumn<FeatureBox> feretBoxes68{componentCount};
    FeatureColumn<FeatureBox> enclosingRectangles{componentCount};
};

} // namespace Veltrane::Ambrix

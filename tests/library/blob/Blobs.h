#pragma once

#include "blob/Blob.h"
#include "library/blob/FloodFill.h"
#include "library/blob/Shapes.h"

#include <gmock/gmock.h>

namespace Veltrane::Testing
{

/// The objects of the pixels from 128 up, in layer 1; on request those of the others, in layer 0.
inline Ambrix::ECodedImage2 Encoded(const Ambrix::EROIBW8& image, bool withBlack = false)
{
    Ambrix::EImageEncoder encoder;
    encoder.GetGrayscaleSingleThresholdSegmenter().SetAbsoluteThreshold(128);
    encoder.GetGrayscaleSingleThresholdSegmenter().SetBlackLayerEncoded(withBlack);
    Ambrix::ECodedImage2 coded;
    encoder.Encode(image, coded);
    return coded;
}

/// Objects or holes as FloodFill lists them, moved down by some rows.
template <class Element>
std::vector<Component> ComponentsOf(std::span<const Element> elements, int rowOffset = 0)
{
    std::vector<Component> components;
    for (const Element& element : elements)
    {
        const auto [left, top, right, bottom] = element.Limits();
        components.push_back({top + rowOffset, left, bottom + rowOffset, right, static_cast<int>(element.Area())});
    }
    std::sort(components.begin(), components.end());
    return components;
}

/// White where an element or a layer has a run.
template <class Runs>
Ambrix::EImageBW8 Painted(const Runs& runs, int width, int height)
{
    Ambrix::EImageBW8 image(width, height);
    for (const Ambrix::ERun& run : runs)
        for (int x = run.start; x <= run.end; ++x)
            image.SetPixel(255, x, run.row);
    return image;
}

} // namespace Veltrane::Testing

#pragma once

#include "core/Pixels.h"

// Kernels on rows of C24 pixels. A width counts pixels, and a component is 0, 1 or 2 for C0, C1 or C2.

namespace Veltrane::Ambrix::IPPEngine
{

constexpr int kComponents = 3;

/// Where a component lies in its pixel.
constexpr int ByteOfComponent(int component)
{
    return kComponents - 1 - component;
}

void GreyToColorRow(const uint8_t* grey, uint8_t* color, int width);
void ColorToGreyRow(const uint8_t* color, uint8_t* grey, int width);

void GetComponentRow(const uint8_t* color, uint8_t* grey, int width, int component);
void SetComponentRow(const uint8_t* grey, uint8_t* color, int width, int component);

/// The second pixel unless it is black, else the first. The destination may be one of the sources.
void OverlayColorRow(const uint8_t* first, const uint8_t* second, uint8_t* destination, int width);

/// A box of colours, bounds included, and the levels for the pixels outside and inside it.
struct ColorRange
{
    EC24 minimum;
    EC24 maximum;
    uint8_t outside;
    uint8_t inside;
};

void ColorRangeRow(const uint8_t* color, uint8_t* grey, int width, ColorRange range);

/// A row of a Bayer mosaic between its neighbours. It alternates between green and one other colour.
struct MosaicRow
{
    const uint8_t* above;
    const uint8_t* levels;
    const uint8_t* below;
    int width;
    bool holdsRed; ///< Else it holds blue.
    bool startsWithGreen;
};

/// The neighbour of a row or column at the edge of a mosaic is the one on its other side, which has the same colours.
constexpr int MirrorInMosaic(int index, int count)
{
    if (count == 1)
        return 0;
    return index < 0 ? 1 : index == count ? count - 2 : index;
}

/// Bilinear interpolation. The improved form takes a missing green along the smaller gradient.
void DemosaicRow(MosaicRow row, uint8_t* color, bool improved);

} // namespace Veltrane::Ambrix::IPPEngine

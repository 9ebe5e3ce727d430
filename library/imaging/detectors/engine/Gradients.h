#pragma once

#include "core/EImage.h"
#include "imaging/detectors/engine/FilterStages.h"
#include "imaging/detectors/engine/PixelArithmetic.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

/// The two signed Sobel derivatives of an image. That in y is bottom minus top.
struct Gradients
{
    EImageBW16 x, y;

    void Compute(const EBaseROI& source, PixelHandling::DerivativeType xType)
    {
        using PixelHandling::DerivativeStage;
        x.SetSize(&source);
        y.SetSize(&source);
        DerivativeStage(xType).Apply(x, source);
        DerivativeStage(PixelHandling::DerivativeType::BottomMinusTop).Apply(y, source);
    }

    /// The largest magnitude of a component.
    int Strongest() const
    {
        const auto inX = IPPEngine::MinMaxBW16(PixelView(x)), inY = IPPEngine::MinMaxBW16(PixelView(y));
        return std::max<int>({-inX.minimum, inX.maximum, -inY.minimum, inY.maximum});
    }
};

} // namespace Veltrane::Ambrix

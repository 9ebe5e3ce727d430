#pragma once

#include "core/EImage.h"

#include <utility>

namespace Veltrane::Ambrix
{

/// A shape that measures. Its other base holds the settings, and knows nothing of shapes.
template <class Shape, class Settings>
class GaugeOf : public Shape, public Settings
{
public:
    /// Measures on the ROI's top image, all of which may be read. Finding nothing is no error: IsMeasured tells.
    /// Throws what the transition throws, and the gauge is then not measured.
    virtual void Measure(const EROIBW8* roi) = 0;

    void Process(const EROIBW8* roi, bool daughters = true) override
    {
        if (this->IsActive())
            Measure(roi);
        Shape::Process(roi, daughters);
    }

    /// Switching a gauge off drops its measurement.
    void SetActive(bool on, bool daughters = false) override
    {
        if (!on && this->IsActive())
            this->SetMeasured(false);
        Shape::SetActive(on, daughters);
    }

protected:
    template <class... Arguments>
    explicit GaugeOf(std::in_place_t, const Arguments&... arguments) : Settings(arguments...)
    {
    }
};

} // namespace Veltrane::Ambrix

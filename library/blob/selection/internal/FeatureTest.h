#pragma once

#include "blob/selection/EFeature.h"
#include "blob/selection/SelectionModes.h"

namespace Veltrane::Ambrix
{

/// A condition on the value of a feature, which the caller takes to be of one kind.
class FeatureTest
{
public:
    FeatureTest(EFeatureKind kind, EFeature feature, double threshold, ESingleThresholdMode mode)
        : m_kind(kind), m_feature(feature), m_low(threshold), m_singleMode(mode)
    {
    }

    FeatureTest(EFeatureKind kind, EFeature feature, double low, double high, EDoubleThresholdMode mode)
        : m_kind(kind), m_feature(feature), m_low(low), m_high(high), m_doubleMode(mode)
    {
    }

    /// Throws EError_InvalidFeature if it is of another kind.
    EFeature CheckedFeature() const;

    /// Throws EError_ParametersOutOfRange for a number that names no mode.
    bool Passes(double value) const;

private:
    EFeatureKind m_kind;
    EFeature m_feature;
    double m_low;
    double m_high = 0;
    std::optional<ESingleThresholdMode> m_singleMode;
    EDoubleThresholdMode m_doubleMode{};
};

} // namespace Veltrane::Ambrix

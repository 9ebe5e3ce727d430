#include "blob/selection/internal/FeatureTest.h"

#include "core/engine/Checks.h"

namespace Veltrane::Ambrix
{

EFeature FeatureTest::CheckedFeature() const
{
    Check(GetFeatureKind(m_feature) == m_kind, EError_InvalidFeature);
    return m_feature;
}

bool FeatureTest::Passes(double value) const
{
    if (!m_singleMode)
    {
        CheckRange(m_doubleMode, EDoubleThresholdMode_Inside, EDoubleThresholdMode_Outside,
                   EError_ParametersOutOfRange);
        return (m_low <= value && value < m_high) == (m_doubleMode == EDoubleThresholdMode_Inside);
    }

    switch (*m_singleMode)
    {
    case ESingleThresholdMode_Less: return value < m_low;
    case ESingleThresholdMode_LessEqual: return value <= m_low;
    case ESingleThresholdMode_Equal: return value == m_low;
    case ESingleThresholdMode_GreaterEqual: return value >= m_low;
    case ESingleThresholdMode_Greater: return value > m_low;
    case ESingleThresholdMode_Different: return value != m_low;
    }
    Throw(EError_ParametersOutOfRange);
}

} // namespace Veltrane::Ambrix

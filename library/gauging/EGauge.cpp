#include "gauging/EGauge.h"

#include "core/engine/Checks.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

constexpr int32_t kFirstRecordWithRanges = 1;
constexpr int32_t kFirstRecordWithMinCounts = 2;

} // namespace

int Gauge_PImpl::GetMinNumFitSamples(int part) const
{
    CheckRange(part, 0, static_cast<int>(m_minNumFitSamples.size()) - 1, EError_Parameter1OutOfRange);
    return m_minNumFitSamples[part];
}

void Gauge_PImpl::Serialize(ESerializer& serializer, bool present)
{
    // A format without the record is read without it, and so must be written without it.
    if (!present && serializer.IsWriting())
        return;

    int32_t version = present ? kModelVersion : 0;
    if (present)
        serializer.Serialize(version, "vernum_EGauge_PImpl");

    if (version >= kFirstRecordWithMinCounts)
    {
        serializer.Serialize(m_minNumFitSamples[0], "_minNumFitSamples[0]");
        serializer.Serialize(m_minNumFitSamples[1], "_minNumFitSamples[1]");
        serializer.Serialize(m_minNumFitSamples[2], "_minNumFitSamples[2]");
        serializer.Serialize(m_minNumFitSamples[3], "_minNumFitSamples[3]");
        serializer.Serialize(m_clippingMode, "_clippingMode");
    }
    else
    {
        InitMinNumFitSamples();
        m_clippingMode = ClippingMode::NominalLength;
    }

    if (version >= kFirstRecordWithRanges)
        SerializeRanges(serializer);
    else
        m_ranges.clear();
}

void Gauge_PImpl::SerializeRanges(ESerializer& serializer)
{
    auto count = static_cast<uint32_t>(m_ranges.size());
    serializer.Serialize(count, "nbRanges");
    Check(serializer.IsWriting() || count <= serializer.GetBytesLeft() / sizeof(Range), EError_BadFileFormat);

    m_ranges.resize(count);
    for (Range& range : m_ranges)
    {
        serializer.Serialize(range.start, "start");
        serializer.Serialize(range.end, "end");
    }
}

SampleMask::SampleMask(const Gauge_PImpl& settings, int numSamples)
{
    for (const Gauge_PImpl::Range& range : settings.GetRanges())
    {
        const int first = std::max(range.start, 0), last = std::min(range.end, numSamples - 1);
        m_excluded.Resize(numSamples);
        if (first <= last)
            std::fill(m_excluded.begin() + first, m_excluded.begin() + last + 1, true);
    }
}

} // namespace Veltrane::Ambrix

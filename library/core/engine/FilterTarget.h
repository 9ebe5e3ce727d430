#pragma once

#include "core/engine/WorkImage.h"

namespace Veltrane::Ambrix
{

/// The checked source and destination of an operation that must not read what it has written.
/// Where the two overlap, the kernel writes to a temporary, which Commit copies into place.
class FilterTarget
{
public:
    /// A null destination means in place. The margin is how far the kernel reads beyond the source.
    /// Throws as CheckedViews does.
    FilterTarget(const EBaseROI* source, const EBaseROI* destination, int margin = 0);

    const PixelView& Source() const { return m_source; }
    const PixelView& Destination() const { return m_temporary.View().IsEmpty() ? m_destination : m_temporary.View(); }

    /// Copies what the kernel wrote into the destination, where it went to the temporary. Call it once, after the
    /// kernel.
    void Commit() const;

private:
    PixelView m_source;
    PixelView m_destination;
    WorkImage m_temporary;
};

} // namespace Veltrane::Ambrix

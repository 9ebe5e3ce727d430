#pragma once

#include "core/engine/Checks.h"
#include "core/engine/IPPEngine.h"
#include "core/engine/WorkImage.h"

namespace Veltrane::Ambrix
{

/// The checked source and destination of an operation between ROIs of any two sizes.
/// Where they share pixels, the source is a copy.
class ResamplingTarget
{
public:
    /// Throws as CheckedView does.
    ResamplingTarget(const EBaseROI* source, const EBaseROI* destination)
        : m_source(CheckedView(source)), m_destination(CheckedView(destination))
    {
        if (!Overlap(*source, *destination))
            return;
        m_copy = WorkImage(m_source.width, m_source.height, m_source.bitsPerPixel);
        IPPEngine::CopyBlock(m_source, m_copy.View());
        m_source = m_copy.View();
    }

    const PixelView& Source() const { return m_source; }
    const PixelView& Destination() const { return m_destination; }

private:
    PixelView m_source;
    PixelView m_destination;
    WorkImage m_copy;
};

} // namespace Veltrane::Ambrix

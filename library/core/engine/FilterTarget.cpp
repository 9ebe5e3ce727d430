#include "core/engine/FilterTarget.h"

#include "core/engine/Checks.h"
#include "core/engine/IPPEngine.h"

namespace Veltrane::Ambrix
{

FilterTarget::FilterTarget(const EBaseROI* source, const EBaseROI* destination, int margin)
{
    if (!destination)
        destination = source;

    const auto views = CheckedViews(source, destination);
    m_source = views[0];
    m_destination = views[1];
    if (Overlap(*source, *destination, margin))
        m_temporary = WorkImage(m_destination.width, m_destination.height, m_destination.bitsPerPixel);
}

void FilterTarget::Commit() const
{
    if (!m_temporary.View().IsEmpty())
        IPPEngine::CopyBlock(m_temporary.View(), m_destination);
}

} // namespace Veltrane::Ambrix

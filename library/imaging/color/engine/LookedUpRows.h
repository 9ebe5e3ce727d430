#pragma once

#include "imaging/color/EColorLookup.h"
#include "imaging/point/engine/PointOperands.h"

namespace Veltrane::Ambrix
{

/// Colour rows as they are seen through a lookup, or as they are if there is none.
class LookedUpRows
{
public:
    /// Throws EError_ColorLookupNotInitialized.
    LookedUpRows(const EColorLookup* lookup, int width) : m_lookup(lookup)
    {
        if (!lookup)
            return;
        Check(lookup->IsInitialized(), EError_ColorLookupNotInitialized);
        m_row = WorkRow(width, BitsPerPixel(EImageType_C24));
    }

    /// Valid until the next call.
    const uint8_t* Of(const uint8_t* row) const
    {
        if (!m_lookup)
            return row;
        m_lookup->Transform(reinterpret_cast<const EC24*>(row), m_row.View().Row<EC24>(0), m_row.View().width);
        return m_row.Bytes();
    }

private:
    const EColorLookup* m_lookup;
    WorkRow m_row;
};

} // namespace Veltrane::Ambrix

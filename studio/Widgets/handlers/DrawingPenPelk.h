#pragma once

#include "documents/lists/DisplayHelpers.h"
#include "documents/lists/IDCAdapter.h"

namespace Veltrane::AbxVeraZizovi
{

/// Until the end of the scope, the adapter draws in the palette's colour for one of `count` results; in red if the
/// count is 0.
class DrawingPenPelk
{
public:
    DrawingPenPelk(IDCAdapter& adapter, unsigned index, unsigned count) : m_adapter(adapter)
    {
        adapter.SelectPen({GetPaletteColour(index, count != 0)});
    }
    DrawingPenPelk(const DrawingPenPelk&) = delete;
    DrawingPenPelk& operator=(const DrawingPenPelk&) = delete;
    ~DrawingPenPelk() { m_adapter.RestorePen(); }

private:
    IDCAdapter& m_adapter;
};

} // namespace Veltrane::AbxVeraZizovi

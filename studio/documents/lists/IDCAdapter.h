#pragma once

#include "core/drawing/EGDIDrawAdapter.h"

namespace Veltrane::AbxVeraZizovi
{

/// A surface that the studio's overlays draw on. Whoever selects a pen or a brush restores it before returning.
class IDCAdapter
{
public:
    virtual ~IDCAdapter() = default;

    /// What the library's objects draw themselves through.
    virtual Ambrix::EGDIDrawAdapter* GetDrawAdapter() = 0;

    virtual void SelectPen(const Ambrix::Pen& pen) = 0;
    /// One of the twelve solid pens of the palette, which repeat.
    virtual void SelectIndexedPen(int index) = 0;
    virtual void SelectColourPen(int key) = 0;
    /// Back to the pen from before the first selection.
    virtual void RestorePen() = 0;

    virtual void SelectColourBrush(int key) = 0;
    virtual void RestoreBrush() = 0;
};

} // namespace Veltrane::AbxVeraZizovi

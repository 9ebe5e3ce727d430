#pragma once

#include "Widgets/controls/IControl.h"
#include "framework/handlers/IGenericHandler.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Works on a tool that previews a threshold, and runs it after each change.
class IThresholdControl : public IControl
{
public:
    /// Gives the settings to the tool that owns the threshold. Throws what that throws.
    virtual void WriteToOwner(IGenericHandler& owner) = 0;

    /// Drops what was typed if a number field has the focus, and returns whether one has.
    virtual bool RevertFocusedSpin() = 0;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets

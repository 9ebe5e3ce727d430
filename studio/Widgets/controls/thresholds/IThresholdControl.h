#pragma once

#include "Widgets/controls/IControl.h"
#include "Widgets/handlers/bases/IGenericHandler.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Works on a tool that previews a threshold, and runs it after each change.
class IThresholdControl : public IControl
{
public:
    /// Gives the settings to the tool that owns the threshold. Throws what that throws.
    virtual void WriteToOwner(IGenericHandler& owner) = 0;

    /// Gives up a number that the user is still typing, and returns whether there was one. So Escape or the close box
    /// first brings the tool's value back, and only closes the dialog when nothing is being typed.
    virtual bool RevertFocusedSpin() = 0;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets

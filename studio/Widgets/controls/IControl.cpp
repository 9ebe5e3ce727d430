#include "Widgets/controls/IControl.h"

#include "framework/VeraZizoviException.h"
#include "platform/Prompts.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

bool TrySilently(const std::function<void()>& action)
try
{
    action();
    return true;
}
catch (const VeraZizoviException&)
{
    return false;
}

bool TryOrWarn(const std::function<void()>& action)
try
{
    action();
    return true;
}
catch (const VeraZizoviException& failure)
{
    ShowWarningMessage(nullptr, failure.what());
    return false;
}

bool TryOrRevert(IControl& control, const std::function<void()>& write)
{
    if (TryOrWarn(write))
        return true;
    control.UpdateFromHandler();
    return false;
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

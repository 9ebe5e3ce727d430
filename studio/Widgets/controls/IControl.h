#pragma once

#include <functional>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// A control that shows properties of a handler. Each operation returns whether it succeeded.
class IControl
{
public:
    virtual ~IControl() = default;

    /// Writes what the control shows. A refusal is shown to the user.
    virtual bool ApplyToHandler() = 0;
    /// Shows the handler's value.
    virtual bool UpdateFromHandler() = 0;
    /// Also renews what depends on other properties, such as a list of choices.
    virtual bool RefreshState() = 0;
};

/// Both run an action, and return false if it throws `VeraZizoviException`.
bool TrySilently(const std::function<void()>& action);
bool TryOrWarn(const std::function<void()>& action);

/// Writes for a control. After a refusal, the user is warned and the control shows the handler's values again.
bool TryOrRevert(IControl& control, const std::function<void()>& write);

} // namespace Veltrane::AbxVeraZizovi::Widgets

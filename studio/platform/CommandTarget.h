#pragma once

#include "platform/Command.h"

#include <functional>
#include <map>
#include <string>

namespace Veltrane::TalvekStudio
{

/// How a command shows in menus and on the toolbar at this moment.
struct CommandState
{
    bool enabled = true;
    std::optional<bool> checked = {}; ///< None for a command that has no check mark.
    std::string label = {};           ///< Replaces the entry's label unless empty.
};

/// A link of the routing chain: active view, its document, its child frame, main frame, application.
/// The first link that handles a command decides alone; a command that none handles is disabled.
class CommandTarget
{
public:
    using Action = std::function<void()>;
    using Rule = std::function<CommandState()>;

    virtual ~CommandTarget() = default;

    /// Takes a command. Without a rule it is always enabled.
    void Handle(Command command, Action action, Rule rule = {});

    /// Takes a command only to keep it disabled.
    void Refuse(Command command);

    bool Handles(Command command) const { return m_handlers.contains(command); }

    /// Both need a command that this target handles. The action may destroy the target.
    CommandState StateOf(Command command) const;
    void Perform(Command command);

private:
    struct Handler
    {
        Action action;
        Rule rule;
    };
    std::map<Command, Handler> m_handlers;
};

} // namespace Veltrane::TalvekStudio

#include "platform/CommandTarget.h"

namespace Veltrane::TalvekStudio
{
namespace
{

CommandState OnUpdateDisable()
{
    return {.enabled = false};
}

} // namespace

void CommandTarget::Handle(Command command, Action action, Rule rule)
{
    m_handlers[command] = {std::move(action), std::move(rule)};
}

void CommandTarget::Refuse(Command command)
{
    Handle(
        command, [] {}, OnUpdateDisable);
}

CommandState CommandTarget::StateOf(Command command) const
{
    const Rule& rule = m_handlers.at(command).rule;
    return rule ? rule() : CommandState{};
}

void CommandTarget::Perform(Command command)
{
    const Action action = m_handlers.at(command).action; // a copy outlives the target
    action();
}

} // namespace Veltrane::TalvekStudio

#pragma once

#include "predel/ExitCode.h"
#include "predel/IMessageBoxes.h"
#include "predel/Registry.h"

#include <iosfwd>

namespace Veltrane::Predel
{

/// The whole program: removes the installation that is in the way of the one that the command line names, and reports
/// every failure itself.
ExitCode RunCleanUp(int argc, const char* const* argv, const Registry& registry, IMessageBoxes& boxes,
                    std::ostream& output);

} // namespace Veltrane::Predel

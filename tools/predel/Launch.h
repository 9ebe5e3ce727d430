#pragma once

#include "predel/Reporter.h"

#include <string>

namespace Veltrane::Predel
{

/// Runs a program, without a shell, and returns its exit code, or -1 if a signal ended it. The command is split at the
/// blanks outside double quotes and starts with an absolute path; lastArgument follows it as one argument, whatever it
/// holds. Throws an Exception with the errno if the program cannot be started or waited for.
int LaunchAndWait(const std::string& command, const std::string& lastArgument, Reporter& reporter);

} // namespace Veltrane::Predel

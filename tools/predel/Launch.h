#pragma once

#include "predel/Reporter.h"

#include <string>

namespace Veltrane::Predel
{

/// Runs a program, without a shell, and returns its exit code, or -1 if a signal ended it. The command is split at the
/// blanks outside double quotes and starts with an absolute path; lastArgument follows it as one argument, whatever it
/// holds. Throws an Exception with the errno if the program cannot be started or waited for, one that says why if the
/// program, or a folder or link on its way, is not to be trusted, and one that names the signal if a run that was asked
/// to stop would start it. A request to stop while it runs is passed on to it.
int LaunchAndWait(const std::string& command, const std::string& lastArgument, Reporter& reporter);

} // namespace Veltrane::Predel

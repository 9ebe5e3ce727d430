#pragma once

#include "predel/Reporter.h"
#include "predel/TrustedFile.h"

#include <string>

namespace Veltrane::Predel
{

/// Runs a program, without a shell, and returns its exit code, or -1 if a signal ended it. The command is split at the
/// blanks outside double quotes and starts with an absolute path; lastArgument follows it as one argument, whatever it
/// holds. What runs is the file that was checked, opened once: descriptor 4 stands for it, and scripts see it as their
/// name. The program inherits the lock as descriptor 3, so that no other run starts while it runs, also when this one
/// has been killed; it gets every signal at its default and none blocked. Throws an Exception with the errno if the
/// program is missing or cannot be started or waited for, one that says why if the program, or a folder or link on its
/// way, is not to be trusted, and one that names the signal if a run that was asked to stop would start it. A request
/// to stop while it runs is passed on to it.
int LaunchAndWait(const std::string& command, const std::string& lastArgument, const FileLock& lock,
                  Reporter& reporter);

} // namespace Veltrane::Predel

#pragma once

namespace Veltrane::Predel
{

/// How an uninstaller ends, and how this program ends in its turn.
enum class ExitCode
{
    Invalid = -1, ///< A bad command line, or an uninstaller that crashed or gave a code not listed here.
    Success = 0,
    Canceled = 1, ///< Also any failure of this program's own.
    Notice = 2,   ///< Counts as success, except from the evaluation edition, where it is passed on.
    Warning = 3,  ///< The remaining parts are removed, then it is passed on.
    Failure = 4,
};

} // namespace Veltrane::Predel

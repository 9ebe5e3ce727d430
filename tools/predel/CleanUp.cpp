#include "predel/CleanUp.h"

#include "predel/AmbrixRemover.h"

namespace Veltrane::Predel
{

ExitCode RunCleanUp(int argc, const char* const* argv, const Registry& registry, IMessageBoxes& boxes,
                    std::ostream& output)
{
    InstallContext context;
    Reporter reporter(context, registry, boxes, output);
    try
    {
        // One run at a time: two would run an uninstaller twice, or write back a key that one of them removed.
        const FileLock lock = registry.Lock();
        if (!ParseCommandLine(argc, argv, context))
        {
            reporter.WriteLine("Invalid command line");
            reporter.ReportErrorCode(ErrorCode::InvalidCommandLine);
            return ExitCode::Invalid;
        }
        reporter.WriteLine("Removing installations of Ambrix having the same X.Y version...");
        return AmbrixRemover(context, registry, reporter).Run();
    }
    catch (const Exception& exception)
    {
        reporter.HandleException("The currently installed version could not be removed!", exception);
        return ExitCode::Canceled;
    }
}

} // namespace Veltrane::Predel

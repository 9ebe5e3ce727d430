#include "predel/CleanUp.h"

#include "predel/AmbrixRemover.h"

#include <new>

namespace Veltrane::Predel
{

ExitCode RunCleanUp(int argc, const char* const* argv, const Registry& registry, IMessageBoxes& boxes,
                    std::ostream& output)
{
    InstallContext context;
    Reporter reporter(context, registry, boxes, output);
    // Held until the end, the record of a failure included.
    FileLock lock;
    try
    {
        const bool valid = ParseCommandLine(argc, argv, context);

        // One run at a time: two would run an uninstaller twice, or write back a key that one of them removed. A run
        // that cannot have a lock of its own goes no further, and writes nothing.
        try
        {
            lock = registry.Lock([&](const std::string& line) { reporter.WriteLine(line); });
        }
        catch (const Exception& refusal)
        {
            reporter.RefuseRecords(refusal.what());
            if (valid)
                throw;
        }
        if (!valid)
        {
            reporter.WriteLine("Invalid command line");
            reporter.ReportErrorCode(ErrorCode::InvalidCommandLine);
            return ExitCode::Invalid;
        }
        reporter.WriteLine("Removing installations of Ambrix having the same X.Y version...");
        return AmbrixRemover(context, registry, lock, reporter).Run();
    }
    catch (const Exception& exception)
    {
        reporter.HandleException("The currently installed version could not be removed!", exception);
        return ExitCode::Canceled;
    }
    catch (const std::bad_alloc&)
    {
        reporter.HandleException("The currently installed version could not be removed!",
                                 Exception("Not enough memory"));
        return ExitCode::Canceled;
    }
}

} // namespace Veltrane::Predel

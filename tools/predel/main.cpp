#include "predel/CleanUp.h"
#include "predel/Signals.h"
#include "predel/dialogs/DesktopMessageBoxes.h"

#include <cstdio>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace Veltrane::Predel;

    GuardRunAgainstSignals();
    try
    {
        DesktopMessageBoxes boxes;
        return static_cast<int>(RunCleanUp(argc, argv, Registry(Registry::MachineFile()), boxes, std::cout));
    }
    catch (const std::exception& failure)
    {
        // What the run could not even report, such as memory that ran out while it did.
        std::fprintf(stdout, "HandleException: %s\n", failure.what());
        return static_cast<int>(ExitCode::Canceled);
    }
}

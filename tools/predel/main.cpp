#include "predel/CleanUp.h"
#include "predel/Signals.h"
#include "predel/dialogs/DesktopMessageBoxes.h"

#include <iostream>

int main(int argc, char** argv)
{
    using namespace Veltrane::Predel;

    GuardRunAgainstSignals();
    DesktopMessageBoxes boxes;
    return static_cast<int>(RunCleanUp(argc, argv, Registry(Registry::MachineFile()), boxes, std::cout));
}

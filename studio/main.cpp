#include "AllWindows.h"
#include "shell/PictrelWXApp.h"

int main(int /*argumentCount*/, char** arguments)
{
    Veltrane::TalvekStudio::WindowTable table;
    RegisterAllWindows(table);
    return RunStudio(table, arguments[0]);
}

#include "tools/codes/CodeTools.h"

#include "tools/codes/PkvEBarCodeFrame.h"
#include "tools/codes/PkvMatrixFrame.h"
#include "tools/codes/PkvQRCodeFrame.h"

namespace Veltrane::TalvekStudio
{

void RegisterCodeTools(WindowTable& table)
{
    RegisterQRCodeTool(table);
    RegisterMatrixCodeTool(table);
    RegisterBarCodeTool(table);
}

} // namespace Veltrane::TalvekStudio

#include "tools/codes/CodeTools.h"

#include "tools/codes/barcode/PkvEBarCodeFrame.h"
#include "tools/codes/matrixcode/PkvMatrixFrame.h"
#include "tools/codes/qrcode/PkvQRCodeFrame.h"

namespace Veltrane::TalvekStudio
{

void RegisterCodeTools(WindowTable& table)
{
    RegisterQRCodeTool(table);
    RegisterMatrixCodeTool(table);
    RegisterBarCodeTool(table);
}

} // namespace Veltrane::TalvekStudio

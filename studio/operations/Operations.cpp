#include "operations/Operations.h"

#include "operations/PkvEImgGainOffsetDlg.h"

namespace Veltrane::TalvekStudio
{

void RegisterOperations(WindowTable& table)
{
    table.Add<PkvEImgGainOffsetDlg>(WindowKind::GainOffset);
}

} // namespace Veltrane::TalvekStudio

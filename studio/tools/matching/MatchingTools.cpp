#include "tools/matching/MatchingTools.h"

#include "tools/matching/PkvEFindFrame.h"
#include "tools/matching/PkvEMatchFrame.h"
#include "tools/matching/SearchViewTools.h"

namespace Veltrane::TalvekStudio
{

void RegisterMatchingTools(WindowTable& table)
{
    table.Add<PkvEMatchFrame>(WindowKind::Match);
    table.Add<PkvEFindFrame>(WindowKind::Find);
    AddViewTool<MatchViewTool>(table, ViewToolKind::Match);
    AddViewTool<FindViewTool>(table, ViewToolKind::Find);
}

} // namespace Veltrane::TalvekStudio

#include "blob/coded/ComponentTable.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

std::vector<ERun> RunChain::InRasterOrder() const
{
    std::vector<ERun> runs;
    for (const ERun& run : *this)
        runs.push_back(run);
    std::reverse(runs.begin(), runs.end());
    return runs;
}

} // namespace Veltrane::Ambrix

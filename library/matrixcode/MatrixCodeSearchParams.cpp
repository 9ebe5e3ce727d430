#include "matrixcode/MatrixCodeSearchParams.h"

#include "core/engine/Checks.h"

#include <algorithm>
#include <numeric>

namespace Veltrane::Ambrix
{
namespace
{

constexpr int32_t kAllValues = ELogicalSize_Unknown;

void FillAscending(PodArray<int32_t>& items, int32_t count)
{
    items.Resize(count);
    std::iota(items.begin(), items.end(), 0);
}

} // namespace

SearchParamList::SearchParamList(int32_t valueCount) : m_valueCount(valueCount)
{
    Reset();
}

bool SearchParamList::Contains(int32_t value) const
{
    return std::find(begin(), end(), value) != end();
}

void SearchParamList::Add(int32_t value)
{
    if (!Contains(value))
        PushBack(value);
}

void SearchParamList::PushBack(int32_t value)
{
    Check(Admits(value), EError_Parameter1OutOfRange);
    m_items.push_back(value);
}

void SearchParamList::Remove(int32_t value)
{
    if (const auto item = std::find(begin(), end(), value); item != end())
        m_items.erase(item);
}

void SearchParamList::Reset()
{
    FillAscending(m_items, m_valueCount);
}

void SearchParamList::Resize(int32_t count, int32_t fillValue)
{
    Check(Admits(fillValue), EError_Parameter1OutOfRange);
    m_items.Resize(count, fillValue);
}

void MatrixCodeSearchParams::Reset()
{
    ResetLogicalSizes();
    ResetContrasts();
    ResetFlippings();
    ResetFamilies();
    FillAscending(PreprocessingModes, kNumPreprocessingModes);
}

void MatrixCodeSearchParams::AddOrReset(SearchParamList& list, int32_t value)
{
    if (value == kAllValues)
        list.Reset();
    else
        list.Add(value);
}

} // namespace Veltrane::Ambrix

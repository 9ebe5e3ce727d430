#include "framework/IValueListProvider.h"

#include "framework/VeraZizoviException.h"

namespace Veltrane::AbxVeraZizovi
{

void IValueListProvider::SortBy(const std::string&)
{
    ThrowNotImplemented();
}

StringList IValueListProvider::GetDetailColumnNames()
{
    ThrowNotImplemented();
}

ValueRows IValueListProvider::GetDetailRows()
{
    ThrowNotImplemented();
}

const std::vector<int>& IValueListProvider::GetSelection()
{
    ThrowNotImplemented();
}

void IValueListProvider::SetVisibleColumns(const StringList&)
{
    ThrowNotImplemented();
}

void IValueListProvider::SetCheckedDrawingOptions(const StringList&)
{
    ThrowNotImplemented();
}

void IValueListProvider::ThrowNotImplemented()
{
    throw VeraZizoviException("Not implemented!");
}

} // namespace Veltrane::AbxVeraZizovi

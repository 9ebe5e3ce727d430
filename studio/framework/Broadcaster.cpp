#include "framework/Broadcaster.h"

#include <algorithm>

namespace Veltrane::AbxVeraZizovi
{

Broadcaster::~Broadcaster()
{
    m_observers->clear();
}

void Broadcaster::AddObserver(IObserver* observer)
{
    if (std::ranges::count(*m_observers, observer) == 0)
        m_observers->push_back(observer);
}

void Broadcaster::RemoveObserver(IObserver* observer)
{
    std::erase(*m_observers, observer);
}

void Broadcaster::Notify(EventCode code, const std::string& text)
{
    const auto current = m_observers;
    const std::vector<IObserver*> initial = *current;
    for (IObserver* observer : initial)
        if (std::ranges::count(*current, observer) != 0)
            observer->OnNotify(this, code, text);
}

} // namespace Veltrane::AbxVeraZizovi

#include "platform/WindowList.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

void WindowList::AddWindowEntry(const wxString& name, int id)
{
    if (m_entries.size() < kCapacity && std::ranges::find(m_entries, id, &Entry::id) == m_entries.end())
        m_entries.push_back({id, name.Left(kMaxNameLength)});
}

int WindowList::AddNewWindowEntry(const wxString& name)
{
    AddWindowEntry(name, ++m_lastId);
    return m_lastId;
}

void WindowList::RemoveWindowEntry(int id)
{
    std::erase_if(m_entries, [id](const Entry& entry) { return entry.id == id; });
}

void WindowList::RenameWindowEntry(int id, const wxString& name)
{
    if (const auto entry = std::ranges::find(m_entries, id, &Entry::id); entry != m_entries.end())
        entry->name = name.Left(kMaxNameLength);
}

} // namespace Veltrane::TalvekStudio

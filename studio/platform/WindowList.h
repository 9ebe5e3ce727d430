#pragma once

#include <wx/string.h>

#include <vector>

namespace Veltrane::TalvekStudio
{

/// The open operation and tool windows that the Window menu offers.
class WindowList
{
public:
    static constexpr size_t kCapacity = 20;
    static constexpr size_t kMaxNameLength = 99;

    struct Entry
    {
        int id;
        wxString name;

        bool operator==(const Entry&) const = default;
    };

    /// The oldest first.
    const std::vector<Entry>& All() const { return m_entries; }

    /// Does nothing when the list is full or holds the id. A long name is cut.
    void AddWindowEntry(const wxString& name, int id);

    /// Returns a fresh id, even when the list is full.
    int AddNewWindowEntry(const wxString& name);

    void RemoveWindowEntry(int id);
    void RenameWindowEntry(int id, const wxString& name);

private:
    std::vector<Entry> m_entries;
    int m_lastId = 0;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include <string>
#include <vector>

namespace Veltrane::TalvekStudio
{

/// The files used last, kept in the settings.
class RecentFiles
{
public:
    static constexpr size_t kCapacity = 16;

    void Load();

    /// The latest first.
    const std::vector<std::string>& Paths() const { return m_paths; }

    /// Puts a path at the head; one that is listed moves there.
    void Add(const std::string& path);

private:
    std::vector<std::string> m_paths;
};

} // namespace Veltrane::TalvekStudio

#include "shell/RecentFiles.h"

#include "settings/Settings.h"

#include <filesystem>

namespace Veltrane::TalvekStudio
{
namespace
{

std::string KeyOf(size_t index)
{
    return "Recent File List\\File" + std::to_string(index + 1);
}

} // namespace

void RecentFiles::Load()
{
    m_paths.clear();
    for (size_t index = 0; index < kCapacity; ++index)
        if (std::string path; AbxVeraZizovi::ReadOption(KeyOf(index), path) && !path.empty())
            m_paths.push_back(path);
}

void RecentFiles::Add(const std::string& path)
{
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(path, error).lexically_normal();
    if (error)
        return;

    const std::vector<std::string> before = m_paths;
    std::erase(m_paths, absolute);
    m_paths.insert(m_paths.begin(), absolute);
    if (m_paths.size() > kCapacity)
        m_paths.pop_back();

    for (size_t index = 0; index < m_paths.size(); ++index)
        if (index >= before.size() || before[index] != m_paths[index])
            AbxVeraZizovi::WriteOption(KeyOf(index), m_paths[index]);
}

} // namespace Veltrane::TalvekStudio

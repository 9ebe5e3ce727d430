#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Veltrane::Testing
{

/// A fresh folder that disappears, with all that is in it, at the end of the scope.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    /// The full path of a file in the folder.
    std::string File(std::string_view name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);

/// While it lives, a thread puts each of the files' bytes at a path in turn, each whole in one step, as editors and
/// copy tools save: written beside it, then renamed over it.
class ReplacingWriter
{
public:
    ReplacingWriter(std::string path, std::vector<std::string> contents);
    ~ReplacingWriter();
    ReplacingWriter(const ReplacingWriter&) = delete;
    ReplacingWriter& operator=(const ReplacingWriter&) = delete;

    /// How many times the file was replaced so far.
    int64_t Replacements() const { return m_replacements; }

private:
    std::string m_path;
    std::vector<std::string> m_contents;
    std::atomic<bool> m_stop = false;
    std::atomic<int64_t> m_replacements = 0;
    std::thread m_thread;
};

} // namespace Veltrane::Testing

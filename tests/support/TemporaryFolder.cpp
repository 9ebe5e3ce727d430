#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Veltrane::Testing
{

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ambrix-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot create a folder like " + pattern);
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ReplacingWriter::ReplacingWriter(std::string path, std::vector<std::string> contents)
    : m_path(std::move(path)), m_contents(std::move(contents))
{
    WriteFile(m_path, m_contents.front());
    m_thread = std::thread([this] {
        const std::string beside = m_path + ".new";
        for (size_t next = 1; !m_stop; next = (next + 1) % m_contents.size())
        {
            WriteFile(beside, m_contents[next]);
            std::filesystem::rename(beside, m_path);
            ++m_replacements;
        }
    });
}

ReplacingWriter::~ReplacingWriter()
{
    m_stop = true;
    m_thread.join();
}

} // namespace Veltrane::Testing

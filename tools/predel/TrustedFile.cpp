#include "predel/TrustedFile.h"

#include "predel/Exception.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Veltrane::Predel
{

namespace
{

constexpr mode_t kNewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

class Descriptor
{
public:
    explicit Descriptor(int number) : m_number(number) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    ~Descriptor()
    {
        if (IsOpen())
            close(m_number);
    }

    bool IsOpen() const { return m_number >= 0; }
    int Get() const { return m_number; }

private:
    int m_number;
};

Exception ReadFailure(const std::filesystem::path& path, int error)
{
    return Exception("Unable to read " + path.string() + ": " + std::generic_category().message(error));
}

bool IsTrusted(const struct stat& status)
{
    const bool trustedOwner = status.st_uid == 0 || status.st_uid == geteuid();
    return S_ISREG(status.st_mode) && trustedOwner && !(status.st_mode & (S_IWGRP | S_IWOTH));
}

bool WriteAll(const Descriptor& file, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t count = write(file.Get(), bytes.data(), bytes.size());
        if (count <= 0)
            return false;
        bytes.remove_prefix(count);
    }
    return true;
}

} // namespace

std::string ReadTrustedFile(const std::filesystem::path& path)
{
    // What is checked is the open file, so it cannot be swapped afterwards. O_NONBLOCK keeps a pipe from hanging us.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.IsOpen() && (errno == ENOENT || errno == ENOTDIR))
        return {};

    struct stat status = {};
    if (!file.IsOpen() || fstat(file.Get(), &status) != 0)
        throw ReadFailure(path, errno);
    if (!IsTrusted(status))
        throw Exception(path.string() + " must be a file that only root or the current user can write!");

    std::string contents;
    std::array<char, BUFSIZ> buffer;
    while (const ssize_t count = read(file.Get(), buffer.data(), buffer.size()))
    {
        if (count < 0)
            throw ReadFailure(path, errno);
        contents.append(buffer.data(), count);
    }
    return contents;
}

void ReplaceFile(const std::filesystem::path& path, std::string_view contents)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    if (error)
        return;
    std::filesystem::create_directories(target.parent_path(), error);

    struct stat status = {};
    const mode_t mode = stat(target.c_str(), &status) == 0 ? status.st_mode & ACCESSPERMS : kNewFileMode;

    std::string temporary = target.string() + ".XXXXXX";
    const Descriptor file(mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.IsOpen())
        return;

    const bool written = WriteAll(file, contents) && fchmod(file.Get(), mode) == 0 && fsync(file.Get()) == 0;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0)
        unlink(temporary.c_str());
}

} // namespace Veltrane::Predel

#pragma once

#include "predel/SafePath.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Veltrane::Predel
{

/// What a file held when it was read, and what tells whether it has been changed since.
struct FileSnapshot
{
    std::string contents;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified = {}, changed = {};
};

/// The bytes of a file; none if it does not exist. Throws an Exception if it cannot be read, if it, or a folder or
/// link on its way, belongs to neither root nor the effective user, or if anyone but its owner can write it.
FileSnapshot ReadTrustedFile(const std::filesystem::path& path);

/// Gives the file new bytes in one step, provided that it is still as it was read; false if it is not, and then it is
/// left alone. It keeps its permissions; a new one is readable by all, in folders made for it of mode 0755. Throws an
/// Exception that says why if it cannot be written or would not be read.
bool ReplaceTrustedFile(const std::filesystem::path& path, const FileSnapshot& read, std::string_view contents);

/// An exclusive lock on a file beside the given one, "products.ini.lock", held until the object ends, so that the runs
/// that take it follow each other. Where the folder is missing or refuses the lock file, nothing is held.
class FileLock
{
public:
    FileLock() = default;
    explicit FileLock(Descriptor lock) : m_lock(std::move(lock)) {}

    bool IsHeld() const { return m_lock.IsOpen(); }

private:
    Descriptor m_lock;
};

/// Waits for the lock beside the file, then removes the temporaries that a cut run left there. Throws an Exception if
/// a request to stop comes while it waits.
FileLock LockBeside(const std::filesystem::path& path);

/// Throws an Exception that says why the program must not be run: it, or a folder or link on its way, belongs to
/// neither root nor the effective user, or others may write it. A missing program is left to the start to report.
void CheckTrustedProgram(const std::string& program);

/// Throws an Exception if a folder or link on the way to the file is not to be trusted.
void CheckTrustedFolders(const std::filesystem::path& path);

/// Removes the file, not what it may link to, through folders that only root or the effective user can change; false
/// if there is none, or it cannot be removed.
bool RemoveTrustedFile(const std::filesystem::path& path);

} // namespace Veltrane::Predel

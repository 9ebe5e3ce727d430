#pragma once

#include "predel/SafePath.h"

#include <filesystem>
#include <functional>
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

/// The most that a trusted file may hold. The products file holds a few keys: a larger one is refused unread, so that
/// what it claims costs nothing.
constexpr off_t kLargestTrustedFile = off_t(64) << 20;

/// The bytes of a file; none if it does not exist. Throws an Exception if it cannot be read, if it, or a folder or
/// link on its way, belongs to neither root nor the effective user, if anyone but its owner can write it or the folder
/// that holds it, or if it holds more than kLargestTrustedFile.
FileSnapshot ReadTrustedFile(const std::filesystem::path& path);

/// Gives the file new bytes in one step, provided that it is still as it was read; false if it is not, and then it is
/// left alone. It keeps its permissions; a new one is readable by all, in folders made for it of mode 0755. Throws an
/// Exception that says why if it cannot be written or would not be read.
bool ReplaceTrustedFile(const std::filesystem::path& path, const FileSnapshot& read, std::string_view contents);

/// An exclusive lock on a file beside the given one, "products.ini.lock", held until the object ends and by whatever
/// inherits its descriptor, so that the runs that take it follow each other.
class FileLock
{
public:
    FileLock() = default;
    explicit FileLock(Descriptor lock) : m_lock(std::move(lock)) {}

    bool IsHeld() const { return m_lock.IsOpen(); }
    int Get() const { return m_lock.Get(); }

private:
    Descriptor m_lock;
};

/// Takes the lock beside the file, in folders made for it if need be, then removes the temporaries that a cut run left
/// there. The lock file must be a file of root or the effective user that no one else may open, in a folder that no
/// one else may write: else another user could hold it, or make it a link. Tells onWait once if another run holds it,
/// then waits. Throws an Exception that says why if there is no such lock to be had, or if a request to stop comes
/// while it waits.
FileLock LockBeside(const std::filesystem::path& path, const std::function<void(const std::string&)>& onWait);

/// The program to start, open, so that what starts is the file that was checked and not whatever its name stands for
/// by then. Throws an Exception that says why it must not be run: it, or a folder or link on its way, belongs to
/// neither root nor the effective user, or others may write it. A closed descriptor and the errno if it is missing.
Descriptor OpenTrustedProgram(const std::string& program, int& error);

/// Throws an Exception if a folder or link on the way to the file is not to be trusted.
void CheckTrustedFolders(const std::filesystem::path& path);

/// Removes the file, not what it may link to, through folders that only root or the effective user can change. One
/// that is gone already, or that belongs to someone else, is no longer ours and is left. Throws an Exception that says
/// why if it cannot be removed.
void RemoveTrustedFile(const std::filesystem::path& path);

} // namespace Veltrane::Predel

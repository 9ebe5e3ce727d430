#include "predel/TrustedFile.h"

#include "predel/Exception.h"
#include "predel/Signals.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <system_error>
#include <unistd.h>

namespace Veltrane::Predel
{

namespace
{

constexpr mode_t kNewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
constexpr mode_t kPrivateMode = S_IRUSR | S_IWUSR;
constexpr std::string_view kLockSuffix = ".lock";
/// Marks this program's temporaries beside the file, so that a later run knows those that a cut one left.
constexpr std::string_view kTemporaryMark = ".predel-";
constexpr int kTemporaryNameTries = 100;
constexpr int kWalksOverLinks = 10;

std::string ErrorText(int error)
{
    return std::generic_category().message(error);
}

Exception Failure(const std::string& what, const std::string& path, int error)
{
    return Exception("Unable to " + what + " " + path + ": " + ErrorText(error));
}

Exception UntrustedFile(const std::string& path)
{
    return Exception(path + " must be a file that only root or the current user can write!");
}

void Snap(FileSnapshot& snapshot, const struct stat& status)
{
    snapshot.exists = true;
    snapshot.device = status.st_dev;
    snapshot.inode = status.st_ino;
    snapshot.size = status.st_size;
    snapshot.modified = status.st_mtim;
    snapshot.changed = status.st_ctim;
}

bool SameTime(const struct timespec& left, const struct timespec& right)
{
    return left.tv_sec == right.tv_sec && left.tv_nsec == right.tv_nsec;
}

/// Whether the name still stands for the file that was read, unchanged. Whatever else it stands for now, a link among
/// them, is read again, and judged then.
bool IsAsRead(const SafeLocation& location, const FileSnapshot& read)
{
    struct stat status = {};
    if (fstatat(location.folder.Get(), location.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    {
        if (errno != ENOENT)
            throw Failure("find", location.Path(), errno);
        return !read.exists;
    }
    return read.exists && status.st_dev == read.device && status.st_ino == read.inode && status.st_size == read.size &&
           SameTime(status.st_mtim, read.modified) && SameTime(status.st_ctim, read.changed);
}

Exception TooLarge(const std::string& path)
{
    return Exception(path + " holds more than " + std::to_string(kLargestTrustedFile >> 20) +
                     " MiB, which no products file needs: it is not read!");
}

bool WriteAll(int file, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t count = write(file, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes.remove_prefix(count);
    }
    return true;
}

std::string RandomSuffix()
{
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::array<unsigned char, 6> bytes = {};
    if (getrandom(bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
        bytes = {};
    std::string suffix;
    for (const unsigned char byte : bytes)
        suffix += kLetters[byte % kLetters.size()];
    return suffix;
}

/// A new file beside the target that only its owner may read until it takes the target's place.
std::pair<Descriptor, std::string> CreateTemporary(const SafeLocation& location)
{
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt)
    {
        std::string name = location.name + std::string(kTemporaryMark) + RandomSuffix();
        Descriptor file(openat(location.folder.Get(), name.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode));
        if (file.IsOpen())
            return {std::move(file), std::move(name)};
        if (errno != EEXIST)
            throw Failure("create a file beside", location.Path(), errno);
    }
    throw Failure("create a file beside", location.Path(), EEXIST);
}

/// Under the lock, every temporary of ours beside the file is one that a cut run left behind.
void RemoveStaleTemporaries(const SafeLocation& location)
{
    const int listing = openat(location.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* folder = fdopendir(listing);
    if (!folder)
    {
        close(listing);
        return;
    }
    const std::string prefix = location.name + std::string(kTemporaryMark);
    while (const dirent* entry = readdir(folder))
    {
        struct stat status = {};
        if (std::string_view(entry->d_name).starts_with(prefix) &&
            fstatat(location.folder.Get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == geteuid())
            unlinkat(location.folder.Get(), entry->d_name, 0);
    }
    closedir(folder);
}

} // namespace

FileSnapshot ReadTrustedFile(const std::filesystem::path& path)
{
    FileSnapshot snapshot;
    Descriptor file;
    // A name that became a link since the walk is walked again, and the link judged.
    for (int walk = 0; walk < kWalksOverLinks && !file.IsOpen(); ++walk)
    {
        const std::optional<SafeLocation> location = FindSafely(path, MissingFolders::Refuse);
        if (!location)
            return snapshot;
        RequirePrivateFolder(*location, path.string());

        // What is checked is the open file, so it cannot be swapped afterwards. O_NONBLOCK keeps a pipe from hanging
        // us.
        file = Descriptor(
            openat(location->folder.Get(), location->name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        if (!file.IsOpen() && errno == ENOENT)
            return snapshot;
        if (!file.IsOpen() && errno != ELOOP)
            break;
    }

    struct stat status = {};
    if (!file.IsOpen() || fstat(file.Get(), &status) != 0)
        throw Failure("read", path.string(), errno);
    if (!IsTrustedFile(status))
        throw UntrustedFile(path.string());
    if (status.st_size > kLargestTrustedFile)
        throw TooLarge(path.string());
    Snap(snapshot, status);

    // One allocation of the size that it has, and no more than the bound if it grows meanwhile.
    snapshot.contents.reserve(size_t(status.st_size));
    std::array<char, 65536> buffer;
    while (const ssize_t count = read(file.Get(), buffer.data(), buffer.size()))
    {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw Failure("read", path.string(), errno);
        if (off_t(snapshot.contents.size() + size_t(count)) > kLargestTrustedFile)
            throw TooLarge(path.string());
        snapshot.contents.append(buffer.data(), size_t(count));
    }
    return snapshot;
}

bool ReplaceTrustedFile(const std::filesystem::path& path, const FileSnapshot& read, std::string_view contents)
{
    const std::optional<SafeLocation> location = FindSafely(path, MissingFolders::Create);
    if (!location)
        throw Failure("write", path.string(), ENOTDIR);
    // Where others may write the folder, they can put a file of theirs at the name between the last look and the
    // rename, and the rename would replace it.
    RequirePrivateFolder(*location, path.string());
    if (off_t(contents.size()) > kLargestTrustedFile)
        throw TooLarge(path.string());

    struct stat status = {};
    const bool exists = fstatat(location->folder.Get(), location->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    const mode_t mode = exists && S_ISREG(status.st_mode) ? status.st_mode & ACCESSPERMS : kNewFileMode;

    auto [file, temporary] = CreateTemporary(*location);
    const int folder = location->folder.Get();
    const auto fail = [&, &temporary = temporary](const std::string& what, int error) {
        unlinkat(folder, temporary.c_str(), 0);
        return Failure(what, location->folderPath + "/" + temporary, error);
    };
    if (!WriteAll(file.Get(), contents))
        throw fail("write", errno ? errno : EIO);
    if (fchmod(file.Get(), mode) != 0 || fsync(file.Get()) != 0)
        throw fail("finish", errno);

    // A writer that takes no lock may have come in since the file was read: its work is not to be lost, so the file is
    // read again and the values set anew. This is the last look before the rename.
    bool asRead = false;
    try
    {
        asRead = IsAsRead(*location, read);
    }
    catch (const Exception&)
    {
        unlinkat(folder, temporary.c_str(), 0);
        throw;
    }
    if (!asRead)
    {
        unlinkat(folder, temporary.c_str(), 0);
        return false;
    }
    if (renameat(folder, temporary.c_str(), folder, location->name.c_str()) != 0)
        throw fail("replace " + location->Path() + " by", errno);
    fsync(folder); // fails harmlessly where the folder could only be searched
    return true;
}

FileLock LockBeside(const std::filesystem::path& path, const std::function<void(const std::string&)>& onWait)
{
    const std::optional<SafeLocation> location = FindSafely(path, MissingFolders::Create);
    if (!location)
        throw Failure("lock", path.string(), ENOTDIR);
    RequirePrivateFolder(*location, path.string());

    const std::string name = location->name + std::string(kLockSuffix);
    const std::string shown = location->folderPath + "/" + name;
    // O_NONBLOCK: a pipe at the name is refused below, not waited for.
    constexpr int kFlags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    Descriptor lock(openat(location->folder.Get(), name.c_str(), O_RDWR | O_CREAT | kFlags, kPrivateMode));
    // One that may only be read, or lies on a read-only file system, locks as well.
    if (const int refusal = errno; !lock.IsOpen() && (refusal == EACCES || refusal == EROFS))
    {
        lock = Descriptor(openat(location->folder.Get(), name.c_str(), O_RDONLY | kFlags));
        if (!lock.IsOpen() && errno == ENOENT)
            errno = refusal; // It could not be made.
    }
    if (!lock.IsOpen() && errno == ELOOP)
        throw Exception(shown + " cannot be trusted: it is a symbolic link!");
    if (!lock.IsOpen())
        throw Failure("lock", shown, errno);

    // Whoever else may open the lock may hold it, and keep every run waiting.
    struct stat status = {};
    if (fstat(lock.Get(), &status) != 0)
        throw Failure("lock", shown, errno);
    if (!S_ISREG(status.st_mode) || !IsTrustedOwner(status) || (status.st_mode & (S_IRWXG | S_IRWXO)))
        throw Exception(shown + " cannot be trusted: it must be a file of root or the current user that no one else "
                                "can open (mode 0600)!");

    if (flock(lock.Get(), LOCK_EX | LOCK_NB) != 0)
    {
        if (errno != EWOULDBLOCK && errno != EINTR)
            throw Failure("lock", shown, errno);
        onWait("Waiting for another run that holds " + shown + "...");
        while (flock(lock.Get(), LOCK_EX) != 0)
        {
            if (errno != EINTR)
                throw Failure("lock", shown, errno);
            ThrowIfStopRequested("another run let go of " + shown);
        }
    }
    RemoveStaleTemporaries(*location);
    return FileLock(std::move(lock));
}

Descriptor OpenTrustedProgram(const std::string& program, int& error)
{
    const std::optional<SafeLocation> location = FindSafely(program, MissingFolders::Refuse);
    if (!location)
    {
        error = ENOENT;
        return Descriptor();
    }
    // O_PATH opens nothing on the way, as a device or a pipe would be opened, and needs no right to read.
    Descriptor file(openat(location->folder.Get(), location->name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status = {};
    if (!file.IsOpen() || fstat(file.Get(), &status) != 0)
    {
        error = errno;
        return Descriptor();
    }
    if (!IsTrustedFile(status))
        throw Exception(program +
                        " cannot be trusted: it must be a file that only root or the current user can write!");
    return file;
}

void CheckTrustedFolders(const std::filesystem::path& path)
{
    FindSafely(path, MissingFolders::Refuse, LastLink::Keep);
}

void RemoveTrustedFile(const std::filesystem::path& path)
{
    const std::optional<SafeLocation> location = FindSafely(path, MissingFolders::Refuse, LastLink::Keep);
    if (!location)
        return;
    struct stat status = {};
    if (fstatat(location->folder.Get(), location->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    {
        if (errno == ENOENT)
            return;
        throw Failure("delete", path.string(), errno);
    }
    // Another user's file at the name came after ours was gone; in a sticky folder it cannot have replaced ours.
    if (!IsTrustedOwner(status))
        return;
    if (unlinkat(location->folder.Get(), location->name.c_str(), 0) != 0 && errno != ENOENT)
        throw Failure("delete", path.string(), errno);
}

} // namespace Veltrane::Predel

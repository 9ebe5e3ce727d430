#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace Veltrane::Predel
{

/// An open file descriptor, closed at the end of its scope.
class Descriptor
{
public:
    explicit Descriptor(int number = -1) : m_number(number) {}
    Descriptor(Descriptor&& other) noexcept : m_number(std::exchange(other.m_number, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor();

    bool IsOpen() const { return m_number >= 0; }
    int Get() const { return m_number; }

private:
    int m_number;
};

/// Root, or the user that this program runs for.
bool IsTrustedOwner(const struct stat& status);

/// A regular file of a trusted owner that no one else may write.
bool IsTrustedFile(const struct stat& status);

/// Where a path ends: the folder that holds its last name, open, and that name, which need not exist. The folder was
/// reached from the root through folders and links that no one but root and this user can change, so what the name
/// stands for cannot be swapped by anyone else while it is used.
struct SafeLocation
{
    Descriptor folder;
    std::string folderPath; ///< For messages.
    std::string name;

    std::string Path() const { return folderPath + "/" + name; }
};

enum class MissingFolders
{
    Refuse,
    Create, ///< Of mode 0755, whatever the umask.
};

enum class LastLink
{
    Follow,
    Keep, ///< The location is the link itself, as for removing it.
};

/// Walks the path a name at a time, relative paths from the working folder. Nothing if a folder on the way is missing
/// and not to be created, or is no folder. Throws an Exception that names the first folder or link that belongs to
/// someone else, or that others may write: a folder that anyone may write counts as safe only with its sticky bit,
/// which keeps them from renaming or removing what is not theirs.
std::optional<SafeLocation> FindSafely(const std::filesystem::path& path, MissingFolders missing,
                                       LastLink last = LastLink::Follow);

/// Throws an Exception that names the path unless no one but its owner can write the folder that holds its last name.
/// The sticky bit that makes a folder on the way safe is not enough here: it keeps others from renaming what is
/// there, but not from taking a name that is free, or that a file is renamed away from.
void RequirePrivateFolder(const SafeLocation& location, const std::string& shownPath);

} // namespace Veltrane::Predel

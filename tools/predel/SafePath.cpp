#include "predel/SafePath.h"

#include "predel/Exception.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace Veltrane::Predel
{

namespace
{

constexpr int kMostLinks = 40; // as the kernel allows on one path
constexpr mode_t kFolderMode = S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;

std::string ErrorText(int error)
{
    return std::generic_category().message(error);
}

std::deque<std::string> SplitNames(const std::string& path)
{
    std::deque<std::string> names;
    for (size_t start = 0; start < path.size();)
    {
        const size_t end = std::min(path.find('/', start), path.size());
        if (std::string name = path.substr(start, end - start); !name.empty() && name != ".")
            names.push_back(std::move(name));
        start = end + 1;
    }
    return names;
}

std::string ParentOf(const std::string& folderPath)
{
    return folderPath.substr(0, folderPath.rfind('/'));
}

/// Where reading is refused, as in a folder of mode 0711, the descriptor can still lead on, but not be synced.
Descriptor OpenFolder(int parent, const char* name)
{
    constexpr int kFlags = O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    const int number = openat(parent, name, O_RDONLY | kFlags);
    return Descriptor(number < 0 && errno == EACCES ? openat(parent, name, O_PATH | kFlags) : number);
}

class Walk
{
public:
    Walk(const std::filesystem::path& path, MissingFolders missing, LastLink last)
        : m_shown(path.string()), m_missing(missing), m_last(last)
    {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (error)
            throw Exception("Unable to find " + m_shown + ": " + error.message());
        m_names = SplitNames(absolute.string());
        StartAtRoot();
    }

    std::optional<SafeLocation> Run()
    {
        if (m_names.empty())
            throw Exception(m_shown + " is not a file!");
        while (!m_names.empty())
        {
            const std::string name = m_names.front();
            m_names.pop_front();
            const bool isLast = m_names.empty();

            struct stat status = {};
            if (fstatat(m_folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            {
                if (errno != ENOENT)
                    throw Exception("Unable to find " + m_shown + ": " + ErrorText(errno));
                if (isLast)
                    return SafeLocation{std::move(m_folder), m_folderPath, name};
                if (m_missing == MissingFolders::Refuse)
                    return std::nullopt;
                CreateFolder(name);
            }
            else if (S_ISLNK(status.st_mode) && !(isLast && m_last == LastLink::Keep))
            {
                FollowLink(name, status);
                continue;
            }
            else if (isLast)
            {
                return SafeLocation{std::move(m_folder), m_folderPath, name};
            }
            if (!EnterFolder(name))
                return std::nullopt;
        }
        // The last name was a link to a folder, such as "/".
        throw Exception(m_shown + " is not a file!");
    }

private:
    void StartAtRoot()
    {
        m_folder = OpenFolder(AT_FDCWD, "/");
        m_folderPath.clear();
        CheckFolder("/");
    }

    void CheckFolder(const std::string& shownFolder) const
    {
        struct stat status = {};
        if (!m_folder.IsOpen() || fstat(m_folder.Get(), &status) != 0)
            throw Exception("Unable to find " + m_shown + ": " + ErrorText(errno));
        if (!IsTrustedOwner(status))
            throw Untrusted("the folder " + shownFolder + " belongs to neither root nor the current user");
        const bool othersMayWrite = status.st_mode & (S_IWGRP | S_IWOTH);
        if (othersMayWrite && !(status.st_mode & S_ISVTX))
            throw Untrusted("others can write the folder " + shownFolder);
    }

    Exception Untrusted(const std::string& why) const
    {
        return Exception(m_shown + " cannot be trusted: " + why + "!");
    }

    void FollowLink(const std::string& name, const struct stat& status)
    {
        const std::string shownLink = m_folderPath + "/" + name;
        if (!IsTrustedOwner(status))
            throw Untrusted("the link " + shownLink + " belongs to neither root nor the current user");
        if (++m_links > kMostLinks)
            throw Exception("Unable to find " + m_shown + ": " + ErrorText(ELOOP));

        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlinkat(m_folder.Get(), name.c_str(), target.data(), target.size());
        if (length < 0 || size_t(length) >= target.size())
            throw Exception("Unable to read the link " + shownLink + ": " +
                            ErrorText(length < 0 ? errno : ENAMETOOLONG));
        target.resize(length);

        std::deque<std::string> names = SplitNames(target);
        m_names.insert(m_names.begin(), names.begin(), names.end());
        if (target.starts_with('/'))
            StartAtRoot();
    }

    void CreateFolder(const std::string& name)
    {
        const std::string shownFolder = m_folderPath + "/" + name;
        if (mkdirat(m_folder.Get(), name.c_str(), kFolderMode) != 0 && errno != EEXIST)
            throw Exception("Unable to create the folder " + shownFolder + ": " + ErrorText(errno));
        m_created = true;
    }

    /// False if the name is no folder.
    bool EnterFolder(const std::string& name)
    {
        Descriptor next = OpenFolder(m_folder.Get(), name.c_str());
        if (!next.IsOpen())
        {
            if (errno == ENOTDIR && m_missing == MissingFolders::Refuse)
                return false;
            throw Exception("Unable to find " + m_shown + ": " + ErrorText(errno));
        }
        // The umask would take bits away from a new folder; a folder is only ever made here for one that we made.
        if (std::exchange(m_created, false))
            fchmod(next.Get(), kFolderMode);

        m_folder = std::move(next);
        m_folderPath = name == ".." ? ParentOf(m_folderPath) : m_folderPath + "/" + name;
        CheckFolder(m_folderPath.empty() ? "/" : m_folderPath);
        return true;
    }

    std::string m_shown;
    MissingFolders m_missing;
    LastLink m_last;
    std::deque<std::string> m_names;
    Descriptor m_folder;
    std::string m_folderPath; ///< Empty for the root.
    int m_links = 0;
    bool m_created = false;
};

} // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    if (this != &other)
    {
        if (IsOpen())
            close(m_number);
        m_number = std::exchange(other.m_number, -1);
    }
    return *this;
}

Descriptor::~Descriptor()
{
    if (IsOpen())
        close(m_number);
}

bool IsTrustedOwner(const struct stat& status)
{
    return status.st_uid == 0 || status.st_uid == geteuid();
}

bool IsTrustedFile(const struct stat& status)
{
    return S_ISREG(status.st_mode) && IsTrustedOwner(status) && !(status.st_mode & (S_IWGRP | S_IWOTH));
}

std::optional<SafeLocation> FindSafely(const std::filesystem::path& path, MissingFolders missing, LastLink last)
{
    return Walk(path, missing, last).Run();
}

void RequirePrivateFolder(const SafeLocation& location, const std::string& shownPath)
{
    struct stat status = {};
    if (fstat(location.folder.Get(), &status) != 0)
        throw Exception("Unable to find " + shownPath + ": " + ErrorText(errno));
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        throw Exception(shownPath + " cannot be trusted: others can write the folder " +
                        (location.folderPath.empty() ? "/" : location.folderPath) + "!");
}

} // namespace Veltrane::Predel

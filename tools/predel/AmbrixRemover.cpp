#include "predel/AmbrixRemover.h"

#include "predel/Launch.h"
#include "predel/TrustedFile.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace Veltrane::Predel
{

namespace
{

/// Hands out the numbers of a dotted version, and zeros after the last. A version holds at least one number.
class VersionReader
{
public:
    explicit VersionReader(std::string version)
    {
        std::ranges::replace(version, '.', ' ');
        m_numbers.str(version);
        if (AtEnd())
            throw Exception("Unrecognized version numbering!");
    }

    bool AtEnd() { return (m_numbers >> std::ws).eof(); }

    long long Next()
    {
        long long number = 0;
        if (!AtEnd() && !(m_numbers >> number))
            throw Exception("Unrecognized version numbering!");
        return number;
    }

private:
    std::istringstream m_numbers;
};

std::string RequireString(const RegistryKey& key, std::string_view name)
{
    const std::optional<std::string> text = ReadRegistryString(key, name);
    if (!text)
        throw Exception("Unable to retrieve installer registry entry!");
    // The program would see the text cut at the NUL, and the log would show it whole.
    if (text->find('\0') != text->npos)
        throw Exception("The installer registry entry " + std::string(name) + " holds a NUL character!");
    return *text;
}

/// The folder, whose file is deleted after the run and which the uninstaller is given, is named in full.
std::string RequireInstallFolder(const RegistryKey& key)
{
    std::string folder = RequireString(key, "InstallDir");
    if (!folder.starts_with('/'))
        throw Exception("The installer registry entry InstallDir must be an absolute path: \"" + folder + "\"");
    return folder;
}

/// A name within the folder: the file deleted after the run lies in the folder and nowhere else.
std::string RequireFileName(const RegistryKey& key)
{
    std::string name = RequireString(key, "UninstallerFilename");
    if (name.empty() || name == "." || name == ".." || name.find('/') != name.npos)
        throw Exception("The installer registry entry UninstallerFilename must name a file in InstallDir: \"" + name +
                        "\"");
    return name;
}

ExitCode ToExitCode(int rawCode)
{
    const auto code = static_cast<ExitCode>(rawCode);
    return code >= ExitCode::Success && code <= ExitCode::Failure ? code : ExitCode::Invalid;
}

/// The code as the installer receives it from this program: -1 arrives as 255.
int ExitStatus(ExitCode code)
{
    return static_cast<int>(code) & 0xFF;
}

/// Whether the major.minor part of a version, which names the keys, is dotted decimal numbers.
bool IsNumbering(std::string_view version)
{
    for (size_t start = 0; start <= version.size();)
    {
        const size_t end = std::min(version.find('.', start), version.size());
        const std::string_view number = version.substr(start, end - start);
        if (number.empty() || !std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

AmbrixRemover::AmbrixRemover(const InstallContext& context, const Registry& registry, const FileLock& lock,
                             Reporter& reporter)
    : InstallRemover(context, reporter), m_registry(registry), m_lock(lock)
{
}

std::optional<std::string> AmbrixRemover::FindInstalledVersion()
{
    // An empty version, or one that is no version, would look for keys that no installation has, and find nothing.
    if (!IsNumbering(m_context.MajorMinorVersion()))
        throw Exception("Unrecognized version numbering!");

    m_snapshot = m_registry.Read();
    if (m_context.kind == InstallKind::Evaluation)
        return ReadInstalledVersion(Component::Evaluation);

    m_found.clear();
    std::optional<std::string> lastVersion;
    for (const Component component : {Component::Libraries32, Component::Libraries64, Component::DevelopmentTools})
    {
        if (const std::optional<std::string> version = ReadInstalledVersion(component))
        {
            m_found.push_back(component);
            lastVersion = version;
        }
    }
    // The libraries and the tools of one version are installed one after the other, and must not remove each other.
    return lastVersion == m_context.version ? std::nullopt : lastVersion;
}

std::string AmbrixRemover::GetProductName(const std::string& installedVersion) const
{
    return (m_context.kind == InstallKind::Evaluation ? "Ambrix Dava " : NameOfFoundComponents()) + installedVersion;
}

bool AmbrixRemover::IsInstalledVersionNewer(const std::string& installedVersion) const
{
    VersionReader installed(installedVersion);
    VersionReader incoming(m_context.version);
    while (!installed.AtEnd() || !incoming.AtEnd())
    {
        const long long installedNumber = installed.Next();
        const long long incomingNumber = incoming.Next();
        if (installedNumber != incomingNumber)
            return installedNumber > incomingNumber;
    }
    // Equal versions are no reason to remove one: only the evaluation edition gets here, and it is refused.
    throw Exception("Unrecognized version numbering!");
}

ExitCode AmbrixRemover::Remove()
{
    if (m_context.kind == InstallKind::Evaluation)
        return Uninstall(Component::Evaluation);

    ExitCode result = ExitCode::Success;
    for (const Component component : m_found)
    {
        const ExitCode code = Uninstall(component);
        if (code == ExitCode::Warning)
            result = code;
        else if (code != ExitCode::Success && code != ExitCode::Notice)
            return code;
    }
    return result;
}

std::string AmbrixRemover::KeyPath(Component component) const
{
    const std::string version = m_context.MajorMinorVersion();
    const std::string product = "Veltrane/Ambrix " + version;
    switch (component)
    {
    case Component::Libraries32: return product + "/Libraries";
    case Component::Libraries64: return product + "/Libraries64";
    case Component::DevelopmentTools: return product + "/Development Tools";
    case Component::Evaluation: break;
    }
    return "Veltrane/Ambrix Dava " + version;
}

std::optional<std::string> AmbrixRemover::ReadInstalledVersion(Component component) const
{
    const std::optional<RegistryKey> key = m_snapshot->OpenKey(KeyPath(component));
    return key ? ReadRegistryString(*key, "InstalledVersion") : std::nullopt;
}

std::optional<RegistryKey> AmbrixRemover::OpenKeyForRemoval(Component component)
{
    // The reading of the search holds until an uninstaller has run, which may change the file.
    const RegistrySnapshot snapshot = m_snapshot ? *std::exchange(m_snapshot, std::nullopt) : m_registry.Read();
    return snapshot.OpenKey(KeyPath(component));
}

bool AmbrixRemover::IsFound(Component component) const
{
    return std::ranges::find(m_found, component) != m_found.end();
}

const char* AmbrixRemover::NameOfFoundComponents() const
{
    const bool has32 = IsFound(Component::Libraries32);
    const bool has64 = IsFound(Component::Libraries64);
    const bool hasTools = IsFound(Component::DevelopmentTools);
    if (has32 && has64)
        return hasTools ? "Ambrix Libraries and Ambrix Development Tools " : "Ambrix Libraries ";
    if (has32)
        return hasTools ? "Ambrix 32-bit Libraries and Ambrix Development Tools " : "Ambrix 32-bit Libraries ";
    if (has64)
        return hasTools ? "Ambrix 64-bit Libraries and Ambrix Development Tools " : "Ambrix 64-bit Libraries ";
    return "Ambrix Development Tools ";
}

ExitCode AmbrixRemover::Uninstall(Component component)
{
    const std::optional<RegistryKey> key = OpenKeyForRemoval(component);
    if (!key)
        throw Exception("Unable to retrieve installer registry key!");
    const std::string command = RequireString(*key, "UninstallCommandLine");
    const std::string folder = RequireInstallFolder(*key);
    const std::string uninstaller = folder + "/" + RequireFileName(*key);
    // The file is deleted after the run: no one else may redirect that on the way.
    CheckTrustedFolders(uninstaller);

    const ExitCode code = ToExitCode(LaunchAndWait(command, "_?=" + folder, m_lock, m_reporter));

    // After a cancellation or a crash the product may still be there, and only its uninstaller can remove it.
    std::optional<Exception> notRemoved;
    if (code != ExitCode::Canceled && code != ExitCode::Invalid)
    {
        try
        {
            RemoveTrustedFile(uninstaller);
        }
        catch (const Exception& failure)
        {
            notRemoved = failure;
        }
    }

    m_reporter.WriteLine("Uninstaller exit code = " + std::to_string(ExitStatus(code)));
    // The exit code promises that the uninstaller is gone: where it is not, the run is no success.
    if (notRemoved)
        throw *notRemoved;
    return code;
}

} // namespace Veltrane::Predel

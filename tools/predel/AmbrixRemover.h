#pragma once

#include "predel/InstallRemover.h"
#include "predel/Registry.h"

#include <vector>

namespace Veltrane::Predel
{

/// Removes the Ambrix installation with the major.minor version of the new one: the evaluation edition if that is being
/// installed, else all of the libraries and development tools, whichever of them is being installed.
class AmbrixRemover : public InstallRemover
{
public:
    /// The uninstallers inherit the lock, which must outlive the remover.
    AmbrixRemover(const InstallContext& context, const Registry& registry, const FileLock& lock, Reporter& reporter);

private:
    /// What has a key and an uninstaller of its own.
    enum class Component
    {
        Evaluation,
        Libraries32,
        Libraries64,
        DevelopmentTools,
    };

    std::optional<std::string> FindInstalledVersion() override;
    std::string GetProductName(const std::string& installedVersion) const override;
    bool IsInstalledVersionNewer(const std::string& installedVersion) const override;
    ExitCode Remove() override;

    std::string KeyPath(Component component) const;
    std::optional<std::string> ReadInstalledVersion(Component component) const;
    std::optional<RegistryKey> OpenKeyForRemoval(Component component);
    bool IsFound(Component component) const;
    const char* NameOfFoundComponents() const;
    ExitCode Uninstall(Component component);

    const Registry& m_registry;
    const FileLock& m_lock;
    std::optional<RegistrySnapshot> m_snapshot; ///< The search's reading, until the first removal.
    std::vector<Component> m_found;             ///< In the order of removal; not used for the evaluation edition.
};

} // namespace Veltrane::Predel

#pragma once

#include "predel/ExitCode.h"
#include "predel/InstallContext.h"
#include "predel/Reporter.h"

#include <optional>
#include <string>

namespace Veltrane::Predel
{

/// The steps that every product line shares: find the installation, have its removal confirmed, remove it.
class InstallRemover
{
public:
    virtual ~InstallRemover() = default;

    /// Success if nothing is installed, Canceled if the removal is refused, else what the uninstallers give. Throws an
    /// Exception if a step fails.
    ExitCode Run();

protected:
    InstallRemover(const InstallContext& context, Reporter& reporter);

    /// The version of the installation that is in the way, if there is one. Called before the other three.
    virtual std::optional<std::string> FindInstalledVersion() = 0;

    virtual std::string GetProductName(const std::string& installedVersion) const = 0;
    virtual bool IsInstalledVersionNewer(const std::string& installedVersion) const = 0;
    virtual ExitCode Remove() = 0;

    const InstallContext& m_context;
    Reporter& m_reporter;

private:
    std::string GetConfirmationPrompt(const std::string& installedVersion) const;
};

} // namespace Veltrane::Predel

#include "predel/InstallRemover.h"

namespace Veltrane::Predel
{

InstallRemover::InstallRemover(const InstallContext& context, Reporter& reporter)
    : m_context(context), m_reporter(reporter)
{
}

ExitCode InstallRemover::Run()
{
    const std::optional<std::string> installedVersion = FindInstalledVersion();
    if (!installedVersion)
    {
        m_reporter.WriteLine("No installation found.");
        return ExitCode::Success;
    }
    m_reporter.WriteLine("Found version: " + *installedVersion);

    const bool newer = IsInstalledVersionNewer(*installedVersion);
    if (!m_reporter.ConfirmRemoval(GetConfirmationPrompt(*installedVersion), newer, ErrorCode::NewerVersionInstalled))
    {
        m_reporter.WriteLine("Removal canceled.");
        return ExitCode::Canceled;
    }
    return Remove();
}

std::string InstallRemover::GetConfirmationPrompt(const std::string& installedVersion) const
{
    const std::string installed = GetProductName(installedVersion);
    return installed + " found on your system.\nTo install " + m_context.SourceText() +
           ", the currently installed version must be removed.\n\nDo you want to un-install " + installed + " now?";
}

} // namespace Veltrane::Predel

#pragma once

#include <string>

namespace Veltrane::Predel
{

enum class InstallKind
{
    Libraries,
    DevelopmentTools,
    Evaluation,
};

/// What is about to be installed, and how.
struct InstallContext
{
    std::string productName;
    std::string version;
    InstallKind kind = InstallKind::Libraries;
    bool silent = false;
    bool force = false; ///< Lets a silent run remove a newer version.

    /// The version up to its second point.
    std::string MajorMinorVersion() const;

    /// The product name and the version.
    std::string SourceText() const;
};

/// Reads "Predel name version /lib|/tools|/eval [/s [/force]]" and tells whether it is valid; a fifth argument other
/// than "/force", and any after it, are ignored. Throws an Exception for the kind "/downgrade". The name and the
/// version are stored before the kind is judged, for the report to use.
bool ParseCommandLine(int argc, const char* const* argv, InstallContext& context);

} // namespace Veltrane::Predel

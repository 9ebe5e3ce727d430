#include "predel/InstallContext.h"

#include "predel/Exception.h"

#include <optional>
#include <string_view>

namespace Veltrane::Predel
{

namespace
{

enum ArgumentPosition
{
    kProductName = 1,
    kVersion,
    kKind,
    kSilentFlag,
    kForceFlag,
};

std::optional<InstallKind> ParseKind(std::string_view argument)
{
    if (argument == "/lib")
        return InstallKind::Libraries;
    if (argument == "/tools")
        return InstallKind::DevelopmentTools;
    if (argument == "/eval")
        return InstallKind::Evaluation;
    if (argument == "/downgrade")
        throw Exception(ErrorCode::ManualRemovalNeeded);
    return std::nullopt;
}

} // namespace

std::string InstallContext::MajorMinorVersion() const
{
    const size_t firstPoint = version.find('.');
    return firstPoint == std::string::npos ? version : version.substr(0, version.find('.', firstPoint + 1));
}

std::string InstallContext::SourceText() const
{
    return productName + " " + version;
}

bool ParseCommandLine(int argc, const char* const* argv, InstallContext& context)
{
    if (argc <= kKind)
        return false;
    context = {.productName = argv[kProductName], .version = argv[kVersion]};

    const std::optional<InstallKind> kind = ParseKind(argv[kKind]);
    const bool silent = argc > kSilentFlag;
    if (!kind || (silent && std::string_view(argv[kSilentFlag]) != "/s"))
        return false;

    context.kind = *kind;
    context.silent = silent;
    context.force = argc > kForceFlag && std::string_view(argv[kForceFlag]) == "/force";
    return true;
}

} // namespace Veltrane::Predel

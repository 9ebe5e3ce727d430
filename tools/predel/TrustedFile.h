#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Veltrane::Predel
{

/// The bytes of a file; none if it does not exist. Throws an Exception if it cannot be read, belongs to neither root
/// nor the effective user, or can be written by anyone but its owner.
std::string ReadTrustedFile(const std::filesystem::path& path);

/// Gives a file new bytes in one step, or leaves it as it was. It keeps its permissions; a new one is readable by all.
void ReplaceFile(const std::filesystem::path& path, std::string_view contents);

} // namespace Veltrane::Predel

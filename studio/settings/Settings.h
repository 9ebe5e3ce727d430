#pragma once

#include <string>

// The settings lie in two INI files whose sections are key paths: the user's, `veltrane/settings.ini` in the XDG
// configuration folder, and the machine's, `/etc/veltrane/products.ini` or the file that VELTRANE_PRODUCTS_FILE names.
// Names are compared without case, texts are UTF-8, and a stored %NAME% reads as that environment variable.
// A file that is missing, damaged or unwritable is never an error.

namespace Veltrane::AbxVeraZizovi
{

/// The keys of the settings that have a first-run default.
namespace Option
{
inline constexpr char kShowWelcomeScreen[] = "ShowWelcomeScreen";
inline constexpr char kJpegQuality[] = "JPGRatio";
inline constexpr char kJpeg2000Quality[] = "JPEG2000Quality";
inline constexpr char kAngleUnit[] = "AngleUnit";
inline constexpr char kLastOpenPath[] = "LastOpenPath";
inline constexpr char kLastSavePath[] = "LastSavePath";
} // namespace Option

/// Reads a user setting. The key is a name, or groups and a name joined by backslashes.
/// Returns false, and leaves `value` as it is, when the setting does not exist.
bool ReadOption(const std::string& key, std::string& value);

/// The decimal number that a setting begins with (0 when it begins with none), or `fallback` when it does not exist.
int ReadIntOption(const std::string& key, int fallback);

/// Writes a user setting, and the file with it.
void WriteOption(const std::string& key, const std::string& value);

/// On a user's first run, writes the default settings or carries over those of an earlier product.
void InitializeOptions();

/// Reads a value that the installer left on this machine, with the result rules of ReadOption.
bool GetInstallPath(const std::string& name, std::string& value);

std::string GetProductKeyPath();
std::string GetProductSubkeyPath(const std::string& subkey);
std::string GetEvalInstallKeyPath();
std::string GetSettingsKeyPath();
std::string GetSettingsGroupName();

} // namespace Veltrane::AbxVeraZizovi

#pragma once

#include <filesystem>
#include <memory>
#include <string>

class wxFileConfig;

namespace Veltrane::AbxVeraZizovi
{

/// An INI file held in memory and addressed by backslash-joined key paths. It reports no errors.
class SettingsFile
{
public:
    explicit SettingsFile(const std::filesystem::path& path);
    ~SettingsFile();

    static std::filesystem::path UserPath();
    static std::filesystem::path MachinePath();

    /// Whether a section or a value of that path exists.
    bool Exists(const std::string& keyPath) const;

    /// Reads the value `name` below `keyPath` and expands its %NAME% references. False when it does not exist.
    bool Read(const std::string& keyPath, const std::string& name, std::string& value) const;

    /// Stores a value and saves the file. Where the file cannot be saved, the value lasts as long as this object.
    void Write(const std::string& keyPath, const std::string& name, const std::string& value);

private:
    std::filesystem::path m_path;
    std::unique_ptr<wxFileConfig> m_config;
};

} // namespace Veltrane::AbxVeraZizovi

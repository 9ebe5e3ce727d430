#include "settings/Settings.h"

#include "settings/OptionManager.h"

#include <charconv>

namespace Veltrane::AbxVeraZizovi
{

namespace
{
constexpr char kVersion[] = "1.2";
}

bool ReadOption(const std::string& key, std::string& value)
{
    return OptionManager::Instance()->Read(key, value);
}

int ReadIntOption(const std::string& key, int fallback)
{
    std::string text;
    if (!ReadOption(key, text))
        return fallback;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void WriteOption(const std::string& key, const std::string& value)
{
    OptionManager::Instance()->Write(key, value);
}

bool GetInstallPath(const std::string& name, std::string& value)
{
    const bool ofStudio = name == "Images" || name == "Dava";
    const std::string keyPath = ofStudio ? GetEvalInstallKeyPath() : GetProductSubkeyPath("Development Tools");
    return SettingsFile(SettingsFile::MachinePath()).Read(keyPath, name, value);
}

std::string GetProductKeyPath()
{
    return std::string("Veltrane\\Ambrix ") + kVersion;
}

std::string GetProductSubkeyPath(const std::string& subkey)
{
    return GetProductKeyPath() + '\\' + subkey;
}

std::string GetEvalInstallKeyPath()
{
    return std::string("Veltrane\\Ambrix Dava ") + kVersion;
}

std::string GetSettingsKeyPath()
{
    return GetProductSubkeyPath(GetSettingsGroupName());
}

std::string GetSettingsGroupName()
{
    return "Ambrix Dava";
}

} // namespace Veltrane::AbxVeraZizovi

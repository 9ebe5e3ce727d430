#include "settings/OptionManager.h"

#include "settings/Settings.h"

namespace Veltrane::AbxVeraZizovi
{

namespace
{
std::unique_ptr<OptionManager> instance;
}

OptionManager::OptionManager() : m_file(SettingsFile::UserPath()) {}

OptionManager* OptionManager::Instance()
{
    if (!instance)
        instance.reset(new OptionManager);
    return instance.get();
}

void OptionManager::Release()
{
    instance.reset();
}

bool OptionManager::Read(const std::string& key, std::string& value) const
{
    return m_file.Read(GetSettingsKeyPath(), key, value);
}

void OptionManager::Write(const std::string& key, const std::string& value)
{
    m_file.Write(GetSettingsKeyPath(), key, value);
}

} // namespace Veltrane::AbxVeraZizovi

#include "settings/OptionManager.h"
#include "settings/Settings.h"

#include <string_view>
#include <utility>

namespace Veltrane::AbxVeraZizovi
{

namespace
{

struct OptionRecord
{
    const char* name;
    const char* defaultValue;
    const char* legacyName; ///< Null when earlier products had no such setting.
};

constexpr char kDefaultAngleUnit[] = "EAngleUnit_Degrees";

constexpr OptionRecord kFirstRunOptions[] = {
    {Option::kShowWelcomeScreen, "YES", nullptr}, {Option::kJpegQuality, "75", "JPGRatio"},
    {Option::kJpeg2000Quality, "16", nullptr},    {Option::kAngleUnit, kDefaultAngleUnit, "AngleUnit"},
    {Option::kLastOpenPath, "", "LastOpenPath"},  {Option::kLastSavePath, "", "LastSavePath"},
};

/// The keys of earlier products, newest first.
constexpr const char* kLegacyKeys[] = {"Veltrane\\Ambrix Dava", "Veltrane\\Pictrel"};

constexpr std::pair<std::string_view, const char*> kLegacyAngleUnits[] = {
    {"E_ANGLE_UNIT_DEGREES", "EAngleUnit_Degrees"},
    {"E_ANGLE_UNIT_REVOLUTIONS", "EAngleUnit_Revolutions"},
    {"E_ANGLE_UNIT_RADIANS", "EAngleUnit_Radians"},
    {"E_ANGLE_UNIT_GRADES", "EAngleUnit_Grades"},
};

const char* TranslateAngleUnit(std::string_view legacyValue)
{
    for (const auto& [legacy, current] : kLegacyAngleUnits)
        if (legacy == legacyValue)
            return current;
    return kDefaultAngleUnit;
}

/// Gives the first-run value of each setting.
class OptionInitializer
{
public:
    explicit OptionInitializer(const SettingsFile& file) : m_file(file)
    {
        for (const char* key : kLegacyKeys)
            if (!m_legacyKey && file.Exists(key))
                m_legacyKey = key;
    }

    std::string ValueOf(const OptionRecord& record) const
    {
        std::string value = record.defaultValue;
        if (!m_legacyKey || !record.legacyName)
            return value;
        m_file.Read(m_legacyKey, record.legacyName, value);
        return std::string_view(record.name) == Option::kAngleUnit ? TranslateAngleUnit(value) : value;
    }

private:
    const SettingsFile& m_file;
    const char* m_legacyKey = nullptr;
};

} // namespace

void InitializeOptions()
{
    const SettingsFile& file = OptionManager::Instance()->File();
    if (file.Exists(GetSettingsKeyPath()))
        return;

    const OptionInitializer initializer(file);
    for (const OptionRecord& record : kFirstRunOptions)
        WriteOption(record.name, initializer.ValueOf(record));
}

} // namespace Veltrane::AbxVeraZizovi

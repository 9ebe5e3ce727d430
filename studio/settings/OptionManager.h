#pragma once

#include "settings/SettingsFile.h"

namespace Veltrane::AbxVeraZizovi
{

/// The user's settings, loaded on first use. Callers go through ReadOption and WriteOption.
class OptionManager
{
public:
    static OptionManager* Instance();

    /// Drops the instance. The next use loads the file again.
    static void Release();

    bool Read(const std::string& key, std::string& value) const;
    void Write(const std::string& key, const std::string& value);

    /// The whole file, with the keys of earlier products.
    const SettingsFile& File() const { return m_file; }

private:
    OptionManager();

    SettingsFile m_file;
};

} // namespace Veltrane::AbxVeraZizovi

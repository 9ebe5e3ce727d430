#include "settings/SettingsFile.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdlib>

namespace Veltrane::AbxVeraZizovi
{

namespace
{

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

wxString ConfigPath(const std::string& keyPath)
{
    wxString path = "/" + wxString::FromUTF8(keyPath);
    path.Replace("\\", "/");
    return path;
}

/// Replaces each %NAME% that names an environment variable and leaves every other percent sign alone.
std::string ExpandVariables(std::string text)
{
    for (size_t open = text.find('%'); open != std::string::npos;)
    {
        const size_t close = text.find('%', open + 1);
        if (close == std::string::npos)
            break;
        if (const char* value = std::getenv(text.substr(open + 1, close - open - 1).c_str()))
        {
            text.replace(open, close - open + 1, value);
            open = text.find('%', open + std::string_view(value).size());
        }
        else
            open = close;
    }
    return text;
}

/// Turns the toolkit's assertions off while it lives.
class QuietAssertions
{
public:
    QuietAssertions() : m_handler(wxSetAssertHandler(nullptr)) {}
    ~QuietAssertions() { wxSetAssertHandler(m_handler); }
    QuietAssertions(const QuietAssertions&) = delete;
    QuietAssertions& operator=(const QuietAssertions&) = delete;

private:
    wxAssertHandler_t m_handler;
};

} // namespace

SettingsFile::SettingsFile(const std::filesystem::path& path) : m_path(std::filesystem::absolute(path))
{
    const wxLogNull quiet;
    const QuietAssertions quieter; // the file is the user's to edit: a line without a name is read as any other
    m_config = std::make_unique<wxFileConfig>("veltrane", wxEmptyString, wxString::FromUTF8(m_path.string()),
                                              wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    m_config->SetExpandEnvVars(false); // it would rewrite a "$HOME" inside a stored path
    m_config->DisableAutoSave();
}

SettingsFile::~SettingsFile() = default;

std::filesystem::path SettingsFile::UserPath()
{
    std::filesystem::path folder = Environment("XDG_CONFIG_HOME");
    if (!folder.is_absolute())
        folder = std::filesystem::path(wxGetHomeDir().utf8_string()) / ".config";
    return folder / "veltrane" / "settings.ini";
}

std::filesystem::path SettingsFile::MachinePath()
{
    const std::string path = Environment("VELTRANE_PRODUCTS_FILE");
    return path.empty() ? "/etc/veltrane/products.ini" : path;
}

bool SettingsFile::Exists(const std::string& keyPath) const
{
    return m_config->Exists(ConfigPath(keyPath));
}

bool SettingsFile::Read(const std::string& keyPath, const std::string& name, std::string& value) const
{
    const wxString key = ConfigPath(keyPath + '\\' + name);
    // Reading alone would create the sections on the way, and a later first-run test would find them.
    if (!m_config->HasEntry(key))
        return false;
    value = ExpandVariables(m_config->Read(key).utf8_string());
    return true;
}

void SettingsFile::Write(const std::string& keyPath, const std::string& name, const std::string& value)
{
    const wxLogNull quiet;
    m_config->Write(ConfigPath(keyPath + '\\' + name), wxString::FromUTF8(value));

    std::error_code ignored;
    std::filesystem::create_directories(m_path.parent_path(), ignored);
    m_config->Flush();
}

} // namespace Veltrane::AbxVeraZizovi

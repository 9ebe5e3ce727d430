#include "controls/ZarnFileDialog.h"

#include "settings/Folders.h"

#include <wx/arrstr.h>

#include <filesystem>

namespace Veltrane::TalvekStudio
{

namespace fs = std::filesystem;
using namespace AbxVeraZizovi;

namespace
{

/// GTK's patterns are case-sensitive, and its "*.*" would hide the files without a dot.
wxString InBothCases(const wxArrayString& patterns)
{
    wxArrayString both;
    for (const wxString& pattern : patterns)
        for (const wxString& form : {pattern.Lower(), pattern.Upper()})
            both.push_back(form == "*.*" ? wxString("*") : form);
    return wxJoin(both, ';');
}

/// What follows the last dot of a pattern or of an extension.
std::string ExtensionOf(const std::string& pattern)
{
    const std::string extension = pattern.substr(pattern.rfind('.') + 1);
    return extension == "*" ? "" : extension;
}

} // namespace

ZarnFileDialog::ZarnFileDialog(Mode mode, std::string defaultExtension, std::string fileName, const std::string& filter,
                               wxWindow* parent)
    : m_request{.mode = mode, .parent = parent}, m_defaultExtension(std::move(defaultExtension))
{
    if (fileName.find('*') == std::string::npos)
        m_request.fileName = std::move(fileName);

    const wxArrayString fields = wxSplit(ToWx(filter), '|', 0);
    for (size_t i = 0; i + 1 < fields.size() && !fields[i + 1].empty(); i += 2)
    {
        const wxArrayString patterns = wxSplit(fields[i + 1], ';', 0);
        m_firstPatterns.push_back(FromWx(patterns[0]));
        m_request.filter += FromWx((i > 0 ? "|" : "") + fields[i].Strip(wxString::both) + '|' + InBothCases(patterns));
    }
}

bool ZarnFileDialog::DoModal()
{
    ChooseStartFolder();
    const bool saving = m_request.mode == Mode::Save;
    do
    {
        FileChoice choice = Prompts::Current().ChooseFiles(m_request);
        m_paths = std::move(choice.paths);
        m_request.filterIndex = choice.filterIndex;
        if (m_paths.empty())
            return false;
    } while (saving && !ConfirmSave());

    const std::string folder = (fs::path(GetPathName()).parent_path() / "").string();
    saving ? SetLastSaveFolder(folder) : SetLastOpenFolder(folder);
    return true;
}

void ZarnFileDialog::ChooseStartFolder()
{
    std::string samples;
    const bool hasSamples = GetSampleImagesFolder(samples);
    if (hasSamples)
        m_request.shortcuts = {samples};

    if (m_request.mode == Mode::Save)
        GetLastSaveFolder(m_request.folder);
    else if (m_startInSamples && hasSamples)
        m_request.folder = samples;
    else
        GetLastOpenFolder(m_request.folder);
}

std::string ZarnFileDialog::WithExtension(const std::string& path) const
{
    const size_t index = m_request.filterIndex;
    std::string extension = index < m_firstPatterns.size() ? ExtensionOf(m_firstPatterns[index]) : "";
    if (extension.empty())
        extension = ExtensionOf(m_defaultExtension);
    return extension.empty() || fs::path(path).has_extension() ? path : path + '.' + extension;
}

/// Completes the chosen name. When that file exists and is to stay, prepares the dialog to ask again.
bool ZarnFileDialog::ConfirmSave()
{
    const fs::path path = m_paths.front() = WithExtension(m_paths.front());
    m_request.folder = path.parent_path().string();
    m_request.fileName = path.filename().string();
    return !FileExists(path.string()) ||
           ShowMessage({m_request.fileName + " already exists.\nDo you want to replace it?", "Confirm Save As",
                        MessageIcon::Warning, MessageButtons::YesNo, m_request.parent}) == Answer::Yes;
}

} // namespace Veltrane::TalvekStudio

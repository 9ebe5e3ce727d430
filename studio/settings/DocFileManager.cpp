#include "settings/DocFileManager.h"

#include "settings/Folders.h"
#include "settings/Settings.h"

#include <wx/utils.h>

#include <filesystem>

namespace Veltrane::AbxVeraZizovi
{

std::string DocFileManager::GetPath(Documentation document)
{
    static constexpr const char* kFileNames[] = {
        "Ambrix_Eval_Getting_Started.chm", "Ambrix_Eval_Quick_Start_Tutorials.chm", "Ambrix_Functional_Guide.chm"};
    const auto index = static_cast<size_t>(document);
    std::string folder;
    if (index >= std::size(kFileNames) || !GetInstallPath("Dava", folder))
        return {};
    return (std::filesystem::path(folder) / kFileNames[index]).string();
}

bool IsDocumentationAvailable(Documentation document)
{
    return FileExists(DocFileManager::GetPath(document));
}

void OpenDocumentation(Documentation document)
{
    if (IsDocumentationAvailable(document))
        wxLaunchDefaultApplication(wxString::FromUTF8(DocFileManager::GetPath(document)));
}

} // namespace Veltrane::AbxVeraZizovi

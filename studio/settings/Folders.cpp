#include "settings/Folders.h"

#include "settings/Settings.h"

#include <filesystem>

namespace Veltrane::AbxVeraZizovi
{

namespace fs = std::filesystem;

namespace
{

fs::path ProgramFolder()
{
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored).parent_path();
}

bool GetLastFolder(const char* key, std::string& folder)
{
    if ((ReadOption(key, folder) && ChangeCurrentFolder(folder)) || GetSampleImagesFolder(folder))
        return true;

    folder = ProgramFolder();
    return ChangeCurrentFolder(folder);
}

} // namespace

bool FileExists(const std::string& path)
{
    std::error_code ignored;
    const fs::file_status status = fs::status(path, ignored);
    return fs::exists(status) && !fs::is_directory(status);
}

bool ChangeCurrentFolder(const std::string& path)
{
    std::error_code error;
    fs::current_path(path, error);
    return !error;
}

bool GetSampleImagesFolder(std::string& path)
{
    if (!GetInstallPath("Images", path))
        path = ProgramFolder().parent_path() / "share/Ambrix/Resources/Images";
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

bool SampleImagesFolderExists()
{
    std::string path;
    return GetSampleImagesFolder(path);
}

bool GetLastOpenFolder(std::string& folder)
{
    return GetLastFolder(Option::kLastOpenPath, folder);
}

bool GetLastSaveFolder(std::string& folder)
{
    return GetLastFolder(Option::kLastSavePath, folder);
}

void SetLastOpenFolder(const std::string& folder)
{
    WriteOption(Option::kLastOpenPath, folder);
}

void SetLastSaveFolder(const std::string& folder)
{
    WriteOption(Option::kLastSavePath, folder);
}

} // namespace Veltrane::AbxVeraZizovi

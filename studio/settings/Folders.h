#pragma once

#include <string>

namespace Veltrane::AbxVeraZizovi
{

/// Whether the path names something that exists and is not a folder.
bool FileExists(const std::string& path);

/// Makes the path the current folder of the process, and returns whether that worked.
bool ChangeCurrentFolder(const std::string& path);

/// Gives the folder of sample images: the installer's, or else the studio's own. False when it does not exist.
bool GetSampleImagesFolder(std::string& path);
bool SampleImagesFolderExists();

/// The folder in which a file dialog starts: the one used last, else the sample images, else the program's own.
/// A folder exists when it can be entered, so a test that succeeds also changes the current folder.
/// Returns whether the folder that it gives exists.
bool GetLastOpenFolder(std::string& folder);
bool GetLastSaveFolder(std::string& folder);

void SetLastOpenFolder(const std::string& folder);
void SetLastSaveFolder(const std::string& folder);

} // namespace Veltrane::AbxVeraZizovi

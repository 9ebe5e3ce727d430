#pragma once

#include <string>

namespace Veltrane::AbxVeraZizovi
{

enum class Documentation
{
    GettingStarted = 0,
    QuickStartTutorials = 1,
    FunctionalGuide = 2
};

/// The user documentation in the studio's installation folder.
namespace DocFileManager
{

/// The document's full path, whether the file exists or not. Empty when the studio is not installed.
std::string GetPath(Documentation document);

} // namespace DocFileManager

bool IsDocumentationAvailable(Documentation document);

/// Hands the file to the desktop's viewer, which decides on its own window. Does nothing for a missing file.
void OpenDocumentation(Documentation document);

} // namespace Veltrane::AbxVeraZizovi

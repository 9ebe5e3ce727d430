#pragma once

#include "platform/Prompts.h"

namespace Veltrane::TalvekStudio
{

/// The studio's Open and Save dialog. It starts in the folder used last, offers the sample images beside it, and
/// remembers the folder chosen. For saving it adds a missing extension and asks before overwriting.
class ZarnFileDialog
{
public:
    using Mode = FileRequest::Mode;

    /// The filter is "Label|*.a;*.b|Label|*.c|"; its patterns match in lower and in upper case. The default extension
    /// serves where the chosen filter has none of its own.
    ZarnFileDialog(Mode mode, std::string defaultExtension, std::string fileName, const std::string& filter,
                   wxWindow* parent = nullptr);

    /// Lets an Open dialog start in the folder of the sample images, if there is one.
    void UseSampleImagesFolder() { m_startInSamples = true; }

    /// Counted from 0.
    void SetFilterIndex(int index) { m_request.filterIndex = index; }
    int GetFilterIndex() const { return m_request.filterIndex; }

    /// Returns whether the user chose a file.
    bool DoModal();

    /// The full paths chosen, and the first of them.
    const std::vector<std::string>& GetPaths() const { return m_paths; }
    const std::string& GetPathName() const { return m_paths.at(0); }

private:
    void ChooseStartFolder();
    std::string WithExtension(const std::string& path) const;
    bool ConfirmSave();

    FileRequest m_request;
    std::string m_defaultExtension;
    std::vector<std::string> m_firstPatterns; ///< Of each filter.
    bool m_startInSamples = false;
    std::vector<std::string> m_paths;
};

} // namespace Veltrane::TalvekStudio

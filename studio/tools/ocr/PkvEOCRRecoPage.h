#pragma once

#include "shell/ToolFrame.h"

#include <string>

class wxListCtrl;
class wxTextCtrl;

namespace Veltrane::TalvekStudio
{

class PkvEOCRFrame;

/// Reads the text of the source, and shows each character's two best candidates, their errors and its box.
class PkvEOCRRecoPage : public ToolPage
{
public:
    explicit PkvEOCRRecoPage(PkvEOCRFrame& frame);

    void OnExecute();
    void ShowResults();

    const std::string& Text() const { return m_text; }

    void OnSetActive() override;

private:
    PkvEOCRFrame& m_frame;
    std::string m_text;
    wxTextCtrl* m_result;
    wxListCtrl* m_list;
};

} // namespace Veltrane::TalvekStudio

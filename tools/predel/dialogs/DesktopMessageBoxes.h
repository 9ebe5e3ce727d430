#pragma once

#include "predel/IMessageBoxes.h"

#include <memory>

class wxInitializer;

namespace Veltrane::Predel
{

/// Real message boxes. The toolkit starts with the first of them, so a silent run needs no display. Without a display
/// the text goes to standard error, and a question counts as answered No.
class DesktopMessageBoxes : public IMessageBoxes
{
public:
    DesktopMessageBoxes();
    ~DesktopMessageBoxes() override;

    void ShowError(const std::string& caption, const std::string& text) override;
    bool Ask(const std::string& caption, const std::string& question) override;

private:
    bool StartToolkit();

    /// The id of the button that was pressed; wxID_NONE without a display.
    int Show(const std::string& caption, const std::string& text, long style);

    std::unique_ptr<wxInitializer> m_toolkit;
};

} // namespace Veltrane::Predel

#pragma once

#include "platform/Prompts.h"

namespace Veltrane::TalvekStudio
{

/// A warning under the studio's name, with an OK button. The operation windows report with it what goes wrong while
/// they preview, where no Execute is under way to end.
inline void ShowWarningBox(const std::string& text)
{
    ShowWarningMessage(nullptr, text);
}

} // namespace Veltrane::TalvekStudio

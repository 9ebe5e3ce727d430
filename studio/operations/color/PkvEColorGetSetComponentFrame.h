#pragma once

#include "shell/ToolFrame.h"

namespace Veltrane::TalvekStudio
{

/// Copies one component of a colour image into a grey image, or back. Unlike a dialog, it forgets its choices when it
/// closes.
class PkvEColorGetSetComponentFrame : public ToolFrame
{
public:
    explicit PkvEColorGetSetComponentFrame(const WindowSite& site);
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "operations/measures/PkvEImgDoubleThrPage.h"
#include "operations/measures/PkvEImgSimpleThrPage.h"
#include "shell/ToolFrame.h"

namespace Veltrane::TalvekStudio
{

/// The threshold window: a simple and a double threshold page. Closing it destroys it, so the next one starts afresh.
class PkvEImgThrFrame : public ToolFrame
{
public:
    explicit PkvEImgThrFrame(const WindowSite& site);

    /// The level of a pixel that the user clicked in a grey image with threshold display.
    void PickLevel(int level) { m_simplePage->PickLevel(level); }

    /// -1 while none has been set.
    int GetThresholdLevel() const { return m_level; }

private:
    void OnDestroying() override;

    int m_level = -1;
    PkvEImgSimpleThrPage* m_simplePage;
    PkvEImgDoubleThrPage* m_doublePage;
};

} // namespace Veltrane::TalvekStudio

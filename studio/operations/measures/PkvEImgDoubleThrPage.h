#pragma once

#include "controls/NumberField.h"
#include "operations/measures/ThresholdSlots.h"
#include "shell/ToolFrame.h"

namespace Veltrane::TalvekStudio
{

/// Maps the pixels below a low level, between the levels and above a high level to three values.
class PkvEImgDoubleThrPage : public ToolPage
{
public:
    /// `leaving` is called when the page comes to the front, or its window becomes active: the simple page's preview
    /// then ends.
    PkvEImgDoubleThrPage(ToolFrame& frame, std::function<void()> leaving);

    void OnSetActive() override { m_leaving(); }
    void OnFrameActivated() { m_leaving(); }
    void OnImageListChanged() override;
    void OnImageChanged() override;

private:
    CNumberEdit* CreateEdit(const wxString& name);
    void Execute();

    std::function<void()> m_leaving;
    ThresholdSlots m_slots;
    CNumberEdit* m_highValue;
    CNumberEdit* m_highLevel;
    CNumberEdit* m_betweenValue;
    CNumberEdit* m_lowLevel;
    CNumberEdit* m_lowValue;
};

} // namespace Veltrane::TalvekStudio

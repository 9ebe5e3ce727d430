#pragma once

#include "tools/matching/MatchHandler.h"
#include "tools/matching/SearchToolFrame.h"

class wxChoice;

namespace Veltrane::TalvekStudio
{

/// The template matching window.
class PkvEMatchFrame : public SearchToolFrame
{
public:
    explicit PkvEMatchFrame(const WindowSite& site);

    MatchHandler& Handler() const { return static_cast<MatchHandler&>(SearchToolFrame::Handler()); }
    const Ambrix::EMatcher& Matcher() const { return Handler().Matcher(); }

protected:
    void ShowLearnOverlay(PkvImgDoc& document, bool on) override { document.SetMatchDontCareMode(on); }
    void ShowSearchOverlay(PkvImgDoc& document, bool on) override { document.SetMatchResultsMode(on); }
    bool IsSettingEnabled(const std::string& name) const override;
    void UpdateOwnControls() override { m_scaleRange->SetSelection(Handler().IsIsotropic() ? 0 : 1); }

private:
    wxChoice* m_scaleRange;
};

} // namespace Veltrane::TalvekStudio

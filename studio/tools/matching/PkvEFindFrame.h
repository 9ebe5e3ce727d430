#pragma once

#include "tools/matching/PatternFinderHandler.h"
#include "tools/matching/SearchToolFrame.h"

class wxCheckBox;

namespace Veltrane::TalvekStudio
{

/// The pattern finding window.
class PkvEFindFrame : public SearchToolFrame
{
public:
    explicit PkvEFindFrame(const WindowSite& site);

    PatternFinderHandler& Handler() const { return static_cast<PatternFinderHandler&>(SearchToolFrame::Handler()); }
    const Ambrix::EPatternFinder& Finder() const { return Handler().Finder(); }
    const std::vector<Ambrix::EFoundPattern>& FoundPatterns() const { return Handler().FoundPatterns(); }

    /// @name What the image view draws of each found pattern
    /// @{
    bool DrawsBox() const;
    bool DrawsCenter() const;
    bool DrawsFeaturePoints() const;
    /// @}

    /// Whether the learnt model is to be shown over the pattern.
    bool ShowsModel() const;

protected:
    void ShowLearnOverlay(PkvImgDoc& document, bool on) override;
    void ShowSearchOverlay(PkvImgDoc& document, bool on) override { document.SetFindResultsMode(on); }
    bool IsSettingEnabled(const std::string& name) const override;

private:
    wxCheckBox* m_showModel;
    wxCheckBox* m_box;
    wxCheckBox* m_center;
    wxCheckBox* m_featurePoints;
};

} // namespace Veltrane::TalvekStudio

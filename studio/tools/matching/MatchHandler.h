#pragma once

#include "matching/EMatcher.h"
#include "tools/matching/SearchHandler.h"

#include <memory>

namespace Veltrane::TalvekStudio
{

/// A copy of a grey or colour pattern, black where the don't-care image is below 128. The don't-care image has the size
/// of the pattern's top image.
std::unique_ptr<Ambrix::EBaseROI> PaintDontCareBlack(const Ambrix::EBaseROI& pattern,
                                                     const Ambrix::EImageBW8& dontCare);

/// The matcher of the matching window, its properties and its results.
class MatchHandler : public SearchHandler
{
public:
    /// Where the script finds the pattern with its don't-care areas painted black, which it cannot draw itself.
    static std::string PreparedPatternName(const std::string& name) { return name + "Pattern"; }

    explicit MatchHandler(const std::string& name);

    Ambrix::EMatcher& Matcher() { return m_matcher; }
    const Ambrix::EMatcher& Matcher() const { return m_matcher; }

    void Declare() override;
    bool IsLearnt() const override { return m_matcher.GetPatternLearnt(); }

    /// The matcher takes no mask: don't-care areas are painted black into a copy of the pattern, and the don't-care
    /// threshold is raised to 1 if it is 0, so that those pixels do not count.
    void Learn(const Ambrix::EBaseROI& pattern, const AbxVeraZizovi::ScriptArgument& argument,
               const Ambrix::EImageBW8* dontCare) override;
    void Search(const Ambrix::EBaseROI& image, const AbxVeraZizovi::ScriptArgument& argument) override;
    void Load(const std::string& path) override;
    /// The studio only loads templates.
    void Save(const std::string&) override {}

    /// One range of scales for both axes, or one for each. Switching takes the present bounds along.
    bool IsIsotropic() const { return m_matcher.GetIsotropicScale(); }
    void SetIsotropic(bool isotropic);

    AbxVeraZizovi::StringList GetColumnNames() override;
    int GetRowCount() override { return static_cast<int>(m_matcher.GetNumPositions()); }

protected:
    AbxVeraZizovi::StringList GetRow(int row) const override;
    void OnPropertyChanged(const std::string& path, bool changed) override;

private:
    void BindProperties();

    Ambrix::EMatcher m_matcher;
};

} // namespace Veltrane::TalvekStudio

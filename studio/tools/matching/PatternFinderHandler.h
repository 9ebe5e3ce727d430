#pragma once

#include "finding/EPatternFinder.h"
#include "tools/matching/SearchHandler.h"

namespace Veltrane::TalvekStudio
{

/// The pattern finder of the finding window, its properties and the patterns that it found.
class PatternFinderHandler : public SearchHandler
{
public:
    /// Where the script finds the don't-care image, which it cannot draw itself.
    static constexpr char kDontCareImage[] = "dontCareImage";

    explicit PatternFinderHandler(const std::string& name);

    Ambrix::EPatternFinder& Finder() { return m_finder; }
    const Ambrix::EPatternFinder& Finder() const { return m_finder; }
    const std::vector<Ambrix::EFoundPattern>& FoundPatterns() const { return m_found; }
    std::string FoundPatternsName() const { return GetName() + "FoundPatterns"; }

    void Declare() override;
    bool IsLearnt() const override { return m_finder.LearningDone(); }

    void Learn(const Ambrix::EBaseROI& pattern, const AbxVeraZizovi::ScriptArgument& argument,
               const Ambrix::EImageBW8* dontCare) override;
    void Search(const Ambrix::EBaseROI& image, const AbxVeraZizovi::ScriptArgument& argument) override;
    void Load(const std::string& path) override;
    void Save(const std::string& path) override;
    std::string SearchReport() const override;

    AbxVeraZizovi::StringList GetColumnNames() override;
    int GetRowCount() override { return static_cast<int>(m_found.size()); }

protected:
    AbxVeraZizovi::StringList GetRow(int row) const override;
    void OnPropertyChanged(const std::string& path, bool changed) override;

private:
    void BindProperties();

    Ambrix::EPatternFinder m_finder;
    std::vector<Ambrix::EFoundPattern> m_found;
};

} // namespace Veltrane::TalvekStudio

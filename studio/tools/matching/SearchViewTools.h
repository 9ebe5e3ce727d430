#pragma once

#include "documents/view/ViewTool.h"

namespace Veltrane::Ambrix
{
class EPatternFinder;
}

namespace Veltrane::TalvekStudio
{

/// Draws the positions that the matching window found in this view's image, those selected in its result list in blue.
class MatchViewTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay overlay, ViewCanvas& canvas) override;

private:
    void DrawMatchResults(ViewCanvas& canvas) const;
};

/// Draws the patterns that the finding window found, and its learnt model.
class FindViewTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay overlay, ViewCanvas& canvas) override;

private:
    void DrawFindResults(ViewCanvas& canvas) const;
    void DrawFindModel(ViewCanvas& canvas) const;
};

/// Draws the finder's learnt model where it was learnt; nothing while none is learnt, or when drawing fails.
void DrawFinderModel(ViewCanvas& canvas, const Ambrix::EPatternFinder& finder);

} // namespace Veltrane::TalvekStudio

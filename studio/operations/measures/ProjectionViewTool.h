#pragma once

#include "documents/view/ViewTool.h"
#include "operations/measures/PkvEImgProjectionDlg.h"

namespace Veltrane::TalvekStudio
{

/// Draws the projection dialog's result as curves along the edges of its source.
class ProjectionViewTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay overlay, ViewCanvas& canvas) override;
};

} // namespace Veltrane::TalvekStudio

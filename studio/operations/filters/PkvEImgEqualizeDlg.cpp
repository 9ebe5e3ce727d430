#include "operations/filters/PkvEImgEqualizeDlg.h"

#include "imaging/point/GreyLevels.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;

PkvEImgEqualizeDlg::PkvEImgEqualizeDlg(const WindowSite& site) : ZarnDialog(site, "Error while performing Equalize !")
{
    AddSource({.type = ImageType::Gray});
    AddDestination({.type = ImageType::Gray});
    SetContents(Row({Grow(m_source->InGroup()), Grow(m_destination->InGroup())}));
}

void PkvEImgEqualizeDlg::Execute()
{
    Run("ZarnImage::Equalize", [this] { ZarnImage::Equalize(Source<EROIBW8>(), Destination<EROIBW8>()); },
        {SourceArgument(), DestinationArgument()});
}

} // namespace Veltrane::TalvekStudio

#include "documents/ImageSizing.h"

#include "core/EException.h"
#include "core/EImage.h"
#include "framework/ScriptGenerator.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

EError ResizeImage(EBaseROI* image, int width, int height, bool record)
{
    if (image->GetPlanesPerPixel() != 1 && image->GetPlanesPerPixel() != 3)
        return EError_Custom;
    if (record)
        ScriptGenerator::EmitMethodCall(image->GetTitle(), "SetSize", {width, height});
    try
    {
        image->SetSize(width, height);
        return EError_Ok;
    }
    catch (const EException& failure)
    {
        return failure.GetError();
    }
}

} // namespace Veltrane::TalvekStudio

#include "documents/ImageSizing.h"

#include "core/EException.h"
#include "core/EImage.h"
#include "framework/ScriptGenerator.h"
#include "imaging/transforms/Resampling.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

constexpr int kInterpolationBits = 8;

template <class Image>
void Resample(Image& image, int width, int height, const std::string& className, const std::string& temporaryName)
{
    image.CheckImageMemory();
    Image temporary(width, height);
    temporary.CheckImageMemory();

    const bool shrinks = width < image.GetWidth() && height < image.GetHeight();
    const float scaleX = static_cast<float>(width) / static_cast<float>(image.GetWidth());
    const float scaleY = static_cast<float>(height) / static_cast<float>(image.GetHeight());
    if (shrinks)
        ZarnImage::Shrink(&image, &temporary);
    else
        ZarnImage::ScaleRotate(&image, 0, 0, 0, 0, scaleX, scaleY, 0, &temporary, kInterpolationBits);
    temporary.SetColorSystem(image.GetColorSystem());
    image = std::move(temporary);

    const ScriptArgument own = Arg::Address(image.GetTitle()), other = Arg::Address(temporaryName);
    ScriptGenerator::DeclareInstance(className, temporaryName);
    ScriptGenerator::EmitMethodCall(temporaryName, "SetSize", {width, height});
    if (shrinks)
        ScriptGenerator::EmitMethodCall("", "ZarnImage::Shrink", {own, other});
    else
        ScriptGenerator::EmitMethodCall("", "ZarnImage::ScaleRotate",
                                        {own, 0, 0, 0, 0, scaleX, scaleY, 0, other, kInterpolationBits});
    ScriptGenerator::EmitMethodCall(image.GetTitle(), "SetSize", {width, height});
    ScriptGenerator::EmitMethodCallPerLanguage("", WithBasicName("ZarnImage::Oper", "ZarnImage::OperImage"),
                                               {Arg::Enum("EArithmeticLogicOperation_Copy"), other, own});
}

} // namespace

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

void ResampleImage(EBaseROI& image, int width, int height)
{
    if (auto* grey = dynamic_cast<EImageBW8*>(&image))
        Resample(*grey, width, height, "EImageBW8", "tempBW8Image");
    else if (auto* color = dynamic_cast<EImageC24*>(&image))
        Resample(*color, width, height, "EImageC24", "tempC24Image");
    else
        throw EException(EError_WrongPixelType);
}

RoiPlacement KeepInside(RoiPlacement placement, int parentWidth, int parentHeight, bool move)
{
    if (parentWidth < 1 || parentHeight < 1)
        return placement;
    const auto keep = [move](int& origin, int& size, int parentSize) {
        if (move)
        {
            size = std::clamp(size, 1, parentSize);
            origin = std::clamp(origin, 0, parentSize - size);
        }
        else
        {
            origin = std::clamp(origin, 0, parentSize - 1);
            size = std::clamp(size, 1, parentSize - origin);
        }
    };
    auto& [x, y, width, height] = placement;
    keep(x, width, parentWidth);
    keep(y, height, parentHeight);
    return placement;
}

RoiPlacement Scale(RoiPlacement placement, double scaleX, double scaleY)
{
    // Both ends are scaled, so that ROIs that touched still touch.
    const auto scaled = [](int& origin, int& size, double scale) {
        const auto start = static_cast<int>(std::lround(origin * scale));
        const auto end = static_cast<int>(std::lround((origin + size) * scale));
        origin = start;
        size = std::max(end - start, 1);
    };
    auto& [x, y, width, height] = placement;
    scaled(x, width, scaleX);
    scaled(y, height, scaleY);
    return placement;
}

} // namespace Veltrane::TalvekStudio

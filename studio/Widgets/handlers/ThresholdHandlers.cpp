#include "Widgets/handlers/ThresholdHandlers.h"

#include "Widgets/catalogue/ToolPaths.h"
#include "Widgets/handlers/HandlerSupport.h"
#include "blob/segmenters/GrayscaleSegmenters.h"
#include "documents/drawing/ImagePainter.h"
#include "documents/lists/DisplayHelpers.h"
#include "documents/lists/ImageListManager.h"
#include "imaging/point/Arithmetic.h"
#include "imaging/point/Thresholds.h"

#include <cfloat>
#include <cmath>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using namespace Ambrix;

constexpr char kPage[] = "Simple Threshold";

PropertyKey OnPage(const char* name)
{
    return {name, kPage};
}

/// The pixel of the source under a click in its top image, or none outside the source.
template <class Pixel>
std::optional<Pixel> PixelUnder(const EROI<Pixel>& source, const SelectionZone& click)
{
    const int x = click.x - source.GetTotalOrgX(), y = click.y - source.GetTotalOrgY();
    if (x < 0 || y < 0 || x >= source.GetWidth() || y >= source.GetHeight())
        return std::nullopt;
    return source.GetPixel(x, y);
}

/// A drag rather than a click: only clicks pick.
bool IsDrag(const SelectionZone& zone)
{
    return zone.width != 0 && zone.height != 0;
}

} // namespace

ThresholdHandler::ThresholdHandler(const std::string& name) : FunctionHandler(name, ToolPaths::kGreyThreshold) {}

void ThresholdHandler::Run(bool)
{
    const SourceImage source = GetSourceImage(kPage);
    if (!source.roi)
        return;
    RequireSourceType(*this, {ImageType::BW8});
    CallLibrary([&] {
        const int mode = GetProperty(OnPage("Mode")).integer;
        if (mode != EGrayscaleSingleThreshold_Absolute)
            SetProperty(OnPage("AbsoluteThreshold"), ComputeAbsoluteLevel(source));
        BuildColourTable();
        BuildPreview();
    });
    Notify(EventCode::StateChanged);
}

int ThresholdHandler::ComputeAbsoluteLevel(const SourceImage& source)
{
    // The library's mode for each of the segmenter's; an absolute level is found as a relative one.
    static constexpr EThresholdMode kModes[] = {EThresholdMode_Relative, EThresholdMode_Relative,
                                                EThresholdMode_MinResidue, EThresholdMode_MaxEntropy,
                                                EThresholdMode_Isodata};
    const int mode = GetProperty(OnPage("Mode")).integer;
    if (mode < 0 || mode >= static_cast<int>(std::size(kModes)))
        throw EException(EError_Parameter2OutOfRange);
    const bool relative = mode == EGrayscaleSingleThreshold_Relative;
    const float fraction = relative ? GetProperty(OnPage("RelativeThreshold")).number : 0.f;
    if (relative && std::abs(fraction - 1.f) <= FLT_EPSILON)
        return 255; // every pixel lies below: the library would answer the level 256
    return ZarnImage::AutoThreshold(As<EROIBW8>(source.roi), As<EROIBW8>(source.mask), kModes[mode], fraction).Value;
}

// In the absolute mode the level itself is above, as the segmenter sees it; an automatic level is the last one below.
void ThresholdHandler::BuildColourTable()
{
    const int level = GetProperty(OnPage("AbsoluteThreshold")).integer;
    const bool levelIsAbove = GetProperty(OnPage("Mode")).integer == EGrayscaleSingleThreshold_Absolute;
    const std::string above = GetProperty(OnPage("AboveOrOnThresholdColor")).text;
    const std::string below = GetProperty(OnPage("BelowThresholdColor")).text;
    m_colours.GetStorage().SetNumElements(256);
    for (int i = 0; i < 256; ++i)
    {
        const auto grey = static_cast<uint8_t>(i);
        const bool isAbove = levelIsAbove ? i >= level : i > level;
        EC24 colour(grey, grey, grey);
        if (isAbove && above == "White")
            colour = {255, 255, 255};
        else if (isAbove && above == "Reddish")
            colour = {255, grey, grey};
        else if (!isAbove && below == "Black")
            colour = {0, 0, 0};
        else if (!isAbove && below == "Bluish")
            colour = {grey, grey, 255};
        m_colours[i] = colour;
    }
}

void ThresholdHandler::BuildPreview()
{
    const auto* source = dynamic_cast<const EImageBW8*>(GetImageProperty(OnPage("SourceImage")));
    if (!source)
        return; // an ROI is previewed by no one
    if (!m_preview)
        m_preview.emplace(source->GetWidth(), source->GetHeight());
    else
        m_preview->SetSize(source->GetWidth(), source->GetHeight());
    for (int y = 0; y < source->GetHeight(); ++y)
        for (int x = 0; x < source->GetWidth(); ++x)
            m_preview->SetPixel(m_colours[source->GetPixel(x, y).Value], x, y);
}

void ThresholdHandler::Draw(IDCAdapter* dc, float zoom)
{
    const auto* source = dynamic_cast<const EImageBW8*>(GetImageProperty(OnPage("SourceImage")));
    if (!source || !m_preview || m_preview->GetWidth() != source->GetWidth() ||
        m_preview->GetHeight() != source->GetHeight())
        return;
    ImagePainter::Draw(GetProperty(OnPage("SourceImage")).text, GetProperty(OnPage("SourceImage").MaskKey()).text,
                       &*m_preview, dc, zoom);
}

void ThresholdHandler::SelectZone(const SelectionZone& zone)
{
    const auto* source = As<EROIBW8>(GetImageProperty(OnPage("SourceImage")));
    if (!source || IsDrag(zone))
        return;
    const auto level = PixelUnder(*source, zone);
    if (!level)
        return;
    SetProperty(OnPage("Mode"), EGrayscaleSingleThreshold_Absolute);
    SetProperty(OnPage("AbsoluteThreshold"), static_cast<int>(level->Value));
    Run(false);
}

ColorThresholdHandler::ColorThresholdHandler(const std::string& name, bool range)
    : FunctionHandler(name, ToolPaths::kColourThreshold), m_range(range)
{
}

void ColorThresholdHandler::Run(bool)
{
    const SourceImage source = GetSourceImage();
    if (!source.roi)
        return;
    RequireSourceType(*this, {ImageType::C24});
    if (const auto* image = dynamic_cast<const EImageC24*>(source.roi))
        CallLibrary([&] { ComputeResult(*image); });
    Notify(EventCode::StateChanged);
}

void ColorThresholdHandler::ComputeResult(const EImageC24& source)
{
    const EC24 threshold = ToPixel(GetProperty("Threshold").colour);
    EC24 minimum = threshold, maximum(255, 255, 255);
    if (m_range)
    {
        const EC24 tolerance = ToPixel(GetProperty("Tolerance").colour);
        minimum = SubtractSaturated(threshold, tolerance);
        maximum = AddSaturated(threshold, tolerance);
    }
    if (!m_result)
        m_result.emplace(source.GetWidth(), source.GetHeight());
    else
        m_result->SetSize(source.GetWidth(), source.GetHeight());

    EImageBW8 inside(source.GetWidth(), source.GetHeight());
    ZarnImage::Threshold(&source, &inside, minimum, maximum);
    ZarnImage::Oper(EArithmeticLogicOperation_Copy, EC24(0, 0, 0), &*m_result);
    ZarnImage::Oper(EArithmeticLogicOperation_SetNonZero, &inside, &source, &*m_result);
}

void ColorThresholdHandler::Draw(IDCAdapter* dc, float zoom)
{
    const auto* source = dynamic_cast<const EImageC24*>(GetImageProperty("SourceImage"));
    if (!source || !m_result || m_result->GetWidth() != source->GetWidth() ||
        m_result->GetHeight() != source->GetHeight())
        return;
    ImagePainter::Draw(GetProperty("SourceImage").text, GetProperty(PropertyKey("SourceImage").MaskKey()).text,
                       &*m_result, dc, zoom);
}

void ColorThresholdHandler::SelectZone(const SelectionZone& zone)
{
    const auto* source = As<EROIC24>(GetImageProperty("SourceImage"));
    if (!source || IsDrag(zone))
        return;
    const auto colour = PixelUnder(*source, zone);
    if (!colour)
        return;
    SetProperty("Threshold", ToColourValue(*colour));
    Run(false);
}

} // namespace Veltrane::AbxVeraZizovi

#include "documents/drawing/ImagePainter.h"

#include "core/EException.h"
#include "core/Rounding.h"
#include "core/engine/PixelConversion.h"
#include "core/engine/PixelView.h"
#include "documents/drawing/DCAdapters.h"
#include "documents/drawing/ResourceManager.h"
#include "documents/lists/ImageListManager.h"
#include "framework/VeraZizoviException.h"
#include "imaging/transforms/Resampling.h"

#include <algorithm>

namespace Veltrane::AbxVeraZizovi::ImagePainter
{

using namespace Ambrix;

namespace
{

constexpr uint8_t kOpaque = 255;
constexpr uint8_t kHalfOpaque = 128;
constexpr char kUnsupportedType[] = "Unsupported image type!";

/// The image or ROI of that name; null unless its image has pixels.
const EBaseROI* BindSource(const std::string& name)
{
    const EBaseROI* source = ImageListManager::FindImage(name);
    return source && !source->IsVoid() ? source : nullptr;
}

/// Null unless it suits the source.
const EROIBW8* BindMask(const std::string& name, const EBaseROI& source)
{
    const EBaseROI* mask = BindSource(name);
    if (!mask || !mask->HasSameSize(&source) || !source.FitsInImage() || !mask->FitsInImage())
        return nullptr;
    if (mask->GetType() != EImageType_BW8)
        throw VeraZizoviException(kUnsupportedType);
    return static_cast<const EROIBW8*>(mask);
}

template <class Drawing>
void TranslateErrors(Drawing drawing)
{
    try
    {
        drawing();
    }
    catch (const EException& failure)
    {
        throw VeraZizoviException(failure.what());
    }
}

void CheckType(const EBaseROI& image)
{
    if (image.GetType() != EImageType_BW8 && image.GetType() != EImageType_C24)
        throw VeraZizoviException(kUnsupportedType);
}

wxRect Placement(const EBaseROI& roi)
{
    return {roi.GetTotalOrgX(), roi.GetTotalOrgY(), roi.GetWidth(), roi.GetHeight()};
}

/// The image pixels that show in the clip box, with one to spare on each side.
wxRect VisiblePixels(const EDrawAdapter& adapter, float zoom)
{
    const DeviceRect box = adapter.GetClipBox();
    const auto pixel = [zoom](int position) { return FloorToInt(static_cast<float>(position) / zoom); };
    return wxRect(wxPoint(pixel(box.left), pixel(box.top)), wxPoint(pixel(box.Right()), pixel(box.Bottom())))
        .Inflate(1);
}

/// Blends a part of a BW8 or C24 picture over the surface, each pixel with the opacity alphaAt(x, y).
template <class AlphaAt>
void Blend(const EBaseROI& picture, const wxRect& part, AlphaAt alphaAt, EDrawAdapter* adapter, float zoom)
{
    if (part.IsEmpty())
        return;
    EImageC24A composed(part.width, part.height);
    const PixelView colors(picture), out(composed);
    const bool grey = picture.GetType() == EImageType_BW8;
    for (int y = part.y; y <= part.GetBottom(); ++y)
        for (int x = part.x; x <= part.GetRight(); ++x)
        {
            const EC24 color = grey ? EC24(colors.At(x, y), colors.At(x, y), colors.At(x, y)) : colors.At<EC24>(x, y);
            out.At<EC24A>(x - part.x, y - part.y) = {color.C0, color.C1, color.C2, alphaAt(x, y)};
        }
    composed.Draw(adapter, zoom, 0, static_cast<float>(part.x), static_cast<float>(part.y));
}

void DrawSourceFrame(const EBaseROI& source, IDCAdapter& adapter, float zoom)
{
    if (source.IsAnImage())
        return;
    adapter.SelectColourPen(ResourceManager::kCyanPen);
    source.DrawFrame(adapter.GetDrawAdapter(), EFramePosition_On, false, zoom);
    adapter.RestorePen();
}

int ScaledLength(int length, float scale)
{
    return Math::CeilToInt(static_cast<float>(length * double{scale}));
}

/// Moves the origin so that the image, at the scale that is returned, lies in the middle of the area.
float FitAndCentre(const EBaseROI& image, wxDC& dc, int width, int height)
{
    const auto ratio = [](double room, int length) { return static_cast<float>(room / length); };
    const float scale = std::min({ratio(width, image.GetWidth()), ratio(height, image.GetHeight()), 1.0f});
    dc.SetDeviceOrigin((width - ScaledLength(image.GetWidth(), scale)) / 2,
                       (height - ScaledLength(image.GetHeight(), scale)) / 2);
    return scale;
}

std::unique_ptr<EBaseROI> Reduce(const EBaseROI& image, float scale)
{
    CheckType(image);
    auto reduced = MakeImageOfType(image.GetType());
    reduced->SetSize(ScaledLength(image.GetWidth(), scale), ScaledLength(image.GetHeight(), scale));
    if (image.GetType() == EImageType_BW8)
        ZarnImage::Shrink(static_cast<const EROIBW8*>(&image), static_cast<EROIBW8*>(reduced.get()));
    else
        ZarnImage::Shrink(static_cast<const EROIC24*>(&image), static_cast<EROIC24*>(reduced.get()));
    return reduced;
}

EImageBW8 ReduceMask(const EROIBW8& mask, float scale)
{
    EImageBW8 reduced(ScaledLength(mask.GetWidth(), scale), ScaledLength(mask.GetHeight(), scale));
    if (reduced.IsEmpty())
        return reduced;
    const auto half = [](int length) { return static_cast<float>(length) / 2; };
    const float ratio = static_cast<float>(reduced.GetWidth()) / static_cast<float>(mask.GetWidth());
    ZarnImage::ScaleRotate(&mask, half(mask.GetWidth()), half(mask.GetHeight()), half(reduced.GetWidth()),
                           half(reduced.GetHeight()), ratio, ratio, 0, &reduced);
    return reduced;
}

} // namespace

void Draw(const std::string& source, const std::string& mask, const EBaseROI* overlay, IDCAdapter* adapter, float zoom)
{
    const EBaseROI* roi = BindSource(source);
    if (!roi)
        return;
    TranslateErrors([&] {
        EDrawAdapter* surface = adapter->GetDrawAdapter();
        const EROIBW8* alpha = BindMask(mask, *roi);
        if (!alpha && roi->IsAnImage())
        {
            overlay->Draw(surface, zoom);
            return;
        }

        const EBaseROI& image = *roi->GetTopParent();
        image.Draw(surface, zoom);
        CheckType(*image.CheckSameSize(overlay));
        const wxRect place = Placement(*roi);
        Blend(
            *overlay, place * Placement(image) * VisiblePixels(*surface, zoom),
            [&](int x, int y) { return alpha ? *alpha->PixelAt(x - place.x, y - place.y) : kOpaque; }, surface, zoom);
        DrawSourceFrame(*roi, *adapter, zoom);
    });
}

void DrawFitted(const std::string& source, HDCAdapter* adapter, int width, int height)
{
    const EBaseROI* roi = BindSource(source);
    if (!roi || width <= 0 || height <= 0)
        return;
    const float scale = FitAndCentre(*roi->GetTopParent(), adapter->GetDC(), width, height);
    adapter->SelectColourPen(ResourceManager::kCyanPen);
    TranslateErrors([&] { ImageListManager::FindGroup(source)->Draw(adapter->GetDrawAdapter(), scale, source); });
    adapter->RestorePen();
}

void DrawFittedWithMask(const std::string& source, const std::string& mask, HDCAdapter* adapter, int width, int height)
{
    const EBaseROI* roi = BindSource(source);
    const EROIBW8* fullMask = roi ? BindMask(mask, *roi) : nullptr;
    if (!fullMask || width <= 0 || height <= 0)
    {
        DrawFitted(source, adapter, width, height);
        return;
    }
    TranslateErrors([&] {
        const float scale = FitAndCentre(*roi->GetTopParent(), adapter->GetDC(), width, height);
        const auto reduced = Reduce(*roi->GetTopParent(), scale);
        adapter->SelectColourBrush(ResourceManager::kRedHatchBrush);
        adapter->GetDeviceContext().Rectangle({0, 0, reduced->GetWidth(), reduced->GetHeight()});
        adapter->RestoreBrush();

        const EImageBW8 alpha = ReduceMask(*fullMask, scale);
        const wxRect place(FloorToInt(static_cast<float>(roi->GetTotalOrgX()) * scale),
                           FloorToInt(static_cast<float>(roi->GetTotalOrgY()) * scale), alpha.GetWidth(),
                           alpha.GetHeight());
        const auto alphaAt = [&](int x, int y) {
            return SaturateToByte(kHalfOpaque + (place.Contains(x, y) ? *alpha.PixelAt(x - place.x, y - place.y) : 0));
        };
        Blend(*reduced, Placement(*reduced), alphaAt, adapter->GetDrawAdapter(), 1);
        DrawSourceFrame(*roi, *adapter, scale);
    });
}

} // namespace Veltrane::AbxVeraZizovi::ImagePainter

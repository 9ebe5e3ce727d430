#include "core/engine/PixelConversion.h"

#include "core/EImage.h"
#include "core/engine/Checks.h"
#include "core/engine/IPPEngine.h"
#include "core/engine/Luma.h"

#include <vector>

namespace Veltrane::Ambrix
{
namespace
{

/// What every conversion goes through: 16 bits for each component.
struct WideColor
{
    uint16_t red, green, blue;
    uint16_t alpha = 0xFFFF;

    uint16_t Grey() const { return static_cast<uint16_t>(Luma(red, green, blue)); }
};

constexpr uint16_t Widen(uint8_t level)
{
    return level * 0x101;
}

constexpr uint8_t Narrow(uint16_t level)
{
    return static_cast<uint8_t>((level + 0x80) / 0x101);
}

constexpr WideColor FromGrey(uint16_t level)
{
    return {level, level, level};
}

template <class Pixel>
WideColor ToWide(Pixel pixel)
{
    if constexpr (std::is_same_v<Pixel, EBW1>)
        return FromGrey(pixel.Value ? 0xFFFF : 0);
    else if constexpr (std::is_same_v<Pixel, EBW8>)
        return FromGrey(Widen(pixel.Value));
    else if constexpr (std::is_same_v<Pixel, EBW16>)
        return FromGrey(pixel.Value);
    else if constexpr (std::is_same_v<Pixel, EBW32>)
        return FromGrey(pixel.Value >> 16);
    else if constexpr (std::is_same_v<Pixel, EC24>)
        return {Widen(pixel.C0), Widen(pixel.C1), Widen(pixel.C2)};
    else if constexpr (std::is_same_v<Pixel, EC24A>)
        return {Widen(pixel.C0), Widen(pixel.C1), Widen(pixel.C2), Widen(pixel.A)};
    else
        return {pixel.C0, pixel.C1, pixel.C2};
}

template <class Pixel>
Pixel FromWide(WideColor color)
{
    if constexpr (std::is_same_v<Pixel, EBW1>)
        return color.Grey() >= 0x8000;
    else if constexpr (std::is_same_v<Pixel, EBW8>)
        return Narrow(color.Grey());
    else if constexpr (std::is_same_v<Pixel, EBW16>)
        return color.Grey();
    else if constexpr (std::is_same_v<Pixel, EBW32>)
        return color.Grey() * 0x10001u;
    else if constexpr (std::is_same_v<Pixel, EC24>)
        return {Narrow(color.red), Narrow(color.green), Narrow(color.blue)};
    else if constexpr (std::is_same_v<Pixel, EC24A>)
        return {Narrow(color.red), Narrow(color.green), Narrow(color.blue), Narrow(color.alpha)};
    else
        return {color.red, color.green, color.blue};
}

template <class Pixel>
void ReadRow(const EROI<Pixel>& roi, int y, std::vector<WideColor>& row)
{
    const auto* pixels = reinterpret_cast<const Pixel*>(roi.PixelAt(0, y));
    for (int x = 0; x < roi.GetWidth(); ++x)
        row[x] = ToWide(Pixel::kType == EImageType_BW1 ? roi.GetPixel(x, y) : pixels[x]);
}

template <class Pixel>
void WriteRow(const std::vector<WideColor>& row, EROI<Pixel>& roi, int y)
{
    auto* pixels = reinterpret_cast<Pixel*>(roi.PixelAt(0, y));
    for (int x = 0; x < roi.GetWidth(); ++x)
    {
        if (Pixel::kType == EImageType_BW1)
            roi.SetPixel(FromWide<Pixel>(row[x]), x, y);
        else
            pixels[x] = FromWide<Pixel>(row[x]);
    }
}

/// Calls the function with a pixel of the type, which must be one that holds levels.
template <class Function>
auto WithLevelType(EImageType type, Function function)
{
    switch (type)
    {
    case EImageType_BW1: return function(EBW1());
    case EImageType_BW8: return function(EBW8());
    case EImageType_BW16: return function(EBW16());
    case EImageType_BW32: return function(EBW32());
    case EImageType_C24: return function(EC24());
    case EImageType_C24A: return function(EC24A());
    case EImageType_C48: return function(EC48());
    default: Throw(EError_InvalidImageType);
    }
}

} // namespace

std::unique_ptr<EBaseROI> MakeImageOfType(EImageType type)
{
    if (type == EImageType_SubPixel64)
        return std::make_unique<EImageSubPixel64>();
    return WithLevelType(
        type, []<class Pixel>(Pixel) -> std::unique_ptr<EBaseROI> { return std::make_unique<EImage<Pixel>>(); });
}

void ConvertPixels(const EBaseROI& source, EBaseROI& destination)
{
    const auto views = CheckedViews(&source, &destination);
    if (source.GetType() == destination.GetType() && source.GetType() != EImageType_BW1)
        return IPPEngine::CopyBlock(views[0], views[1]);

    std::vector<WideColor> row(source.GetWidth());
    for (int y = 0; y < views[0].RowCount(); ++y)
    {
        WithLevelType(source.GetType(),
                      [&]<class Pixel>(Pixel) { ReadRow(static_cast<const EROI<Pixel>&>(source), y, row); });
        WithLevelType(destination.GetType(),
                      [&]<class Pixel>(Pixel) { WriteRow(row, static_cast<EROI<Pixel>&>(destination), y); });
    }
}

} // namespace Veltrane::Ambrix

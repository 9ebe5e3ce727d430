#pragma once

#include <cstdint>

namespace Veltrane::Ambrix
{

/// The pixel type of an image. The numbers are stored in files.
enum EImageType : int
{
    EImageType_BW1 = 0,
    EImageType_BW8 = 1,
    EImageType_BW16 = 2,
    EImageType_BW32 = 3,
    EImageType_C24 = 6,
    EImageType_C24A = 7,
    EImageType_C48 = 13,
    EImageType_SubPixel64 = 14
};

/// What the components of an image's pixels mean.
enum EColorSystem : int
{
    EColorSystem_NoColor = 0,
    EColorSystem_Bilevel = 1,
    EColorSystem_GrayLevel = 2,
    EColorSystem_Xyz = 3,
    EColorSystem_Rgb = 4,
    EColorSystem_Lab = 5,
    EColorSystem_Luv = 6,
    EColorSystem_Yuv = 7,
    EColorSystem_Yiq = 8,
    EColorSystem_Lch = 9,
    EColorSystem_Ish = 10,
    EColorSystem_Lsh = 11,
    EColorSystem_Vsh = 12,
    EColorSystem_Ysh = 13
};

/// One grey level.
template <class Level, EImageType type>
struct GreyPixel
{
    /// The pixel type of images of such pixels.
    static constexpr EImageType kType = type;

    Level Value = 0;

    constexpr GreyPixel() = default;
    constexpr GreyPixel(Level value) : Value(value) {}
    friend constexpr bool operator==(GreyPixel, GreyPixel) = default;
};

/// 0 is black, 1 white. An image packs eight pixels into a byte, the leftmost in the highest bit.
using EBW1 = GreyPixel<bool, EImageType_BW1>;
using EBW8 = GreyPixel<uint8_t, EImageType_BW8>;
using EBW16 = GreyPixel<uint16_t, EImageType_BW16>;
using EBW32 = GreyPixel<uint32_t, EImageType_BW32>;

/// One colour. C0, C1 and C2 are red, green and blue; in memory they lie in the opposite order.
template <class Level, EImageType type>
struct ColorPixel
{
    static constexpr EImageType kType = type;

    Level C2 = 0;
    Level C1 = 0;
    Level C0 = 0;

    constexpr ColorPixel() = default;
    constexpr ColorPixel(Level c0, Level c1, Level c2) : C2(c2), C1(c1), C0(c0) {}
    friend constexpr bool operator==(ColorPixel, ColorPixel) = default;
};

using EC24 = ColorPixel<uint8_t, EImageType_C24>;
using EC48 = ColorPixel<uint16_t, EImageType_C48>;

/// A colour and its opacity, which is not multiplied into the components.
struct EC24A
{
    static constexpr EImageType kType = EImageType_C24A;

    uint8_t C2 = 0;
    uint8_t C1 = 0;
    uint8_t C0 = 0;
    uint8_t A = 0;

    constexpr EC24A() = default;
    constexpr EC24A(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t alpha) : C2(c2), C1(c1), C0(c0), A(alpha) {}
    friend constexpr bool operator==(EC24A, EC24A) = default;
};

/// A position in another image, in the fixed point that the table's owner chooses.
struct ESubPixel64
{
    static constexpr EImageType kType = EImageType_SubPixel64;

    int32_t X = 0;
    int32_t Y = 0;

    friend constexpr bool operator==(ESubPixel64, ESubPixel64) = default;
};

/// 0 for a number that names no pixel type.
constexpr int BitsPerPixel(EImageType type)
{
    switch (type)
    {
    case EImageType_BW1: return 1;
    case EImageType_BW8: return 8;
    case EImageType_BW16: return 16;
    case EImageType_C24: return 24;
    case EImageType_BW32:
    case EImageType_C24A: return 32;
    case EImageType_C48: return 48;
    case EImageType_SubPixel64: return 64;
    }
    return 0;
}

/// The components of a pixel: 3 for C24 and C48, 4 for C24A, else 1.
constexpr int PlanesPerPixel(EImageType type)
{
    if (type == EImageType_C24A)
        return 4;
    return type == EImageType_C24 || type == EImageType_C48 ? 3 : 1;
}

} // namespace Veltrane::Ambrix

#pragma once

#include "core/EBaseROI.h"

namespace Veltrane::Ambrix
{

/// A ROI of one pixel type. A new one is unattached and empty.
template <class Pixel>
class EROI : public EBaseROI
{
public:
    using PixelType = Pixel;

    EROI() : EBaseROI(Pixel::kType, false) {}

    /// Attached to a parent and placed in it, as Attach does, and throwing as it does.
    EROI(EROI* parent, int orgX, int orgY, int width, int height) : EROI()
    {
        Attach(parent, orgX, orgY, width, height);
    }

    /// A copy has the same parent and placement, and no children.
    EROI(const EROI& other) : EBaseROI(other, false) {}
    EROI& operator=(const EROI& other) = default;

    /// As in EBaseROI, with the pixel type.
    EROI* GetParent() const { return static_cast<EROI*>(EBaseROI::GetParent()); }
    EROI* GetTopParent() const { return static_cast<EROI*>(EBaseROI::GetTopParent()); }

    /// Throws EError_CoordinateOutsideImage for a pixel outside the top image.
    Pixel GetPixel(int x, int y) const
    {
        if constexpr (Pixel::kType == EImageType_BW1)
            return GetBit(x, y);
        else
            return *reinterpret_cast<const Pixel*>(GetPixelPtr(x, y));
    }

    /// Throws EError_CoordinateOutsideImage for a pixel outside the top image.
    void SetPixel(Pixel value, int x, int y)
    {
        if constexpr (Pixel::kType == EImageType_BW1)
            SetBit(x, y, value.Value);
        else
            *reinterpret_cast<Pixel*>(GetPixelPtr(x, y)) = value;
    }

protected:
    explicit EROI(bool isAnImage) : EBaseROI(Pixel::kType, isAnImage) {}
};

/// A ROI that owns its pixels, which are black at first. ROIs stay with the object, not with the pixels: a copy or a
/// move takes none along.
template <class Pixel>
class EImage : public EROI<Pixel>
{
public:
    EImage() : EROI<Pixel>(true) {}

    /// Throws as SetSize does.
    EImage(int width, int height) : EImage() { this->SetSize(width, height); }

    /// Copies the pixels of a ROI.
    explicit EImage(const EROI<Pixel>& source) : EImage() { EROI<Pixel>::operator=(source); }
    EImage(const EImage& other) : EImage() { *this = other; }
    EImage& operator=(const EImage& other) = default;

    /// Takes the pixels and the title; the other is left empty.
    EImage(EImage&& other) noexcept : EImage()
    {
        this->TakePixels(other);
        this->SetTitle(other.GetTitle());
    }

    /// The image keeps its title and its ROIs.
    EImage& operator=(EImage&& other) noexcept
    {
        this->TakePixels(other);
        return *this;
    }
};

using EROIBW1 = EROI<EBW1>;
using EROIBW8 = EROI<EBW8>;
using EROIBW16 = EROI<EBW16>;
using EROIBW32 = EROI<EBW32>;
using EROIC24 = EROI<EC24>;
using EROIC24A = EROI<EC24A>;
using EROIC48 = EROI<EC48>;
using EROISubPixel64 = EROI<ESubPixel64>;

using EImageBW1 = EImage<EBW1>;
using EImageBW8 = EImage<EBW8>;
using EImageBW16 = EImage<EBW16>;
using EImageBW32 = EImage<EBW32>;
using EImageC24 = EImage<EC24>;
using EImageC24A = EImage<EC24A>;
using EImageC48 = EImage<EC48>;
using EImageSubPixel64 = EImage<ESubPixel64>;

/// Joins colours and opacities. All three have one size.
void CombineC24WithAlpha(const EROIC24* source, const EROIBW8* alpha, EROIC24A* destination);

namespace Zarn
{

/// The pixel type that a file is best loaded as: BW8 for a grey file, C24 for any other. A BMP, JPEG or PNG file is
/// told from its header and a check that it is whole, without decoding its pixels.
/// Throws EError_UnknownFileFormat if the file is no image that the library can read.
EImageType GetFilePixelType(const std::string& path);

} // namespace Zarn
} // namespace Veltrane::Ambrix

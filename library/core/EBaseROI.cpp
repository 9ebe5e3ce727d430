#include "core/EBaseROI.h"

#include "core/Locks.h"
#include "core/Rounding.h"
#include "core/engine/Checks.h"

#include <cstring>
#include <utility>

namespace Veltrane::Ambrix
{
namespace
{

EColorSystem DefaultColorSystem(EImageType type)
{
    if (type == EImageType_BW1)
        return EColorSystem_Bilevel;
    if (type == EImageType_SubPixel64)
        return EColorSystem_NoColor;
    return PlanesPerPixel(type) == 1 ? EColorSystem_GrayLevel : EColorSystem_Rgb;
}

constexpr uint8_t BitMask(int64_t column)
{
    return 0x80 >> (column & 7);
}

} // namespace

EBaseROI::EBaseROI(EImageType type, bool isAnImage)
    : m_type(type), m_bitsPerPixel(BitsPerPixel(type)), m_isAnImage(isAnImage), m_colorSystem(DefaultColorSystem(type))
{
    UpdateGeometry();
}

EBaseROI::EBaseROI(const EBaseROI& other, bool isAnImage) : EBaseROI(other.m_type, isAnImage)
{
    *this = other;
}

EBaseROI& EBaseROI::operator=(const EBaseROI& other)
{
    if (this == &other)
        return *this;

    if (m_isAnImage)
    {
        CopyPixels(other);
    }
    else
    {
        if (other.m_parent)
            Attach(other.m_parent);
        else
            Detach();
        SetPlacement(other.m_orgX, other.m_orgY, other.m_width, other.m_height);
    }
    m_title = other.m_title;
    return *this;
}

EBaseROI::~EBaseROI()
{
    const std::lock_guard lock(GetRoiTreeCriticalSection());
    while (!m_children.empty())
    {
        EBaseROI* child = m_children.back();
        child->Detach();
        if (child->m_ownedByLibrary)
            delete child;
    }
    Detach();
}

void EBaseROI::CopyPixels(const EBaseROI& source)
{
    // Through a new image: the source may be a ROI of this one.
    EBaseROI copy(m_type, true);
    copy.SetSize(&source);
    copy.m_colorSystem = source.GetColorSystem();
    if (!copy.IsVoid())
    {
        const PixelHandling::PixelView rows = CheckedView(&source);
        if (m_type == EImageType_BW1 && source.m_totalOrgX % 8 != 0)
        {
            for (int y = 0; y < rows.height; ++y)
                for (int x = 0; x < rows.width; ++x)
                    copy.SetBit(x, y, source.GetBit(x, y));
        }
        else
        {
            for (int y = 0; y < rows.height; ++y)
                std::memcpy(copy.PixelAt(0, y), rows.Row(y), rows.RowBytes());
        }
    }
    TakePixels(copy);
}

void EBaseROI::TakePixels(EBaseROI& image) noexcept
{
    if (this == &image)
        return;

    const std::lock_guard lock(GetRoiTreeCriticalSection());
    m_pixels = std::exchange(image.m_pixels, {});
    m_width = std::exchange(image.m_width, 0);
    m_height = std::exchange(image.m_height, 0);
    m_colorSystem = image.m_colorSystem;
    UpdateGeometry(GeometryChange::Pixels);
    image.UpdateGeometry(GeometryChange::Pixels);
}

EColorSystem EBaseROI::GetColorSystem() const
{
    return (m_topImage ? m_topImage : this)->m_colorSystem;
}

void EBaseROI::SetColorSystem(EColorSystem system)
{
    CheckRange(system, EColorSystem_NoColor, EColorSystem_Ysh, EError_Parameter1OutOfRange);
    (m_topImage ? m_topImage : this)->m_colorSystem = system;
}

void EBaseROI::SetSize(int width, int height)
{
    Check(width >= 0, EError_Parameter1OutOfRange);
    Check(height >= 0, EError_Parameter2OutOfRange);
    if (width == m_width && height == m_height)
        return;

    ImageBuffer pixels;
    if (m_isAnImage)
        pixels.SetSize(width, height, m_bitsPerPixel);

    const std::lock_guard lock(GetRoiTreeCriticalSection());
    std::swap(m_pixels, pixels);
    m_width = width;
    m_height = height;
    UpdateGeometry(m_isAnImage ? GeometryChange::Pixels : GeometryChange::Placement);
}

void EBaseROI::SetSize(const EBaseROI* other)
{
    CheckNotNull(other);
    SetSize(other->m_width, other->m_height);
}

void EBaseROI::SetPlacement(int orgX, int orgY, int width, int height)
{
    Check(!m_isAnImage, EError_CannotApplyToImage);
    Check(width >= 0, EError_Parameter3OutOfRange);
    Check(height >= 0, EError_Parameter4OutOfRange);

    const std::lock_guard lock(GetRoiTreeCriticalSection());
    m_orgX = orgX;
    m_orgY = orgY;
    m_width = width;
    m_height = height;
    UpdateGeometry();
}

bool EBaseROI::HasSameSize(const EBaseROI* other) const
{
    CheckNotNull(other);
    return m_width == other->m_width && m_height == other->m_height;
}

const EBaseROI* EBaseROI::CheckSameSize(const EBaseROI* other) const
{
    Check(HasSameSize(other), EError_ImageSizeMismatch);
    return other;
}

void EBaseROI::Attach(EBaseROI* parent)
{
    CheckNotNull(parent);
    Check(!m_isAnImage, EError_CannotApplyToImage);
    Check(parent->m_type == m_type, EError_WrongPixelType);

    const std::lock_guard lock(GetRoiTreeCriticalSection());
    // Only a ROI with children can be an ancestor of another: a chain built downwards is not walked again each time.
    Check(parent != this, EError_CyclingParenthood);
    if (!m_children.empty())
        for (const EBaseROI* ancestor = parent; ancestor; ancestor = ancestor->m_parent)
            Check(ancestor != this, EError_CyclingParenthood);

    Detach();
    parent->m_children.push_back(this);
    m_parent = parent;
    UpdateGeometry();
}

void EBaseROI::Attach(EBaseROI* parent, int orgX, int orgY, int width, int height)
{
    Check(width >= 0, EError_Parameter4OutOfRange);
    Check(height >= 0, EError_Parameter5OutOfRange);
    Attach(parent);
    SetPlacement(orgX, orgY, width != 0 ? width : m_width, height != 0 ? height : m_height);
}

void EBaseROI::Detach()
{
    const std::lock_guard lock(GetRoiTreeCriticalSection());
    if (!m_parent)
        return;

    std::erase(m_parent->m_children, this);
    m_parent = nullptr;
    UpdateGeometry();
}

EBaseROI* EBaseROI::GetFirstChild() const
{
    const std::lock_guard lock(GetRoiTreeCriticalSection());
    return m_children.empty() ? nullptr : m_children.front();
}

std::vector<EBaseROI*> EBaseROI::GetChildren(bool recursive) const
{
    const std::lock_guard lock(GetRoiTreeCriticalSection());
    if (!recursive)
        return m_children;

    // Each child before its own descendants, in the order of the children: depth first, on a stack of its own.
    std::vector<EBaseROI*> descendants, pending(m_children.rbegin(), m_children.rend());
    while (!pending.empty())
    {
        EBaseROI* const roi = pending.back();
        pending.pop_back();
        descendants.push_back(roi);
        pending.insert(pending.end(), roi->m_children.rbegin(), roi->m_children.rend());
    }
    return descendants;
}

const EBaseROI& EBaseROI::TopImage() const
{
    Check(m_topImage != nullptr, EError_NoImageAncestor);
    return *m_topImage;
}

int EBaseROI::GetTopParentWidth() const
{
    return TopImage().m_width;
}

int EBaseROI::GetTopParentHeight() const
{
    return TopImage().m_height;
}

int EBaseROI::GetTotalOrgX() const
{
    Check(m_topImage != nullptr, EError_NoImageAncestor);
    return TruncateToInt(static_cast<double>(m_totalOrgX));
}

int EBaseROI::GetTotalOrgY() const
{
    Check(m_topImage != nullptr, EError_NoImageAncestor);
    return TruncateToInt(static_cast<double>(m_totalOrgY));
}

void EBaseROI::CheckImageMemory() const
{
    Check(!IsVoid(), EError_NoImageMemory);
}

int EBaseROI::GetRowSkip() const
{
    return TopImage().m_rowPitch - static_cast<int>((int64_t{m_width} * m_bitsPerPixel + 7) / 8);
}

uint8_t* EBaseROI::GetPixelPtr(int x, int y) const
{
    const EBaseROI& image = TopImage();
    const int64_t column = m_totalOrgX + x, row = m_totalOrgY + y;
    Check(column >= 0 && column < image.m_width && row >= 0 && row < image.m_height, EError_CoordinateOutsideImage);
    return PixelAt(x, y);
}

bool EBaseROI::GetBit(int x, int y) const
{
    return (*GetPixelPtr(x, y) & BitMask(m_totalOrgX + x)) != 0;
}

void EBaseROI::SetBit(int x, int y, bool value)
{
    uint8_t& byte = *GetPixelPtr(x, y);
    const uint8_t mask = BitMask(m_totalOrgX + x);
    byte = static_cast<uint8_t>(value ? byte | mask : byte & ~mask);
}

bool EBaseROI::DeriveGeometry()
{
    EBaseROI* const topImage = m_isAnImage ? this : m_parent ? m_parent->m_topImage : nullptr;
    const int64_t totalOrgX = m_orgX + (m_parent ? m_parent->m_totalOrgX : 0);
    const int64_t totalOrgY = m_orgY + (m_parent ? m_parent->m_totalOrgY : 0);
    uint8_t* const buffer = topImage ? topImage->m_pixels.GetData() : nullptr;
    const int rowPitch = topImage ? topImage->m_pixels.GetRowPitch() : 0;
    const bool fitsInImage = topImage && totalOrgX >= 0 && totalOrgY >= 0 && totalOrgX + m_width <= topImage->m_width &&
                             totalOrgY + m_height <= topImage->m_height;

    // Without an image above it, a ROI's total origin means nothing: it is derived again once it has one.
    const bool changed = topImage != m_topImage ||
                         (topImage && (totalOrgX != m_totalOrgX || totalOrgY != m_totalOrgY || buffer != m_buffer ||
                                       rowPitch != m_rowPitch || fitsInImage != m_fitsInImage));
    m_topImage = topImage;
    m_totalOrgX = totalOrgX;
    m_totalOrgY = totalOrgY;
    m_buffer = buffer;
    m_rowPitch = rowPitch;
    m_fitsInImage = fitsInImage;
    return changed;
}

// The caller holds the tree lock, unless no other thread can know the object yet.
void EBaseROI::UpdateGeometry(GeometryChange change)
{
    DeriveGeometry();
    if (m_children.empty())
        return;

    // Depth first on a stack of its own, since a chain of ROIs can be deeper than the call stack. A move in the tree
    // changes nothing below a descendant whose own values stay as they were, so its branch is passed over; new pixels
    // of the image change every descendant.
    std::vector<EBaseROI*> pending(m_children.rbegin(), m_children.rend());
    while (!pending.empty())
    {
        EBaseROI* const roi = pending.back();
        pending.pop_back();
        if (roi->DeriveGeometry() || change == GeometryChange::Pixels)
            pending.insert(pending.end(), roi->m_children.rbegin(), roi->m_children.rend());
    }
}

} // namespace Veltrane::Ambrix

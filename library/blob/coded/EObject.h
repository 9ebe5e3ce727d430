#pragma once

#include "blob/coded/ECodedElement.h"

#include <memory>

namespace Veltrane::Ambrix
{

/// Pixels that an object encloses. They are connected in the same way as the object itself, so a thin diagonal ring
/// of an eight-connected layer has no hole.
class EHole : public ECodedElement
{
public:
    using ECodedElement::ECodedElement;
};

/// Connected pixels of one layer.
class EObject : public ECodedElement
{
public:
    EObject(const ELayer& layer, uint32_t component);
    EObject(EObject&&) noexcept;
    ~EObject();

    /// They are found on the first request.
    std::span<const EHole> Holes() const;
    uint32_t GetHoleCount() const { return static_cast<uint32_t>(Holes().size()); }

    /// Throws EError_Parameter1OutOfRange.
    const EHole* GetHole(uint32_t index) const;

private:
    struct HoleLayer;

    mutable std::unique_ptr<HoleLayer> m_holeLayer;
};

} // namespace Veltrane::Ambrix

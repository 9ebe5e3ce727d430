#pragma once

#include "core/EException.h"
#include "core/engine/PixelView.h"

#include <array>
#include <type_traits>

// What a public function does with its arguments before it calls a kernel.

namespace Veltrane::Ambrix
{

/// Throws an EException with the code. Out of line, so that every check stays a compare and a branch.
[[noreturn]] void Throw(EError error);

inline void Check(bool condition, EError error)
{
    if (!condition) [[unlikely]]
        Throw(error);
}

/// Both ends are allowed; NaN is not.
template <class Value>
void CheckRange(Value value, std::type_identity_t<Value> lowest, std::type_identity_t<Value> highest, EError error)
{
    Check(value >= lowest && value <= highest, error);
}

/// Throws EError_NullPointer.
template <class Object>
Object& CheckNotNull(Object* pointer)
{
    Check(pointer != nullptr, EError_NullPointer);
    return *pointer;
}

/// The pixels of a ROI. Throws EError_NullPointer, EError_NoImageMemory or EError_RoiOutsideImage.
PixelView CheckedView(const EBaseROI* roi);

/// The pixels of ROIs that must have one size. Throws as CheckedView does for the first, then
/// EError_ImageSizeMismatch, then as CheckedView does for the others.
template <class... Rois>
std::array<PixelView, 1 + sizeof...(Rois)> CheckedViews(const EBaseROI* first, const Rois*... others)
{
    const PixelView view = CheckedView(first);
    (first->CheckSameSize(others), ...);
    return {view, CheckedView(others)...};
}

/// True if the ROIs share a pixel, once the first is grown by a margin on every side.
bool Overlap(const EBaseROI& first, const EBaseROI& second, int margin = 0);

} // namespace Veltrane::Ambrix

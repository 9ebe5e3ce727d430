#pragma once

#include "core/engine/PixelView.h"

#include <memory>

namespace Veltrane::Ambrix
{

/// Scratch pixels for a kernel. Unlike an image they are not cleared, and they belong to no ROI tree.
class WorkImage
{
public:
    WorkImage() = default;

    /// Throws EError_ImageTooLarge or EError_NotEnoughMemory.
    WorkImage(int width, int height, int bitsPerPixel = 8);

    const PixelView& View() const { return m_view; }

private:
    std::unique_ptr<uint8_t[]> m_memory;
    PixelView m_view;
};

} // namespace Veltrane::Ambrix

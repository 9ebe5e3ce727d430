#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Veltrane::Ambrix
{

/// The pixel memory of an image. Rows are padded to a multiple of 32 bytes.
/// It holds less than 2 GiB, so that an offset into it fits an int.
class ImageBuffer
{
public:
    /// Makes room for black pixels; a width or height of 0 frees the memory.
    /// Throws EError_ImageTooLarge or EError_NotEnoughMemory, and then keeps what it had.
    void SetSize(int width, int height, int bitsPerPixel);

    /// The first row, null without memory; bytes from one row to the next; and the bytes held.
    uint8_t* GetData() const { return m_data.get(); }
    int GetRowPitch() const { return m_rowPitch; }
    size_t GetByteCount() const { return m_byteCount; }

private:
    struct Release
    {
        void operator()(uint8_t* data) const;
    };

    std::unique_ptr<uint8_t, Release> m_data;
    size_t m_byteCount = 0;
    int m_rowPitch = 0;
};

} // namespace Veltrane::Ambrix

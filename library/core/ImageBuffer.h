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
    size_t GetByteCount() const { return m_data ? m_data.get_deleter().byteCount : 0; }

private:
    /// Gives the memory back the way it was taken, which its size decides. A pointer moved from leaves its deleter
    /// as it was, so that the count is only read beside memory.
    struct Release
    {
        size_t byteCount; // zero when value-initialised, as a unique_ptr does
        void operator()(uint8_t* data) const;
    };
    using Pixels = std::unique_ptr<uint8_t, Release>;

    Pixels m_data;
    int m_rowPitch = 0;
};

} // namespace Veltrane::Ambrix

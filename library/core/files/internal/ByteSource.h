#pragma once

#include <cstddef>
#include <cstdint>

namespace Veltrane::Ambrix::CommonFormats
{

/// The bytes of a file as the codecs read them.
class ByteSource
{
public:
    virtual ~ByteSource() = default;

    virtual uint64_t Length() const = 0;

    /// Up to a count of bytes from a place. Returns how many there were.
    virtual size_t ReadAt(uint64_t position, void* buffer, size_t count) = 0;
};

} // namespace Veltrane::Ambrix::CommonFormats

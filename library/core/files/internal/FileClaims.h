#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// What an image file's header claims, weighed against the library's limit and the file's own bytes before anything
// is decoded: a file from outside may claim a picture of gigabytes in a few hundred bytes, and the codecs would
// allocate it, then make up the pixels that the file lacks.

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

/// Every format's check throws EError_ImageTooLarge for a picture that the library cannot hold, as the decoder's
/// bitmap or as an image of the bits per pixel wanted (0 for none), and EError_FileErrorWhileReading for a header that
/// cannot be read or data that cannot hold what the header claims: rows, strips, tiles, scans, chunks or code blocks
/// missing, or fewer bytes than the most that the format's compression could expand to the picture. A check reads the
/// header and the lengths of the parts, and BMP run lengths, never the pixels themselves.

} // namespace Veltrane::Ambrix::CommonFormats

#include "core/files/internal/JpegFormat.h"

#include "core/files/internal/FileFields.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Veltrane::Ambrix::CommonFormats
{
namespace
{

/// Whether the segments and scans after a frame header, walked by their lengths and their markers, reach the end of the
/// picture, and each component has the first coefficient of its blocks coded. The picture ends at the first end
/// marker that the walk meets: what follows, such as the video that a phone appends to a motion photo, is not the
/// picture. Without the end marker the file was cut short, and the decoder would make up the rest without a word. A
/// progressive file need not code every bit of every coefficient: its last scans add detail, and one that stops before
/// them is complete at its own precision. Without a scan of a component's first coefficients, though, the component
/// would load as a flat grey that the file does not hold.
bool ScansReachTheEnd(ByteSource& file, uint64_t position, const std::vector<uint8_t>& components)
{
    std::vector<bool> firstCoded(components.size(), false);
    ForwardReader data(file, position, file.Length());
    // The code after the next 0xFF byte and its fill bytes, or nothing at the file's end.
    const auto nextCode = [&]() -> std::optional<uint8_t> {
        uint8_t code = 0xFF;
        if (!data.SkipPast(0xFF))
            return std::nullopt;
        while (code == 0xFF)
            if (!data.Next(code))
                return std::nullopt;
        return code;
    };
    // A code of 0 makes a 0xFF byte of coded data, and a restart's stands within a scan.
    const auto standsWithinScan = [](uint8_t code) {
        return code == 0x00 || (code >= 0xD0 && code <= 0xD7) || code == 0x01;
    };
    for (;;)
    {
        std::optional<uint8_t> code;
        do
            code = nextCode();
        while (code && standsWithinScan(*code));
        if (!code)
            return false; // cut short
        if (*code == 0xD9)
            return std::ranges::all_of(firstCoded, std::identity());
        uint8_t high = 0, low = 0;
        if (!data.Next(high) || !data.Next(low))
            return false;
        const uint32_t length = uint32_t{high} << 8 | low;
        if (length < 2)
            return false;
        if (*code != 0xDA)
        {
            if (!data.Skip(length - 2))
                return false;
            continue;
        }

        std::vector<uint8_t> header(length - 2);
        for (uint8_t& byte : header)
            if (!data.Next(byte))
                return false;
        const size_t count = header.empty() ? 0 : header[0];
        if (header.size() < 1 + 2 * count + 3)
            return false;
        if (header[1 + 2 * count] != 0) // the scan's first coefficient
            continue;
        for (size_t k = 0; k < count; ++k)
            if (const auto component = std::ranges::find(components, header[1 + 2 * k]); component != components.end())
                firstCoded[size_t(component - components.begin())] = true;
    }
}

} // namespace

void CheckJpeg(const Fields& fields, int wantedBits)
{
    // Up to the frame header: every segment before it has a length; no scan comes before it.
    for (uint64_t position = 2;;)
    {
        uint8_t marker = 0;
        do
            fields.Read(position++, &marker, 1);
        while (marker != 0xFF);
        do
            fields.Read(position++, &marker, 1);
        while (marker == 0xFF);

        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        const bool standalone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9);
        if (marker == 0xDA || marker == 0xD9)
            Lacking(); // a scan or the end before any frame
        if (standalone)
            continue;
        const uint32_t length = fields.Big(position, 2);
        if (!frame)
        {
            position += length;
            continue;
        }

        // What the decoder has no code for, and would call damaged.
        constexpr std::array<uint8_t, 4> kLossless = {0xC3, 0xC7, 0xCB, 0xCF};
        constexpr std::array<uint8_t, 6> kHierarchical = {0xC5, 0xC6, 0xC7, 0xCD, 0xCE, 0xCF};
        if (std::ranges::find(kLossless, marker) != kLossless.end())
            throw EException(EError_UnknownFileFormat, "A lossless JPEG file cannot be read - Store it as PNG or TIFF");
        if (std::ranges::find(kHierarchical, marker) != kHierarchical.end())
            throw EException(EError_UnknownFileFormat,
                             "A hierarchical JPEG file cannot be read - Store it as a baseline or progressive JPEG");
        if (const uint32_t precision = fields.Big(position + 2, 1); precision != 8)
            throw EException(EError_UnknownFileFormat, "A JPEG file of " + std::to_string(precision) +
                                                           "-bit samples cannot be read - Store it as PNG or TIFF");

        const uint32_t height = fields.Big(position + 3, 2), width = fields.Big(position + 5, 2);
        const uint32_t components = fields.Big(position + 7, 1);
        if (components == 0 || components > 4)
            Lacking();
        std::vector<uint8_t> ids(components);
        for (uint32_t c = 0; c < components; ++c)
            ids[c] = static_cast<uint8_t>(fields.Big(position + 8 + 3 * c, 1));
        const auto checkScans = [&] {
            if (!ScansReachTheEnd(fields.File(), position + length, ids))
                Lacking();
        };
        if (height == 0)
            return checkScans(); // the height comes after the first scan; only decoding tells
        CheckWithinLimit(width, height, components == 1 ? 8 : components <= 3 ? 24 : 32, wantedBits);

        std::array<uint32_t, 4> horizontal{}, vertical{};
        for (uint32_t c = 0; c < components; ++c)
        {
            const uint32_t sampling = fields.Big(position + 9 + 3 * c, 1);
            horizontal[c] = std::max(sampling >> 4, 1u);
            vertical[c] = std::max(sampling & 15, 1u);
        }
        const uint32_t mostHorizontal = *std::max_element(horizontal.begin(), horizontal.end());
        const uint32_t mostVertical = *std::max_element(vertical.begin(), vertical.end());
        uint64_t blocks = 0;
        for (uint32_t c = 0; c < components; ++c)
        {
            const uint64_t columns = (uint64_t{width} * horizontal[c] + mostHorizontal - 1) / mostHorizontal;
            const uint64_t rows = (uint64_t{height} * vertical[c] + mostVertical - 1) / mostVertical;
            blocks += (columns + 7) / 8 * ((rows + 7) / 8);
        }
        // Arithmetic coding, of frames from 0xC9 on, may take far less than a bit for a block: a long run of flat
        // blocks codes to zero bytes, which the encoder leaves out and the decoder puts back, so that a frame patched
        // to claim far more rows than the file codes decodes without a word, as a flat picture of any size would.
        // It is held to a byte for every 512 blocks, 1/64 of a bit a block: a photograph takes hundreds of times more.
        const bool huffman = marker < 0xC9;
        if (!CanHold(fields.Length(), blocks * 64, huffman ? kJpegSamplesPerByte : kArithmeticSamplesPerByte))
            Lacking();
        return checkScans();
    }
}

} // namespace Veltrane::Ambrix::CommonFormats

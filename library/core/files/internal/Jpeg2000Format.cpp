#include "core/files/internal/Jpeg2000Format.h"

#include "core/files/internal/ClaimLimits.h"

#include <openjpeg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

namespace Veltrane::Ambrix::CommonFormats
{
namespace
{

constexpr uint32_t kCodeStreamBox = 0x6A703263; // "jp2c"

/// Where the code stream lies in the boxes of a JP2 file.
std::pair<uint64_t, uint64_t> FindCodeStream(const Fields& fields)
{
    for (uint64_t position = 0; position + 8 <= fields.Length();)
    {
        uint64_t length = fields.Big(position, 4), header = 8;
        const uint32_t type = fields.Big(position + 4, 4);
        if (length == 1)
        {
            length = uint64_t{fields.Big(position + 8, 4)} << 32 | fields.Big(position + 12, 4);
            header = 16;
        }
        else if (length == 0)
        {
            length = fields.Length() - position;
        }
        if (length < header || length > fields.Length() - position)
            Lacking();
        if (type == kCodeStreamBox)
            return {position + header, position + length};
        position += length;
    }
    Lacking();
}

/// The fewest packets that a tile of a code stream can be coded in, from the fewest decomposition levels and quality
/// layers that its coding styles give: one a layer for each resolution of each component that has a sample there.
/// Every packet takes a byte at least.
class PacketCount
{
public:
    /// Takes the levels and layers of a coding style, for all components or for one.
    void Take(const Fields& fields, uint64_t position, uint32_t components)
    {
        constexpr uint32_t kStyle = 0xFF52, kComponentStyle = 0xFF53;
        const uint32_t marker = fields.Big(position, 2);
        if (marker == kStyle)
        {
            m_layers = std::min<uint64_t>(m_layers, fields.Big(position + 6, 2));
            m_levels = std::min<uint64_t>(m_levels, fields.Big(position + 9, 1));
        }
        if (marker == kComponentStyle)
            m_levels = std::min<uint64_t>(m_levels, fields.Big(position + (components < 257 ? 6 : 7), 1));
    }

    uint64_t LeastIn(uint64_t left, uint64_t right, uint64_t top, uint64_t bottom,
                     const std::vector<std::pair<uint64_t, uint64_t>>& sampling) const
    {
        const uint64_t levels = m_levels == kUnknown ? 0 : m_levels, layers = m_layers == kUnknown ? 1 : m_layers;
        const auto span = [](uint64_t from, uint64_t to, uint64_t step) {
            return (to + step - 1) / step - (from + step - 1) / step;
        };
        uint64_t least = 0;
        for (const auto& [across, down] : sampling)
        {
            const uint64_t x0 = (left + across - 1) / across, x1 = (right + across - 1) / across;
            const uint64_t y0 = (top + down - 1) / down, y1 = (bottom + down - 1) / down;
            for (uint64_t level = 0; level <= std::min<uint64_t>(levels, 32); ++level)
                least += span(x0, x1, uint64_t{1} << level) > 0 && span(y0, y1, uint64_t{1} << level) > 0 ? layers : 0;
        }
        return least;
    }

private:
    static constexpr uint64_t kUnknown = ~uint64_t{0};
    uint64_t m_levels = kUnknown, m_layers = kUnknown;
};

/// The file as OpenJPEG reads it.
struct StreamSource
{
    ByteSource& file;
    uint64_t position = 0;

    static StreamSource& Of(void* data) { return *static_cast<StreamSource*>(data); }

    static OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T count, void* data)
    {
        StreamSource& source = Of(data);
        const size_t read = source.file.ReadAt(source.position, buffer, count);
        source.position += read;
        return read == 0 ? static_cast<OPJ_SIZE_T>(-1) : read;
    }
    static OPJ_OFF_T Skip(OPJ_OFF_T count, void* data)
    {
        StreamSource& source = Of(data);
        const uint64_t length = source.file.Length();
        const uint64_t target = count < 0 ? source.position - std::min<uint64_t>(source.position, -count)
                                          : std::min<uint64_t>(source.position + count, length);
        const auto skipped = static_cast<OPJ_OFF_T>(target) - static_cast<OPJ_OFF_T>(source.position);
        source.position = target;
        return skipped == 0 && count != 0 ? -1 : skipped;
    }
    static OPJ_BOOL Seek(OPJ_OFF_T position, void* data)
    {
        StreamSource& source = Of(data);
        if (position < 0 || static_cast<uint64_t>(position) > source.file.Length())
            return OPJ_FALSE;
        source.position = static_cast<uint64_t>(position);
        return OPJ_TRUE;
    }
};

using Codec = std::unique_ptr<opj_codec_t, decltype([](opj_codec_t* codec) { opj_destroy_codec(codec); })>;
using Stream = std::unique_ptr<opj_stream_t, decltype([](opj_stream_t* stream) { opj_stream_destroy(stream); })>;
using Image = std::unique_ptr<opj_image_t, decltype([](opj_image_t* image) { opj_image_destroy(image); })>;

void Report(const char* message, void* reports)
{
    if (message)
        static_cast<std::vector<std::string>*>(reports)->emplace_back(message);
}

[[noreturn]] void Unreadable(const std::string& layout)
{
    throw EException(EError_UnknownFileFormat,
                     "A JPEG 2000 file of " + layout + " cannot be read - Store it as grey levels or as colours");
}

/// One component as the picture's pixels take it: its samples scaled to the bitmap's depth, each repeated over the
/// pixels of the reference grid that it covers.
class Component
{
public:
    Component(const opj_image_t& image, const opj_image_comp_t& component, uint32_t largest)
        : m_component(component), m_largest(largest), m_precision(std::clamp<OPJ_UINT32>(component.prec, 1, 31)),
          m_offset(component.sgnd ? int64_t{1} << (m_precision - 1) : 0), m_most((int64_t{1} << m_precision) - 1)
    {
        const uint32_t dx = std::max(component.dx, 1u), dy = std::max(component.dy, 1u);
        m_step = dy;
        m_originY = (image.y0 + dy - 1) / dy;
        const uint32_t originX = (image.x0 + dx - 1) / dx;
        m_columns.resize(image.x1 - image.x0);
        for (uint32_t x = 0; x < m_columns.size(); ++x)
        {
            const uint32_t column = (image.x0 + x) / dx;
            m_columns[x] = std::min(column - std::min(column, originX), component.w - 1);
        }
        if (m_precision <= kLookedUpBits)
        {
            m_scaled.resize(size_t{1} << m_precision);
            for (uint32_t value = 0; value < m_scaled.size(); ++value)
                m_scaled[value] = Scale(value);
        }
    }

    /// The samples, counted from the least of their range, that cover a row of the reference grid.
    void Row(uint32_t gridY, std::vector<uint32_t>& values) const
    {
        const uint32_t row = std::min(gridY / m_step - std::min(gridY / m_step, m_originY), m_component.h - 1);
        const OPJ_INT32* samples = m_component.data + size_t{row} * m_component.w;
        for (size_t x = 0; x < m_columns.size(); ++x)
            values[x] = static_cast<uint32_t>(std::clamp<int64_t>(samples[m_columns[x]] + m_offset, 0, m_most));
    }

    uint32_t Level(uint32_t value) const { return m_scaled.empty() ? Scale(value) : m_scaled[value]; }

    uint32_t Precision() const { return m_precision; }

private:
    static constexpr uint32_t kLookedUpBits = 16;

    uint32_t Scale(uint32_t value) const
    {
        const auto most = static_cast<uint64_t>(m_most);
        return static_cast<uint32_t>((uint64_t{value} * m_largest + most / 2) / most);
    }

    const opj_image_comp_t& m_component;
    uint32_t m_largest;
    uint32_t m_precision;
    int64_t m_offset, m_most;
    uint32_t m_step = 1, m_originY = 0;
    std::vector<uint32_t> m_columns; ///< the component's column of each of the picture's
    std::vector<uint32_t> m_scaled;
};

/// Full-range YCbCr of a precision, as JPEG and sYCC take it, to RGB at the same precision.
std::array<uint32_t, 3> ToRgb(uint32_t y, uint32_t cb, uint32_t cr, uint32_t precision)
{
    const double offset = std::ldexp(1.0, static_cast<int>(precision) - 1),
                 most = std::ldexp(1.0, static_cast<int>(precision)) - 1;
    const double blue = cb - offset, red = cr - offset;
    const auto level = [most](double value) {
        return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0, most)));
    };
    return {level(y + 1.402 * red), level(y - 0.344136 * blue - 0.714136 * red), level(y + 1.772 * blue)};
}

/// Whether three components are YCbCr: the file says so, or a bare code stream samples its second more coarsely, as
/// only chroma is.
bool IsYCbCr(const opj_image_t& image)
{
    if (image.numcomps < 3)
        return false;
    if (image.color_space == OPJ_CLRSPC_SYCC)
        return true;
    const bool unnamed = image.color_space == OPJ_CLRSPC_UNSPECIFIED || image.color_space == OPJ_CLRSPC_UNKNOWN;
    return unnamed && (image.comps[1].dx > 1 || image.comps[1].dy > 1);
}

void Fill(FIBITMAP* bitmap, const opj_image_t& image, int colours, bool alpha, bool deep)
{
    const uint32_t largest = deep ? 0xFFFF : 0xFF;
    const int channels = colours + (alpha ? 1 : 0);
    std::vector<Component> components;
    for (int c = 0; c < channels; ++c)
        components.emplace_back(image, image.comps[c], largest);
    const bool yCbCr = colours == 3 && IsYCbCr(image);
    const uint32_t width = image.x1 - image.x0, height = image.y1 - image.y0;
    constexpr std::array<int, 4> kPlaces = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE, FI_RGBA_ALPHA};
    std::vector<std::vector<uint32_t>> values(static_cast<size_t>(channels), std::vector<uint32_t>(width));
    for (uint32_t y = 0; y < height; ++y)
    {
        for (int c = 0; c < channels; ++c)
            components[c].Row(image.y0 + y, values[c]);
        if (yCbCr)
            for (uint32_t x = 0; x < width; ++x)
            {
                const std::array<uint32_t, 3> rgb =
                    ToRgb(values[0][x], values[1][x], values[2][x], components[0].Precision());
                for (int c = 0; c < 3; ++c)
                    values[c][x] = rgb[c];
            }
        uint8_t* row = FreeImage_GetScanLine(bitmap, static_cast<int>(height - 1 - y));
        for (int c = 0; c < channels; ++c)
        {
            // The colours share the first one's precision once they are RGB.
            const Component& scale = components[yCbCr && c < 3 ? 0 : c];
            const std::vector<uint32_t>& own = values[c];
            if (deep)
                for (uint32_t x = 0; x < width; ++x)
                {
                    const auto sample = static_cast<uint16_t>(scale.Level(own[x]));
                    std::memcpy(row + (size_t{x} * channels + c) * 2, &sample, 2); // red first, as FIRGB16 keeps it
                }
            else
            {
                const size_t place = channels == 1 ? 0 : static_cast<size_t>(kPlaces[c]);
                for (uint32_t x = 0; x < width; ++x)
                    row[size_t{x} * channels + place] = static_cast<uint8_t>(scale.Level(own[x]));
            }
        }
    }
}

} // namespace

FIBITMAP* ReadJpeg2000(ByteSource& file, bool boxed, bool withPixels, std::vector<std::string>& reports)
{
    StreamSource source{file};
    Stream stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    Check(stream != nullptr, EError_NotEnoughMemory);
    opj_stream_set_user_data(stream.get(), &source, nullptr);
    opj_stream_set_user_data_length(stream.get(), file.Length());
    opj_stream_set_read_function(stream.get(), &StreamSource::Read);
    opj_stream_set_skip_function(stream.get(), &StreamSource::Skip);
    opj_stream_set_seek_function(stream.get(), &StreamSource::Seek);

    Codec codec(opj_create_decompress(boxed ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    Check(codec != nullptr, EError_NotEnoughMemory);
    opj_set_info_handler(codec.get(), nullptr, nullptr);
    opj_set_warning_handler(codec.get(), &Report, &reports);
    opj_set_error_handler(codec.get(), &Report, &reports);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters))
        Lacking();
    // The code blocks are decoded by as many threads as the machine runs at once: a 6000 x 4000 colour picture in
    // 1.2 s where one took 9.9. Starting them costs a small file more than its decoding.
    constexpr uint64_t kThreadedBytes = 1 << 18;
    if (file.Length() >= kThreadedBytes)
        opj_codec_set_threads(codec.get(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));

    opj_image_t* read = nullptr;
    const bool headed = opj_read_header(stream.get(), codec.get(), &read);
    const Image image(read);
    if (!headed || !image || image->numcomps == 0 || image->x1 <= image->x0 || image->y1 <= image->y0)
        Lacking();
    const opj_image_t& picture = *image;
    const int count = static_cast<int>(picture.numcomps);
    if (picture.color_space == OPJ_CLRSPC_CMYK)
        Unreadable("CMYK");
    if (count > 4)
        Unreadable(std::to_string(count) + " components");
    const int colours = count <= 2 ? 1 : 3;
    const bool alpha = count == 4; // one beside grey goes
    bool deep = false;
    for (int c = 0; c < colours + (alpha ? 1 : 0); ++c)
    {
        if (picture.comps[c].prec == 0 || picture.comps[c].dx == 0 || picture.comps[c].dy == 0)
            Lacking();
        deep = deep || picture.comps[c].prec > 8;
    }

    const int channels = colours + (alpha ? 1 : 0);
    const FREE_IMAGE_TYPE type = !deep ? FIT_BITMAP : colours == 1 ? FIT_UINT16 : alpha ? FIT_RGBA16 : FIT_RGB16;
    const int bitsPerPixel = (deep ? 16 : 8) * channels;
    // The bitmap comes once the code stream is decoded: its memory is cleared, and would stand beside the decoder's.
    const auto allocate = [&](int width, int height) {
        const auto free = [](FIBITMAP* bitmap) { FreeImage_Unload(bitmap); };
        std::unique_ptr<FIBITMAP, decltype(free)> bitmap(FreeImage_AllocateT(type, width, height, bitsPerPixel), free);
        Check(bitmap != nullptr, EError_NotEnoughMemory);
        if (!deep && colours == 1)
            for (unsigned level = 0; level < 256; ++level)
                FreeImage_GetPalette(bitmap.get())[level] = {BYTE(level), BYTE(level), BYTE(level), 0};
        return bitmap;
    };
    if (!withPixels)
        return allocate(1, 1).release();

    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        Lacking();
    // What the decoder holds besides the picture goes before the bitmap comes.
    codec.reset();
    stream.reset();
    for (int c = 0; c < channels; ++c)
        if (!picture.comps[c].data || picture.comps[c].w == 0 || picture.comps[c].h == 0)
            Lacking();
    auto bitmap = allocate(static_cast<int>(picture.x1 - picture.x0), static_cast<int>(picture.y1 - picture.y0));
    Fill(bitmap.get(), picture, colours, alpha, deep);
    return bitmap.release();
}

void CheckJpeg2000(const Fields& fields, bool boxed, int wantedBits)
{
    const auto [begin, end] = boxed ? FindCodeStream(fields) : std::pair<uint64_t, uint64_t>{0, fields.Length()};
    constexpr uint32_t kStart = 0xFF4F, kSize = 0xFF51, kTilePart = 0xFF90, kData = 0xFF93;
    if (fields.Big(begin, 2) != kStart || fields.Big(begin + 2, 2) != kSize)
        Lacking();
    const uint64_t size = begin + 4;
    const uint64_t right = fields.Big(size + 4, 4), bottom = fields.Big(size + 8, 4);
    const uint64_t left = fields.Big(size + 12, 4), top = fields.Big(size + 16, 4);
    const uint64_t tileWidth = fields.Big(size + 20, 4), tileHeight = fields.Big(size + 24, 4);
    const uint64_t tileLeft = fields.Big(size + 28, 4), tileTop = fields.Big(size + 32, 4);
    const uint32_t components = fields.Big(size + 36, 2);
    if (right <= left || bottom <= top || tileWidth == 0 || tileHeight == 0 || tileLeft > left || tileTop > top ||
        components == 0)
        Lacking();
    // The decoder holds each sample of every component of the whole picture in 32 bits before the bitmap is made of
    // them, however few of the components the bitmap takes.
    constexpr int kDecodedSampleBits = 32;
    CheckWithinLimit(static_cast<int64_t>(right - left), static_cast<int64_t>(bottom - top),
                     kDecodedSampleBits * static_cast<int>(components), wantedBits);
    std::vector<std::pair<uint64_t, uint64_t>> sampling(components);
    for (uint32_t c = 0; c < components; ++c)
    {
        sampling[c] = {fields.Big(size + 39 + 3 * c, 1), fields.Big(size + 40 + 3 * c, 1)};
        if (sampling[c].first == 0 || sampling[c].second == 0)
            Lacking();
    }

    const uint64_t tiles =
        ((right - tileLeft + tileWidth - 1) / tileWidth) * ((bottom - tileTop + tileHeight - 1) / tileHeight);
    constexpr uint64_t kMostTiles = 65535;
    if (tiles > kMostTiles)
        Lacking();
    std::vector<bool> carried(tiles, false); // whether each tile has a tile-part

    // The main header's segments, then each tile-part: its header up to the start of its data, which runs to the
    // length that the tile-part gives, or to the end of the stream for a length of 0. Every packet takes a byte at
    // least, in its tile-part or in the main header's packed packet headers, and each component that has samples has
    // a packet for each quality layer at least: a hundred components with the packets of one lack the others' data.
    constexpr uint32_t kPackedHeaders = 0xFF60, kTilePackedHeaders = 0xFF61;
    PacketCount packets;
    uint64_t position = begin + 2, packetBytes = 0;
    while (fields.Big(position, 2) != kTilePart)
    {
        const uint32_t marker = fields.Big(position, 2), length = fields.Big(position + 2, 2);
        if ((marker & 0xFF00) != 0xFF00)
            Lacking();
        packets.Take(fields, position, components);
        if (marker == kPackedHeaders)
            packetBytes += length;
        position += 2 + length;
    }
    while (position + 2 <= end && fields.Big(position, 2) == kTilePart)
    {
        const uint32_t tile = fields.Big(position + 4, 2);
        const uint64_t length = fields.Big(position + 6, 4);
        const uint64_t partEnd = length == 0 ? end : position + length;
        if (tile >= tiles || partEnd > end || (length != 0 && length < 14))
            Lacking();
        uint64_t marker = position + 12;
        while (fields.Big(marker, 2) != kData)
        {
            if (marker + 4 > partEnd || (fields.Big(marker, 2) & 0xFF00) != 0xFF00)
                Lacking();
            if (fields.Big(marker, 2) == kTilePackedHeaders)
                packetBytes += fields.Big(marker + 2, 2);
            packets.Take(fields, marker, components);
            marker += 2 + fields.Big(marker + 2, 2);
        }
        // A tile may be coded in empty packets, each a single zero bit: a flat tile at the level shift is.
        carried[tile] = true;
        packetBytes += partEnd - (marker + 2);
        if (length == 0)
            break;
        position = partEnd;
    }
    // The first tile, clipped to the picture.
    const uint64_t tileRight = std::min(tileLeft + tileWidth, right),
                   tileBottom = std::min(tileTop + tileHeight, bottom);
    const uint64_t least =
        packets.LeastIn(std::max(tileLeft, left), tileRight, std::max(tileTop, top), tileBottom, sampling);
    if (std::find(carried.begin(), carried.end(), false) != carried.end() || packetBytes < least)
        Lacking();
}

} // namespace Veltrane::Ambrix::CommonFormats

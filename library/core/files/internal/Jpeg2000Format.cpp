#include "core/files/internal/Jpeg2000Format.h"

#include "core/files/internal/FileFields.h"
#include "core/files/internal/HeaderOnlyBitmap.h"

#include <openjpeg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <sched.h>
#include <string>

namespace Veltrane::Ambrix::CommonFormats
{
namespace
{

constexpr uint32_t kCodeStreamBox = 0x6A703263; // "jp2c"

/// A rectangle of a grid, its right and bottom edges outside it.
struct Area
{
    uint64_t left, right, top, bottom;

    uint64_t Width() const { return right > left ? right - left : 0; }
    uint64_t Height() const { return bottom > top ? bottom - top : 0; }
};

/// Calls back with the type and the contents of each box from one place to another, until the callback answers true.
template <class Callback>
void ForEachBox(const Fields& fields, uint64_t position, uint64_t end, Callback callback)
{
    while (position + 8 <= end)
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
            length = end - position;
        }
        if (length < header || length > end - position)
            Lacking();
        if (callback(type, position + header, position + length))
            return;
        position += length;
    }
}

/// Where the code stream lies in the boxes of a JP2 file.
std::pair<uint64_t, uint64_t> FindCodeStream(const Fields& fields)
{
    std::optional<std::pair<uint64_t, uint64_t>> found;
    ForEachBox(fields, 0, fields.Length(), [&](uint32_t type, uint64_t begin, uint64_t end) {
        if (type == kCodeStreamBox)
            found = {begin, end};
        return found.has_value();
    });
    if (!found)
        Lacking();
    return *found;
}

/// What a JP2 file's palette makes of the code stream's components: as many channels as its component mapping has
/// entries, each of the palette's depth where it is mapped through the palette.
struct Palette
{
    uint32_t channels = 0;
    uint32_t deepestBits = 0; ///< of the palette's columns that are mapped
    bool direct = false;      ///< whether a channel takes a component as it is
};

std::optional<Palette> FindPalette(const Fields& fields)
{
    constexpr uint32_t kHeaderBox = 0x6A703268, kPaletteBox = 0x70636C72, kMappingBox = 0x636D6170; // jp2h pclr cmap
    std::optional<Palette> palette;
    std::vector<uint32_t> columnBits;
    ForEachBox(fields, 0, fields.Length(), [&](uint32_t type, uint64_t begin, uint64_t end) {
        if (type != kHeaderBox)
            return type == kCodeStreamBox;
        ForEachBox(fields, begin, end, [&](uint32_t inner, uint64_t from, uint64_t to) {
            if (inner == kPaletteBox && from + 3 <= to)
            {
                const uint32_t columns = fields.Big(from + 2, 1);
                for (uint32_t column = 0; column < columns && from + 3 + column < to; ++column)
                    columnBits.push_back((fields.Big(from + 3 + column, 1) & 0x7F) + 1);
            }
            if (inner == kMappingBox)
            {
                Palette& mapped = palette.emplace();
                mapped.channels = static_cast<uint32_t>((to - from) / 4);
                for (uint64_t entry = from; entry + 4 <= to; entry += 4)
                {
                    const uint32_t column = fields.Big(entry + 3, 1);
                    if (fields.Big(entry + 2, 1) != 1)
                        mapped.direct = true;
                    else if (column < columnBits.size())
                        mapped.deepestBits = std::max(mapped.deepestBits, columnBits[column]);
                }
            }
            return false;
        });
        return true;
    });
    if (palette && columnBits.empty())
        return std::nullopt; // a mapping without a palette maps nothing
    return palette;
}

/// What the coding styles of a code stream, main and tile-part, say of its tiles, taken so that what is derived from
/// them is the least that any of them could give: the fewest decomposition levels and quality layers, the largest
/// code blocks and precincts.
class CodingStyles
{
public:
    /// Takes a coding style, for all components or for one; other segments are passed over.
    void Take(const Fields& fields, uint64_t position, uint32_t components)
    {
        constexpr uint32_t kStyle = 0xFF52, kComponentStyle = 0xFF53;
        const uint32_t marker = fields.Big(position, 2);
        if (marker != kStyle && marker != kComponentStyle)
            return;
        // The component's index comes before the style in a component's segment, and there are no layers.
        const uint64_t style = marker == kStyle ? position + 4 : position + 4 + (components < 257 ? 1 : 2);
        const uint64_t parameters = marker == kStyle ? position + 9 : style + 1;
        if (marker == kStyle)
            m_layers = std::min<uint64_t>(m_layers, fields.Big(position + 6, 2));
        const uint32_t levels = fields.Big(parameters, 1);
        m_levels = std::min<uint64_t>(m_levels, levels);
        m_blockX = std::max<uint32_t>(m_blockX, std::min<uint32_t>(fields.Big(parameters + 1, 1), 8) + 2);
        m_blockY = std::max<uint32_t>(m_blockY, std::min<uint32_t>(fields.Big(parameters + 2, 1), 8) + 2);
        // The precincts of each resolution, counted down from the full one, which every style has alike.
        constexpr uint32_t kDefinedPrecincts = 1, kWholePrecinct = 15;
        const bool defined = fields.Big(style, 1) & kDefinedPrecincts;
        const uint32_t resolutions = std::min<uint32_t>(levels, kMostLevels) + 1;
        if (m_precincts.size() < resolutions)
            m_precincts.resize(resolutions, {0, 0});
        for (uint32_t down = 0; down < resolutions; ++down)
        {
            const uint32_t sizes = defined ? fields.Big(parameters + 5 + (resolutions - 1 - down), 1) : 0xFF;
            auto& [x, y] = m_precincts[down];
            x = std::max<uint32_t>(x, defined ? sizes & 0xF : kWholePrecinct);
            y = std::max<uint32_t>(y, defined ? sizes >> 4 : kWholePrecinct);
        }
    }

    /// The fewest packets that a tile can be coded in: one a layer for each precinct of each resolution of each
    /// component that has a sample there.
    uint64_t LeastPacketsIn(const Area& tile, const std::vector<std::pair<uint64_t, uint64_t>>& sampling) const
    {
        uint64_t least = 0;
        ForEachResolution(tile, sampling, [&](const Area& resolution, uint64_t down, bool) {
            least += Precincts(resolution, down) * Layers();
        });
        return least;
    }

    /// What OpenJPEG keeps for the precincts and code blocks of a tile while it decodes it, at the least.
    uint64_t LeastStructureBytesIn(const Area& tile, const std::vector<std::pair<uint64_t, uint64_t>>& sampling) const
    {
        // Measured on OpenJPEG 2.5: a code block with its segment list and its nodes in the two tag trees of its
        // precinct, and a precinct of each band with its trees.
        constexpr uint64_t kCodeBlockBytes = 300, kPrecinctBytes = 150;
        uint64_t bytes = 0;
        ForEachResolution(tile, sampling, [&](const Area& resolution, uint64_t down, bool lowest) {
            const uint64_t precincts = Precincts(resolution, down);
            const int bands = lowest ? 1 : 3;
            // A code block lies within a precinct, whose bands are half its size above the lowest resolution.
            const uint32_t shrink = lowest ? 0 : 1;
            const auto [precinctX, precinctY] = PrecinctExponents(down);
            const uint32_t blockX = std::min(m_blockX, precinctX - std::min(precinctX, shrink));
            const uint32_t blockY = std::min(m_blockY, precinctY - std::min(precinctY, shrink));
            const uint64_t bandWidth = lowest ? resolution.Width() : resolution.Width() / 2;
            const uint64_t bandHeight = lowest ? resolution.Height() : resolution.Height() / 2;
            const uint64_t blocks = Cells(bandWidth, blockX) * Cells(bandHeight, blockY);
            bytes += bands * (precincts * kPrecinctBytes + std::max(blocks, precincts) * kCodeBlockBytes);
        });
        return bytes;
    }

private:
    static constexpr uint64_t kUnknown = ~uint64_t{0};

    static uint64_t Cells(uint64_t length, uint32_t exponent)
    {
        return (length + (uint64_t{1} << exponent) - 1) >> exponent;
    }

    static constexpr uint32_t kMostLevels = 32;

    uint64_t Layers() const { return m_layers == kUnknown ? 1 : m_layers; }
    uint64_t Levels() const { return m_levels == kUnknown ? 0 : std::min<uint64_t>(m_levels, kMostLevels); }

    /// The largest precincts that any style gives a resolution, counted down from the full one.
    std::pair<uint32_t, uint32_t> PrecinctExponents(uint64_t down) const
    {
        return down < m_precincts.size() ? m_precincts[down] : std::pair<uint32_t, uint32_t>{15, 15};
    }

    /// The precincts that cover a resolution, on a grid that starts at its origin.
    uint64_t Precincts(const Area& resolution, uint64_t down) const
    {
        if (resolution.Width() == 0 || resolution.Height() == 0)
            return 0;
        const auto across = [](uint64_t from, uint64_t to, uint32_t exponent) {
            return ((to + (uint64_t{1} << exponent) - 1) >> exponent) - (from >> exponent);
        };
        const auto [x, y] = PrecinctExponents(down);
        return across(resolution.left, resolution.right, x) * across(resolution.top, resolution.bottom, y);
    }

    /// Calls back with each resolution of each component of a tile, in the component's own coordinates, how many
    /// halvings below the full one it lies, and whether it is the lowest.
    template <class Callback>
    void ForEachResolution(const Area& tile, const std::vector<std::pair<uint64_t, uint64_t>>& sampling,
                           Callback callback) const
    {
        const auto up = [](uint64_t value, uint64_t step) { return (value + step - 1) / step; };
        for (const auto& [across, down] : sampling)
        {
            const Area component{up(tile.left, across), up(tile.right, across), up(tile.top, down),
                                 up(tile.bottom, down)};
            for (uint64_t level = 0; level <= Levels(); ++level)
            {
                const uint64_t step = uint64_t{1} << level;
                callback(Area{up(component.left, step), up(component.right, step), up(component.top, step),
                              up(component.bottom, step)},
                         level, level == Levels());
            }
        }
    }

    uint64_t m_levels = kUnknown, m_layers = kUnknown;
    uint32_t m_blockX = 2, m_blockY = 2;                    ///< exponents of the code blocks' sides
    std::vector<std::pair<uint32_t, uint32_t>> m_precincts; ///< and of the precincts', from the full resolution down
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

/// Called from OpenJPEG's C code, which nothing may be thrown through: a report that finds no memory is dropped.
void Report(const char* message, void* reports) noexcept
{
    try
    {
        if (message)
            static_cast<std::vector<std::string>*>(reports)->emplace_back(message);
    }
    catch (const std::bad_alloc&)
    {
    }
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
        bool ownColumns = true;
        for (uint32_t x = 0; x < m_columns.size(); ++x)
        {
            const uint32_t column = (image.x0 + x) / dx;
            m_columns[x] = std::min(column - std::min(column, originX), component.w - 1);
            ownColumns = ownColumns && m_columns[x] == x;
        }
        m_plainBytes = ownColumns && dy == 1 && m_precision == 8 && m_offset == 0 && largest == 0xFF;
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
        const OPJ_INT32* samples = OwnRow(gridY);
        for (size_t x = 0; x < m_columns.size(); ++x)
            values[x] = static_cast<uint32_t>(std::clamp<int64_t>(samples[m_columns[x]] + m_offset, 0, m_most));
    }

    /// Whether the component's samples are the picture's own 8-bit levels as they stand, a sample a pixel, as most
    /// files hold them.
    bool IsPlainBytes() const { return m_plainBytes; }

    /// The component's row that covers a row of the reference grid.
    const OPJ_INT32* OwnRow(uint32_t gridY) const
    {
        const uint32_t row = std::min(gridY / m_step - std::min(gridY / m_step, m_originY), m_component.h - 1);
        return m_component.data + size_t{row} * m_component.w;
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
    bool m_plainBytes = false;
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

/// Whether three components are YCbCr: the file says so, or a bare code stream samples its first at full size and its
/// second more coarsely, as only chroma is. Three components all subsampled alike are no sign of it.
bool IsYCbCr(const opj_image_t& image)
{
    if (image.numcomps < 3)
        return false;
    if (image.color_space == OPJ_CLRSPC_SYCC)
        return true;
    const bool unnamed = image.color_space == OPJ_CLRSPC_UNSPECIFIED || image.color_space == OPJ_CLRSPC_UNKNOWN;
    const opj_image_comp_t &luma = image.comps[0], &chroma = image.comps[1];
    return unnamed && luma.dx == 1 && luma.dy == 1 && (chroma.dx > 1 || chroma.dy > 1);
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
    if (!yCbCr && std::ranges::all_of(components, &Component::IsPlainBytes))
    {
        // The levels as they stand, without the look-ups of a scale.
        for (uint32_t y = 0; y < height; ++y)
        {
            uint8_t* row = FreeImage_GetScanLine(bitmap, static_cast<int>(height - 1 - y));
            for (int c = 0; c < channels; ++c)
            {
                const OPJ_INT32* samples = components[c].OwnRow(image.y0 + y);
                const size_t step = static_cast<size_t>(channels);
                uint8_t* level = row + (channels == 1 ? 0 : kPlaces[c]);
                for (uint32_t x = 0; x < width; ++x, level += step)
                    *level = static_cast<uint8_t>(std::clamp(samples[x], 0, 255));
            }
        }
        return;
    }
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

/// How the bitmap holds the components that a picture has: grey or colours, an alpha beside colours, 8 or 16 bits.
struct Layout
{
    int colours = 1;
    bool alpha = false;
    bool deep = false;

    int Channels() const { return colours + (alpha ? 1 : 0); }
    FREE_IMAGE_TYPE Type() const
    {
        return !deep ? FIT_BITMAP : colours == 1 ? FIT_UINT16 : alpha ? FIT_RGBA16 : FIT_RGB16;
    }
    int BitsPerPixel() const { return (deep ? 16 : 8) * Channels(); }

    /// Of a count of components, the deepest of those taken; one beside grey goes. Throws for what it cannot hold.
    static Layout Of(uint32_t count, OPJ_COLOR_SPACE space, uint32_t deepestBits)
    {
        if (space == OPJ_CLRSPC_CMYK)
            Unreadable("CMYK");
        if (count > 4)
            Unreadable(std::to_string(count) + " components");
        Layout layout;
        layout.colours = count <= 2 ? 1 : 3;
        layout.alpha = count == 4;
        layout.deep = deepestBits > 8;
        return layout;
    }

    /// Of a decoded picture, whose components a JP2 palette may have replaced: each that is taken must be there.
    static Layout Of(const opj_image_t& picture)
    {
        if (picture.numcomps == 0 || !picture.comps)
            Lacking();
        const Layout guess = Of(picture.numcomps, picture.color_space, 0);
        uint32_t deepest = 0;
        for (int c = 0; c < guess.Channels(); ++c)
        {
            const opj_image_comp_t& component = picture.comps[c];
            if (component.prec == 0 || component.dx == 0 || component.dy == 0 || !component.data || component.w == 0 ||
                component.h == 0)
                Lacking();
            deepest = std::max(deepest, component.prec);
        }
        return Of(picture.numcomps, picture.color_space, deepest);
    }
};

/// Threads for the decoder: those that the process may run on, no more than a tile's code blocks keep busy, and
/// none where the tiles are too small to share out. A caller's OPJ_NUM_THREADS has the last word.
int DecoderThreads(const opj_codestream_info_v2_t* info, uint64_t fileBytes)
{
    if (std::getenv("OPJ_NUM_THREADS"))
        return 0;
    // Starting them costs a small file more than its decoding.
    constexpr uint64_t kThreadedBytes = 1 << 18;
    constexpr uint64_t kCodeBlocksPerThread = 16;
    if (fileBytes < kThreadedBytes || !info)
        return 1;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cpus = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    const opj_tccp_info_t& style = info->m_default_tile_info.tccp_info[0];
    const uint64_t blockArea = uint64_t{1} << std::min<uint32_t>(style.cblkw + style.cblkh, 40);
    const uint64_t tileBlocks = uint64_t{info->tdx} * info->tdy * info->nbcomps / std::max<uint64_t>(blockArea, 1);
    return static_cast<int>(std::clamp<uint64_t>(tileBlocks / kCodeBlocksPerThread, 1, std::max(cpus, 1)));
}

/// One reading of a file by OpenJPEG, which lets go of all it holds when the reader ends.
class Jpeg2000Reader
{
public:
    /// OpenJPEG takes its threads before the header, which they follow from: 0 leaves them to OpenJPEG, 1 to the
    /// calling thread alone.
    Jpeg2000Reader(ByteSource& file, bool boxed, std::vector<std::string>& reports, int threads = 0)
        : m_source{file}, m_boxed(boxed), m_reports(reports)
    {
        m_stream.reset(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
        Check(m_stream != nullptr, EError_NotEnoughMemory);
        opj_stream_set_user_data(m_stream.get(), &m_source, nullptr);
        opj_stream_set_user_data_length(m_stream.get(), file.Length());
        opj_stream_set_read_function(m_stream.get(), &StreamSource::Read);
        opj_stream_set_skip_function(m_stream.get(), &StreamSource::Skip);
        opj_stream_set_seek_function(m_stream.get(), &StreamSource::Seek);

        m_codec.reset(opj_create_decompress(boxed ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
        Check(m_codec != nullptr, EError_NotEnoughMemory);
        opj_set_info_handler(m_codec.get(), nullptr, nullptr);
        opj_set_warning_handler(m_codec.get(), &Report, &m_reports);
        opj_set_error_handler(m_codec.get(), &Report, &m_reports);
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        if (!opj_setup_decoder(m_codec.get(), &parameters))
            Lacking();
        // One thread is the caller's own: a pool of one would only hand the work over.
        if (threads > 1)
            opj_codec_set_threads(m_codec.get(), threads);
    }

    /// The threads that decoding the code stream whose header this reads warrants.
    int ThreadsToDecode()
    {
        opj_image_t* read = nullptr;
        const bool headed = opj_read_header(m_stream.get(), m_codec.get(), &read);
        m_image.reset(read);
        if (!headed)
            return 1;
        const std::unique_ptr<opj_codestream_info_v2_t,
                              decltype([](opj_codestream_info_v2_t* info) { opj_destroy_cstr_info(&info); })>
            info(opj_get_cstr_info(m_codec.get()));
        return DecoderThreads(info.get(), m_source.file.Length());
    }

    /// The picture, or without its pixels a bitmap of its size and type that holds only its header.
    FIBITMAP* Read(bool withPixels)
    {
        opj_image_t* read = nullptr;
        const bool headed = opj_read_header(m_stream.get(), m_codec.get(), &read);
        m_image.reset(read);
        if (!headed || !m_image || m_image->numcomps == 0 || !m_image->comps || m_image->x1 <= m_image->x0 ||
            m_image->y1 <= m_image->y0)
            Lacking();
        const int width = static_cast<int>(m_image->x1 - m_image->x0);
        const int height = static_cast<int>(m_image->y1 - m_image->y0);

        // The header tells the components of the code stream; a palette replaces them as they are decoded.
        const std::optional<Palette> palette = m_boxed ? FindPalette(Fields(m_source.file)) : std::nullopt;
        uint32_t deepest = 0;
        for (uint32_t c = 0; c < m_image->numcomps; ++c)
        {
            if (m_image->comps[c].prec == 0 || m_image->comps[c].dx == 0 || m_image->comps[c].dy == 0)
                Lacking();
            deepest = std::max(deepest, m_image->comps[c].prec);
        }
        const Layout told = palette ? Layout::Of(palette->channels, m_image->color_space,
                                                 std::max(palette->deepestBits, palette->direct ? deepest : 0))
                                    : Layout::Of(m_image->numcomps, m_image->color_space, deepest);
        if (!withPixels)
            return Allocate(told, width, height, false).release();

        if (!opj_decode(m_codec.get(), m_stream.get(), m_image.get()) ||
            !opj_end_decompress(m_codec.get(), m_stream.get()))
            Lacking();
        // What the decoder holds besides the picture goes before the bitmap comes.
        m_codec.reset();
        m_stream.reset();
        const opj_image_t& picture = *m_image;
        if (picture.x1 - picture.x0 != static_cast<uint32_t>(width) ||
            picture.y1 - picture.y0 != static_cast<uint32_t>(height))
            Lacking();
        const Layout layout = Layout::Of(picture);
        auto bitmap = Allocate(layout, width, height, true);
        Fill(bitmap.get(), picture, layout.colours, layout.alpha, layout.deep);
        return bitmap.release();
    }

private:
    using Bitmap = std::unique_ptr<FIBITMAP, decltype([](FIBITMAP* bitmap) { FreeImage_Unload(bitmap); })>;

    /// The bitmap comes once the code stream is decoded: its memory is cleared, and would stand beside the decoder's.
    static Bitmap Allocate(const Layout& layout, int width, int height, bool withPixels)
    {
        Bitmap bitmap(AllocateBitmap(withPixels, layout.Type(), width, height, layout.BitsPerPixel()));
        Check(bitmap != nullptr, EError_NotEnoughMemory);
        if (!layout.deep && layout.colours == 1)
            for (unsigned level = 0; level < 256; ++level)
                FreeImage_GetPalette(bitmap.get())[level] = {BYTE(level), BYTE(level), BYTE(level), 0};
        return bitmap;
    }

    StreamSource m_source;
    bool m_boxed;
    std::vector<std::string>& m_reports;
    Stream m_stream;
    Codec m_codec;
    Image m_image;
};

} // namespace

FIBITMAP* ReadJpeg2000(ByteSource& file, bool boxed, bool withPixels, std::vector<std::string>& reports)
try
{
    // The threads follow from the header, which a first reader reads alone: it costs some hundred bytes.
    std::vector<std::string> unheard;
    const int threads = withPixels ? Jpeg2000Reader(file, boxed, unheard).ThreadsToDecode() : 0;
    return Jpeg2000Reader(file, boxed, reports, threads).Read(withPixels);
}
catch (const std::bad_alloc&)
{
    // The decoder and what it held are gone by now.
    Throw(EError_NotEnoughMemory);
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
    CodingStyles styles;
    uint64_t position = begin + 2, packetBytes = 0;
    while (fields.Big(position, 2) != kTilePart)
    {
        const uint32_t marker = fields.Big(position, 2), length = fields.Big(position + 2, 2);
        if ((marker & 0xFF00) != 0xFF00)
            Lacking();
        styles.Take(fields, position, components);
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
            styles.Take(fields, marker, components);
            marker += 2 + fields.Big(marker + 2, 2);
        }
        if (marker + 2 > partEnd)
            Lacking();
        // A tile may be coded in empty packets, each a single zero bit: a flat tile at the level shift is.
        carried[tile] = true;
        packetBytes += partEnd - (marker + 2);
        if (length == 0)
            break;
        position = partEnd;
    }
    // The first tile, clipped to the picture.
    const Area first{std::max(tileLeft, left), std::min(tileLeft + tileWidth, right), std::max(tileTop, top),
                     std::min(tileTop + tileHeight, bottom)};
    if (std::find(carried.begin(), carried.end(), false) != carried.end() ||
        packetBytes < styles.LeastPacketsIn(first, sampling))
        Lacking();

    // Beside the picture, the decoder keeps a structure for each precinct and code block of the tile that it decodes:
    // a hundred bytes can claim gigabytes of them. The largest tile is weighed.
    const Area largest{0, std::min(tileWidth, right - left), 0, std::min(tileHeight, bottom - top)};
    const uint64_t pictureBytes = (right - left) * (bottom - top) * components * (kDecodedSampleBits / 8);
    Check(pictureBytes + styles.LeastStructureBytesIn(largest, sampling) <= uint64_t{kLargestImageBytes},
          EError_ImageTooLarge);
}

} // namespace Veltrane::Ambrix::CommonFormats

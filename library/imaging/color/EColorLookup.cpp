#include "imaging/color/EColorLookup.h"

#include "core/Rounding.h"
#include "imaging/color/ColorSystems.h"
#include "imaging/color/engine/InterpolatedRow.h"
#include "imaging/point/engine/PointOperands.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::Ambrix
{
namespace
{

constexpr int kLeastIndexBits = 4, kMostIndexBits = 6;
constexpr int kWeightBits = 4, kWholeWeight = 1 << kWeightBits;

/// The levels 0 and 255 are the same hue.
constexpr int kHueTurn = 255;

/// The three components are interpolated at once, each in this many bits of one word. That holds two turns of hue
/// times three weights.
constexpr int kFieldBits = 21;

/// How many pixels ahead an interpolation asks for the table's lines.
constexpr int kPrefetchDistance = 16;

/// The components of a node that the table keeps, C0 first. Three bytes rather than a word of four keep a 6-bit table,
/// of 274,625 nodes, small enough for a second-level cache of 1 MB.
constexpr size_t kNodeBytes = IPPEngine::NodeGrid::kNodeBytes;

/// A node is read as a word, and two side by side as a double word: the last one's word ends this far beyond it.
constexpr size_t kTablePadding = 8 - kNodeBytes;

/// A table of `count` nodes, node `index` being the pixel `node(index)`.
template <class Node>
PodArray<uint8_t> MakeNodes(size_t count, const Node& node)
{
    PodArray<uint8_t> nodes;
    nodes.Resize(count * kNodeBytes + kTablePadding);
    uint8_t* at = nodes.data();
    for (size_t index = 0; index < count; ++index, at += kNodeBytes)
    {
        const EC24 pixel = node(index);
        at[0] = pixel.C0, at[1] = pixel.C1, at[2] = pixel.C2;
    }
    return nodes;
}

constexpr uint64_t Pack(uint64_t c0, uint64_t c1, uint64_t c2)
{
    return c0 | c1 << kFieldBits | c2 << 2 * kFieldBits;
}

constexpr int Unpack(uint64_t fields, int component)
{
    return static_cast<int>(fields >> component * kFieldBits & ((1 << kFieldBits) - 1));
}

constexpr EC24 PixelOf(const uint8_t* node)
{
    return EC24(node[0], node[1], node[2]);
}

/// A node's components in the fields of one word.
constexpr uint64_t FieldsOf(const uint8_t* node)
{
    return Pack(node[0], node[1], node[2]);
}

} // namespace

void EColorLookup::ConvertFromRgb(EColorSystem system)
{
    FillNodes([system](EC24 rgb) { return ZarnColor::ConvertFromRgb(system, rgb); }, EColorSystem_Rgb, system);
}

void EColorLookup::ConvertToRgb(EColorSystem system)
{
    FillNodes([system](EC24 pixel) { return ZarnColor::ConvertToRgb(system, pixel); }, system, EColorSystem_Rgb);
}

void EColorLookup::AdjustGainOffset(EColorSystem system, float gain0, float offset0, float gain1, float offset1,
                                    float gain2, float offset2)
{
    // A gain or an offset that is not finite would turn every colour into NaN, which quantizes to black.
    constexpr EError kErrors[] = {EError_Parameter2OutOfRange, EError_Parameter3OutOfRange,
                                  EError_Parameter4OutOfRange, EError_Parameter5OutOfRange,
                                  EError_Parameter6OutOfRange, EError_Parameter7OutOfRange};
    const float values[] = {gain0, offset0, gain1, offset1, gain2, offset2};
    for (size_t i = 0; i < std::size(values); ++i)
        Check(std::isfinite(values[i]), kErrors[i]);
    const auto adjustColor = [=](EColorValue color) {
        const EColorValue adjusted{color.C0 * gain0 + offset0, color.C1 * gain1 + offset1, color.C2 * gain2 + offset2};
        return ZarnColor::QuantizeRgb(ZarnColor::ToRgb(system, adjusted));
    };
    const auto adjust = [=](EC24 rgb) {
        return adjustColor(ZarnColor::FromRgb(system, ZarnColor::DequantizeRgb(rgb)));
    };

    // A slider gives one gain after another in the same system: the way there is the same each time.
    const PodArray<EColorValue>& colors = NodeColorsIn(system);
    TakeNodes(MakeNodes(colors.size(), [&](size_t node) { return adjustColor(colors[node]); }), adjust,
              EColorSystem_Rgb, EColorSystem_Rgb);
}

const PodArray<EColorValue>& EColorLookup::NodeColorsIn(EColorSystem system)
{
    if (m_nodeColorSystem != system || m_nodeColorBits != m_indexBits || m_nodeColors.empty())
    {
        PodArray<EColorValue> colors;
        colors.Reserve(NodeCount());
        for (size_t node = 0; node < NodeCount(); ++node)
            colors.push_back(ZarnColor::FromRgb(system, ZarnColor::DequantizeRgb(NodeColor(node))));
        m_nodeColors = std::move(colors);
        m_nodeColorSystem = system;
        m_nodeColorBits = m_indexBits;
    }
    return m_nodeColors;
}

void EColorLookup::WhiteBalance(float gain, float gamma, float red, float green, float blue)
{
    const auto isPositive = [](float value) { return value > 0 && std::isfinite(value); };
    Check(isPositive(gain), EError_Parameter1OutOfRange);
    Check(isPositive(gamma), EError_Parameter2OutOfRange);
    Check(isPositive(red), EError_Parameter3OutOfRange);
    Check(isPositive(green), EError_Parameter4OutOfRange);
    Check(isPositive(blue), EError_Parameter5OutOfRange);

    const double mean = (double{red} + green + blue) / 3;
    const auto balance = [=](uint8_t level, float reference) {
        return SaturateToByte(RoundToNearest(255 * std::pow(gain * mean / reference * level / 255, gamma)));
    };
    FillComponentTables(
        [=](EC24 rgb) { return EC24(balance(rgb.C0, red), balance(rgb.C1, green), balance(rgb.C2, blue)); });
}

void EColorLookup::Initialize()
{
    if (IsInitialized())
        return;
    if (!m_conversion)
        WhiteBalance();
    else if (m_isSeparable)
        FillComponentTables(m_conversion);
    else
        FillNodes(m_conversion, m_systemIn, m_systemOut);
}

void EColorLookup::SetIndexBits(int bits)
{
    CheckRange(bits, kLeastIndexBits, kMostIndexBits, EError_Parameter1OutOfRange);
    if (bits == m_indexBits)
        return;
    m_indexBits = bits;
    m_nodes = PodArray<uint8_t>();
    m_componentTables.reset();
}

void EColorLookup::Transform(const EROIC24* source, EROIC24* destination) const
{
    CheckOperands({source, destination});
    Check(IsInitialized(), EError_ColorLookupNotInitialized);
    Check(source->GetColorSystem() == m_systemIn, EError_ColorSystemMismatch);
    MapRows(source, destination, [this](const uint8_t* input, uint8_t* output, int width) {
        Transform(reinterpret_cast<const EC24*>(input), reinterpret_cast<EC24*>(output), width);
    });
    destination->SetColorSystem(m_systemOut);
}

void EColorLookup::Transform(const EC24* source, EC24* destination, int count) const
{
    Check(IsInitialized(), EError_ColorLookupNotInitialized);
    Check(count >= 0, EError_Parameter3OutOfRange);
    if (count == 0)
        return;
    CheckNotNull(source);
    CheckNotNull(destination);
    if (m_componentTables)
    {
        const ComponentTables& tables = *m_componentTables;
        std::transform(source, source + count, destination,
                       [&](EC24 pixel) { return EC24(tables[0][pixel.C0], tables[1][pixel.C1], tables[2][pixel.C2]); });
    }
    else if (!m_interpolation)
        LookUpNearest(source, destination, count);
    else if (ZarnColor::HasHue(m_systemOut))
        Interpolate<true>(source, destination, count);
    else
        Interpolate<false>(source, destination, count);
}

const EColorLookup::ComponentTables& EColorLookup::GetComponentTables() const
{
    Check(IsInitialized(), EError_ColorLookupNotInitialized);
    Check(m_componentTables.has_value(), EError_UnsupportedColorTransform);
    return *m_componentTables;
}

EC24 EColorLookup::NodeColor(size_t node) const
{
    const size_t edge = NodesPerEdge();
    const int step = 256 >> m_indexBits;
    const auto levelOf = [step](size_t index) { return SaturateToByte(static_cast<int>(index) * step); };
    return {levelOf(node / (edge * edge)), levelOf(node / edge % edge), levelOf(node % edge)};
}

void EColorLookup::FillNodes(Conversion conversion, EColorSystem systemIn, EColorSystem systemOut)
{
    PodArray<uint8_t> nodes = MakeNodes(NodeCount(), [&](size_t node) { return conversion(NodeColor(node)); });
    TakeNodes(std::move(nodes), std::move(conversion), systemIn, systemOut);
}

void EColorLookup::TakeNodes(PodArray<uint8_t> nodes, Conversion conversion, EColorSystem systemIn,
                             EColorSystem systemOut)
{
    const int edge = NodesPerEdge(), step = 256 >> m_indexBits;
    const auto levelOf = [step](int node) { return SaturateToByte(node * step); };
    const uint32_t strides[] = {static_cast<uint32_t>(edge * edge * kNodeBytes),
                                static_cast<uint32_t>(edge * kNodeBytes), kNodeBytes};
    for (int level = 0; level < 256; ++level)
    {
        const int node = level / step, span = levelOf(node + 1) - levelOf(node);
        // NOLINTNEXTLINE(clang-analyzer-core.DivideZero): with 4 to 6 index bits a span holds 15 levels or more
        const int weight = (level % step * kWholeWeight + span / 2) / span;
        const int nearest = node + (weight >= kWholeWeight / 2);
        for (int c = 0; c < 3; ++c)
        {
            m_positions.before[c][level] = node * strides[c];
            m_positions.nearest[c][level] = nearest * strides[c];
        }
        m_positions.weight[level] = weight;
    }
    m_nodes = std::move(nodes);
    m_componentTables.reset();
    m_conversion = std::move(conversion);
    m_isSeparable = false;
    m_systemIn = systemIn;
    m_systemOut = systemOut;
}

void EColorLookup::FillComponentTables(Conversion conversion)
{
    ComponentTables& tables = m_componentTables.emplace();
    for (int level = 0; level < 256; ++level)
    {
        const EC24 color = conversion(EC24(level, level, level));
        tables[0][level] = color.C0;
        tables[1][level] = color.C1;
        tables[2][level] = color.C2;
    }
    m_nodes = PodArray<uint8_t>();
    m_conversion = std::move(conversion);
    m_isSeparable = true;
    m_systemIn = m_systemOut = EColorSystem_Rgb;
}

void EColorLookup::LookUpNearest(const EC24* source, EC24* destination, int count) const
{
    const uint8_t* nodes = m_nodes.data();
    const auto& nearest = m_positions.nearest;
    for (int i = 0; i < count; ++i)
    {
        const EC24 pixel = source[i];
        destination[i] = PixelOf(nodes + nearest[0][pixel.C0] + nearest[1][pixel.C1] + nearest[2][pixel.C2]);
    }
}

template <bool hasHue>
void EColorLookup::Interpolate(const EC24* source, EC24* destination, int count) const
{
    constexpr int kSumBits = 3 * kWeightBits, kHalf = 1 << (kSumBits - 1);
    constexpr uint64_t kHalves = Pack(kHalf, kHalf, kHalf), kTurn = Pack(0, 0, kHueTurn);
    const uint8_t* nodes = m_nodes.data();
    const Positions& at = m_positions;
    // Steps along the three axes, in bytes.
    const size_t along2 = kNodeBytes, along1 = NodesPerEdge() * along2, along0 = NodesPerEdge() * along1;
    const IPPEngine::NodeGrid grid{nodes, 8 - m_indexBits, static_cast<int32_t>(along1), static_cast<int32_t>(along0)};
    const int vectorDone = IPPEngine::InterpolateRow(grid, hasHue, source, destination, count);
    const auto firstOf = [&](EC24 pixel) {
        return nodes + at.before[0][pixel.C0] + at.before[1][pixel.C1] + at.before[2][pixel.C2];
    };
    for (int i = vectorDone; i < count; ++i)
    {
        // The table outgrows the nearer caches, and a pixel reads four of its lines: ask for those of a later pixel
        // while this one is mixed.
        if (i + kPrefetchDistance < count)
        {
            const uint8_t* later = firstOf(source[i + kPrefetchDistance]);
            for (const uint8_t* line : {later, later + along1, later + along0, later + along0 + along1})
                __builtin_prefetch(line);
        }
        const EC24 pixel = source[i];
        const uint8_t* first = firstOf(pixel);
        int nearestHue = 0, cut = 0;
        if constexpr (hasHue)
        {
            nearestHue =
                PixelOf(nodes + at.nearest[0][pixel.C0] + at.nearest[1][pixel.C1] + at.nearest[2][pixel.C2]).C2;
            cut = (nearestHue + kHueTurn / 2) % kHueTurn;
        }
        // The circle of hues is cut opposite the nearest node's, and those before the cut are counted a turn later.
        const auto corner = [&](size_t offset) {
            const uint64_t node = FieldsOf(first + offset);
            if constexpr (hasHue)
                return node + (static_cast<uint64_t>(Unpack(node, 2) < cut) * kTurn);
            else
                return node;
        };

        // Each mix is first 16 + (second - first) weight. A field may borrow from the next on the way, but the sum is
        // exact, and every field of the result lies in its range.
        const auto mix = [](uint64_t first, uint64_t second, uint64_t weight) {
            return (first << kWeightBits) + (second - first) * weight;
        };
        const uint64_t after0 = at.weight[pixel.C0], after1 = at.weight[pixel.C1], after2 = at.weight[pixel.C2];
        const auto face = [&](size_t offset) {
            return mix(mix(corner(offset), corner(offset + along2), after2),
                       mix(corner(offset + along1), corner(offset + along1 + along2), after2), after1);
        };
        const uint64_t sums = mix(face(0), face(along0), after0) + kHalves;

        int last = Unpack(sums, 2) >> kSumBits;
        if constexpr (hasHue)
        {
            last -= nearestHue < cut ? kHueTurn : 0;
            last += last < 0 ? kHueTurn : last > kHueTurn ? -kHueTurn : 0;
        }
        destination[i] = EC24(Unpack(sums, 0) >> kSumBits, Unpack(sums, 1) >> kSumBits, last);
    }
}

} // namespace Veltrane::Ambrix

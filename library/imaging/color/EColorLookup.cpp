#include "imaging/color/EColorLookup.h"

#include "core/Rounding.h"
#include "imaging/color/ColorSystems.h"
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

constexpr uint64_t Pack(uint64_t c0, uint64_t c1, uint64_t c2)
{
    return c0 | c1 << kFieldBits | c2 << 2 * kFieldBits;
}

constexpr int Unpack(uint64_t fields, int component)
{
    return static_cast<int>(fields >> component * kFieldBits & ((1 << kFieldBits) - 1));
}

constexpr uint64_t Mix(uint64_t first, uint64_t second, int weight)
{
    return first * (kWholeWeight - weight) + second * weight;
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
    const auto adjust = [=](EC24 rgb) {
        const EColorValue color = ZarnColor::FromRgb(system, ZarnColor::DequantizeRgb(rgb));
        const EColorValue adjusted{color.C0 * gain0 + offset0, color.C1 * gain1 + offset1, color.C2 * gain2 + offset2};
        return ZarnColor::QuantizeRgb(ZarnColor::ToRgb(system, adjusted));
    };
    FillNodes(adjust, EColorSystem_Rgb, EColorSystem_Rgb);
}

void EColorLookup::WhiteBalance(float gain, float gamma, float red, float green, float blue)
{
    Check(gain > 0, EError_Parameter1OutOfRange);
    Check(gamma > 0, EError_Parameter2OutOfRange);
    Check(red > 0, EError_Parameter3OutOfRange);
    Check(green > 0, EError_Parameter4OutOfRange);
    Check(blue > 0, EError_Parameter5OutOfRange);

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
    m_nodes = PodArray<EC24>();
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
    const auto transform = [=](auto convert) { std::transform(source, source + count, destination, convert); };
    if (m_componentTables)
    {
        const ComponentTables& tables = *m_componentTables;
        transform([&](EC24 pixel) { return EC24(tables[0][pixel.C0], tables[1][pixel.C1], tables[2][pixel.C2]); });
    }
    else if (!m_interpolation)
        transform([this](EC24 pixel) { return NearestNode(pixel); });
    else if (ZarnColor::HasHue(m_systemOut))
        transform([this](EC24 pixel) { return Interpolate<true>(pixel); });
    else
        transform([this](EC24 pixel) { return Interpolate<false>(pixel); });
}

const EColorLookup::ComponentTables& EColorLookup::GetComponentTables() const
{
    Check(IsInitialized(), EError_ColorLookupNotInitialized);
    Check(m_componentTables.has_value(), EError_UnsupportedColorTransform);
    return *m_componentTables;
}

void EColorLookup::FillNodes(Conversion conversion, EColorSystem systemIn, EColorSystem systemOut)
{
    const int edge = NodesPerEdge(), step = 256 >> m_indexBits;
    const auto levelOf = [step](int node) { return SaturateToByte(node * step); };

    PodArray<EC24> nodes;
    nodes.Reserve(edge * edge * edge);
    for (int i = 0; i < edge; ++i)
        for (int j = 0; j < edge; ++j)
            for (int k = 0; k < edge; ++k)
                nodes.push_back(conversion({levelOf(i), levelOf(j), levelOf(k)}));

    for (int level = 0; level < 256; ++level)
    {
        const int node = level / step, span = levelOf(node + 1) - levelOf(node);
        m_positions[level] = {static_cast<uint8_t>(node),
                              static_cast<uint8_t>((level % step * kWholeWeight + span / 2) / span)};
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
    m_nodes = PodArray<EC24>();
    m_conversion = std::move(conversion);
    m_isSeparable = true;
    m_systemIn = m_systemOut = EColorSystem_Rgb;
}

EC24 EColorLookup::NearestNode(EC24 pixel) const
{
    const auto nearest = [this](uint8_t level) {
        return m_positions[level].node + (m_positions[level].weight >= kWholeWeight / 2);
    };
    return m_nodes[(nearest(pixel.C0) * NodesPerEdge() + nearest(pixel.C1)) * NodesPerEdge() + nearest(pixel.C2)];
}

template <bool hasHue>
EC24 EColorLookup::Interpolate(EC24 pixel) const
{
    // The circle of hues is cut opposite the nearest node's, and those before the cut are counted a turn later.
    const int nearestHue = hasHue ? NearestNode(pixel).C2 : 0;
    const int cut = hasHue ? (nearestHue + kHueTurn / 2) % kHueTurn : 0;
    const auto unwrapped = [=](int hue) { return hue < cut ? hue + kHueTurn : hue; };

    const int edge = NodesPerEdge();
    const Position slow = m_positions[pixel.C0], middle = m_positions[pixel.C1], fast = m_positions[pixel.C2];
    const auto corner = [&](const EC24* node) { return Pack(node->C0, node->C1, unwrapped(node->C2)); };
    const auto line = [&](const EC24* node) { return Mix(corner(node), corner(node + 1), fast.weight); };
    const auto face = [&](const EC24* node) { return Mix(line(node), line(node + edge), middle.weight); };

    constexpr int kSumBits = 3 * kWeightBits, kHalf = 1 << (kSumBits - 1);
    const EC24* first = &m_nodes[(slow.node * edge + middle.node) * edge + fast.node];
    const uint64_t sums = Mix(face(first), face(first + edge * edge), slow.weight) + Pack(kHalf, kHalf, kHalf);

    int last = Unpack(sums, 2) >> kSumBits;
    if constexpr (hasHue)
    {
        last -= unwrapped(nearestHue) - nearestHue;
        last += last < 0 ? kHueTurn : last > kHueTurn ? -kHueTurn : 0;
    }
    return EC24(Unpack(sums, 0) >> kSumBits, Unpack(sums, 1) >> kSumBits, last);
}

} // namespace Veltrane::Ambrix

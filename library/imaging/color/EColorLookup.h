#pragma once

#include "core/EImage.h"
#include "core/PodArray.h"
#include "imaging/color/ColorSystems.h"
#include "imaging/point/GreyLevels.h"

#include <array>
#include <functional>
#include <optional>

namespace Veltrane::Ambrix
{

/// A colour transform that is worked out once and then read from a table.
///
/// A white balance is one table for each component. Every other transform is a 3-D table of (2^bits + 1)^3 nodes, which
/// lie at every 2^(8 - bits)th level and at 255. A pixel takes the nearest node, or with interpolation a trilinear mean
/// of the eight around it, in which a hue goes the short way round.
///
/// A set-up that throws leaves the lookup as it was. See ColorSystems.h for the systems and their units; a system that
/// is not listed there throws EError_UnsupportedColorTransform.
class EColorLookup
{
public:
    using ComponentTables = std::array<GreyLut, 3>;

    /// @name Set-up
    /// @{
    void ConvertFromRgb(EColorSystem system);
    void ConvertToRgb(EColorSystem system);

    /// From Rgb to Rgb by way of a system in which each component c becomes c gain + offset. A gain or an offset that
    /// is not finite throws the out-of-range error of its parameter, from 2 to 7.
    void AdjustGainOffset(EColorSystem system, float gain0, float offset0, float gain1, float offset1, float gain2,
                          float offset2);

    /// From Rgb to Rgb, so that the reference colour becomes neutral: a component v becomes
    /// 255 (gain (mean / reference) (v / 255))^gamma, with the mean of the three reference levels.
    /// A parameter that is not positive and finite throws its out-of-range error.
    void WhiteBalance(float gain = 1, float gamma = 1, float red = 255, float green = 255, float blue = 255);

    /// False before the first set-up, and after the index bits have changed.
    bool IsInitialized() const { return !m_nodes.empty() || m_componentTables; }

    /// Gives a lookup without a table that of its last set-up, or if there was none that from Rgb to Rgb.
    void Initialize();
    /// @}

    /// NoColor before the first set-up.
    EColorSystem GetColorSystemIn() const { return m_systemIn; }
    EColorSystem GetColorSystemOut() const { return m_systemOut; }

    /// 4, 5 or 6; any other throws EError_Parameter1OutOfRange. A change discards the table.
    void SetIndexBits(int bits);
    int GetIndexBits() const { return m_indexBits; }

    /// Off by default. Takes effect at once, with the same table; a white balance does not heed it.
    void SetInterpolation(bool interpolation) { m_interpolation = interpolation; }
    bool GetInterpolation() const { return m_interpolation; }

    /// @name Use
    /// These throw EError_ColorLookupNotInitialized without a table.
    /// @{

    /// The source must carry the input system, else EError_ColorSystemMismatch is thrown. The destination then carries
    /// the output system.
    void Transform(const EROIC24* source, EROIC24* destination) const;

    /// Transforms a run of pixels, in place if need be. Throws EError_Parameter3OutOfRange for a negative count, and
    /// EError_NullPointer for a null run of pixels.
    void Transform(const EC24* source, EC24* destination, int count) const;

    /// The tables of a white balance. Throws EError_UnsupportedColorTransform if the lookup holds another transform.
    const ComponentTables& GetComponentTables() const;
    /// @}

    /// Tells its observers when the lookup is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    using Conversion = std::function<EC24(EC24)>;

    /// Where each level lies along the edges of the 3-D table: for each component the offset in bytes of the node
    /// before it and of the nearest node, and the weight of the node after it, in sixteenths.
    struct Positions
    {
        std::array<std::array<uint32_t, 256>, 3> before{};
        std::array<std::array<uint32_t, 256>, 3> nearest{};
        std::array<int32_t, 256> weight{};
    };

    void FillNodes(Conversion conversion, EColorSystem systemIn, EColorSystem systemOut);

    /// Takes a table of nodes, in the order in which NodeColor counts them, as that of a conversion.
    void TakeNodes(PodArray<uint8_t> nodes, Conversion conversion, EColorSystem systemIn, EColorSystem systemOut);

    /// The colour at a node, in the order of the table.
    EC24 NodeColor(size_t node) const;

    /// Every node's colour in a system. A new gain or offset keeps them, and only works out the way back.
    const PodArray<EColorValue>& NodeColorsIn(EColorSystem system);
    void FillComponentTables(Conversion conversion);
    int NodesPerEdge() const { return (1 << m_indexBits) + 1; }
    size_t NodeCount() const { return size_t(NodesPerEdge()) * NodesPerEdge() * NodesPerEdge(); }
    void LookUpNearest(const EC24* source, EC24* destination, int count) const;
    template <bool hasHue>
    void Interpolate(const EC24* source, EC24* destination, int count) const;

    int m_indexBits = 5;
    bool m_interpolation = false;
    EColorSystem m_systemIn = EColorSystem_NoColor;
    EColorSystem m_systemOut = EColorSystem_NoColor;

    Conversion m_conversion;    ///< That of the last set-up.
    bool m_isSeparable = false; ///< It treats each component alone.
    std::optional<ComponentTables> m_componentTables;
    /// Each node's three components in three bytes, C0 first. C0 runs slowest.
    PodArray<uint8_t> m_nodes;
    Positions m_positions;

    /// What NodeColorsIn gave last, for this system and that many bits.
    EColorSystem m_nodeColorSystem = EColorSystem_NoColor;
    int m_nodeColorBits = 0;
    PodArray<EColorValue> m_nodeColors;

    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix

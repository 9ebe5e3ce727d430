#pragma once

#include "blob/segmenters/EImageSegmenter.h"

namespace Veltrane::Ambrix::Segmenters
{

/// The byte that marks the pixels of a class in a row.
enum PixelClass : uint8_t
{
    kBlackClass = 0,
    kNoClass = 1, ///< A pixel that goes to no layer.
    kNeutralClass = 128,
    kWhiteClass = 255
};

/// Where a class of pixels goes.
struct ClassLayer
{
    PixelClass pixelClass;
    uint32_t index;
    bool encoded;
};

/// A segmenter that sorts pixels into a few named classes. Setting the index of a layer also has it encoded.
class ClassSegmenter : public EImageSegmenter
{
public:
    /// Throws EError_ParametersOutOfRange for an encoded layer whose index no coded image holds, and
    /// EError_DuplicateLayerIndex if two encoded layers share an index.
    void CheckLayerIndices() const override;
    uint32_t GetLayerCount() const final;

    /// True if exactly one class is encoded, and its layer index.
    bool HasSingleEncodedLayer() const final { return EncodedLayers().size() == 1; }
    uint32_t GetSingleEncodedLayerIndex() const final;

    /// The layer of black, and whether it is encoded.
    void SetBlackLayerIndex(uint32_t index) { m_layers.front() = {kBlackClass, index, true}; }
    uint32_t GetBlackLayerIndex() const { return m_layers.front().index; }
    void SetBlackLayerEncoded(bool encoded) { m_layers.front().encoded = encoded; }
    bool IsBlackLayerEncoded() const { return m_layers.front().encoded; }

    /// Likewise for white.
    void SetWhiteLayerIndex(uint32_t index) { m_layers.back() = {kWhiteClass, index, true}; }
    uint32_t GetWhiteLayerIndex() const { return m_layers.back().index; }
    void SetWhiteLayerEncoded(bool encoded) { m_layers.back().encoded = encoded; }
    bool IsWhiteLayerEncoded() const { return m_layers.back().encoded; }

protected:
    ClassSegmenter(std::vector<ClassLayer> layers, EError notSingleError)
        : m_layers(std::move(layers)), m_notSingleError(notSingleError)
    {
    }

    /// Those that are encoded, from black to white.
    std::vector<ClassLayer> EncodedLayers() const;

    std::vector<ClassLayer> m_layers; ///< From black to white.

private:
    EError m_notSingleError;
};

/// Black goes to layer 0 and white to layer 1. At first only white is encoded.
class ETwoLayersImageSegmenter : public ClassSegmenter
{
protected:
    ETwoLayersImageSegmenter()
        : ClassSegmenter({{kBlackClass, 0, false}, {kWhiteClass, 1, true}}, EError_NotOneOfTwoLayers)
    {
    }
};

/// Black goes to layer 0, neutral to layer 1 and white to layer 2. At first only neutral is encoded.
class EThreeLayersImageSegmenter : public ClassSegmenter
{
public:
    /// The layer of the neutral class, and whether it is encoded.
    void SetNeutralLayerIndex(uint32_t index) { m_layers[kNeutral] = {kNeutralClass, index, true}; }
    uint32_t GetNeutralLayerIndex() const { return m_layers[kNeutral].index; }
    void SetNeutralLayerEncoded(bool encoded) { m_layers[kNeutral].encoded = encoded; }
    bool IsNeutralLayerEncoded() const { return m_layers[kNeutral].encoded; }

protected:
    EThreeLayersImageSegmenter()
        : ClassSegmenter({{kBlackClass, 0, false}, {kNeutralClass, 1, true}, {kWhiteClass, 2, false}},
                         EError_NotOneOfThreeLayers)
    {
    }

private:
    static constexpr size_t kNeutral = 1;
};

} // namespace Veltrane::Ambrix::Segmenters

#pragma once

#include "blob/coded/ELayer.h"

namespace Veltrane::Ambrix
{

class EObjectSelection;

/// What an EImageEncoder makes of an image: a layer of objects for each class of pixels.
///
/// Coordinates are those of the encoded ROI. Pointers to layers, objects and holes stay valid until the next encoding
/// that succeeds, so a selection is cleared before it is used again.
class ECodedImage2
{
public:
    /// One for each label of a 16-bit image.
    static constexpr uint32_t kMostLayers = 65536;

    /// @name Layers
    /// A layer index that is not below the count throws EError_Parameter1OutOfRange.
    /// @{
    /// The layers, by index, and their number.
    uint32_t GetLayerCount() const { return static_cast<uint32_t>(m_layers.size()); }
    const ELayer* GetLayer(uint32_t index) const { return m_layers.At(index).get(); }
    ELayer* GetLayer(uint32_t index) { return m_layers.At(index).get(); }

    /// Empty unless the segmenter encoded exactly one layer.
    std::optional<uint32_t> GetSingleEncodedLayerIndex() const { return m_singleEncodedLayer; }
    void SetSingleEncodedLayerIndex(uint32_t index);

    /// Starts again with empty layers and the origin (0, 0). In continuous ones, whatever touches the last row is no
    /// object yet. Refuses a rectangle as RunTable::InitLayerRows does, with the code of each number's place here, and
    /// throws EError_Parameter1OutOfRange for more than kMostLayers, or more than 2 GB holds; then nothing changes.
    /// Throws EError_NotEnoughMemory, and then leaves no layer.
    void ResetLayers(uint32_t count, int xOrigin, int yOrigin, int width, int height, EEncodingConnexity connexity,
                     bool continuous);

    /// Leaves no layer.
    void DeleteLayers();
    /// @}

    /// 0 without layers.
    uint32_t GetWidth() const { return m_layers.empty() ? 0 : m_layers.front()->GetWidth(); }

    /// Where the encoded ROI lay in its top image.
    int GetOriginX() const { return m_originX; }
    int GetOriginY() const { return m_originY; }
    void SetOrigin(int x, int y);

    /// The object of the first layer that has one there, or null.
    const EObject* GetElementAtPosition(int column, int row) const;

    /// Tells its listener when the coded image is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

    /// @name Drawing
    /// With the current pen, and where the elements lie in the top image. The zoom is in display pixels per pixel, a
    /// zoomY of 0 meaning zoomX, and the pan in pixels. A null adapter or element throws EError_NullPointer.
    /// @{

    /// For every element of the selection. Throws as EObjectSelection::DrawElementFeature does.
    void DrawFeature(EDrawAdapter* adapter, EDrawableFeature feature, const EObjectSelection& selection,
                     float zoomX = 1, float zoomY = 0, float panX = 0, float panY = 0, bool diagonals = false) const;

    /// For the element of the selection at an index; a bad one throws EError_BadObjectNumber.
    void DrawElementFeature(EDrawAdapter* adapter, EDrawableFeature feature, const EObjectSelection& selection,
                            uint32_t index, float zoomX = 1, float zoomY = 0, float panX = 0, float panY = 0,
                            bool diagonals = false) const;

    /// Fills the runs of an element.
    void DrawElementPixels(EDrawAdapter* adapter, const ECodedElement* element, float zoomX = 1, float zoomY = 0,
                           float panX = 0, float panY = 0) const;
    /// @}

private:
    ViewTransform ViewFromOrigin(float zoomX, float zoomY, float panX, float panY) const;

    int m_originX = 0;
    int m_originY = 0;
    PodArray<std::unique_ptr<ELayer>> m_layers;
    std::optional<uint32_t> m_singleEncodedLayer;
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix

#pragma once

#include "blob/coded/EObject.h"

#include <optional>

namespace Veltrane::Ambrix
{

struct LayerFeatureCache;

/// Which runs of consecutive rows belong together.
enum EEncodingConnexity : int
{
    EEncodingConnexity_Four = 0, ///< Those that share a column.
    EEncodingConnexity_Eight = 1 ///< Also those that meet at a corner.
};

/// The runs of one class of pixels, and the objects that they form. Its rows are written first; BuildElements then
/// finds the objects, after which the rows must stay as they are.
class ELayer : public RunTable
{
public:
    /// Which components are merged into one border component, which is no element.
    enum class BorderMode
    {
        None,     ///< No border component.
        AllSides, ///< The components that touch any side of the layer.
        LastRow   ///< Those that touch its last row, in a continuous encoding.
    };

    /// Where a layer belongs.
    struct Identity
    {
        uint64_t encoding = 0; ///< Differs from one encoding to the next, and between coded images.
        uint32_t layerIndex = 0;
        uint32_t ownerObjectNumber = 0; ///< For the layer of an object's holes, the object's index plus 1.

        // NOLINTNEXTLINE(modernize-use-nullptr): the check mistakes the comparison that the compiler writes for a 0
        friend constexpr auto operator<=>(const Identity&, const Identity&) = default;
    };

    /// Takes the rows of runs; objects come with BuildElements.
    ELayer(Identity identity, RunTable rows, EEncodingConnexity connexity, BorderMode borderMode);

    /// An empty layer for the holes of an object, which covers its bounding box.
    explicit ELayer(const EObject& owner);

    ELayer(const ELayer&) = delete;
    ELayer& operator=(const ELayer&) = delete;
    ~ELayer();

    /// Where the layer belongs; for a layer of holes, the owner is that of its object.
    const Identity& GetIdentity() const { return m_identity; }
    uint32_t GetLayerIndex() const { return m_identity.layerIndex; }
    uint32_t GetOwnerObjectNumber() const { return m_identity.ownerObjectNumber; }

    /// Tells its listeners when the layer is destroyed, and with it its objects and their holes: at the next encoding
    /// of its coded image, or when that is destroyed.
    DestroyNotifier& GetDestroyNotifier() const { return m_destroyNotifier; }

    /// @name Objects
    /// There are none before BuildElements.
    /// @{

    /// Labels the layer, and makes an object of each component but that of the border.
    void BuildElements();

    /// The objects, the border component left out.
    std::span<const EObject> GetElements() const { return m_elements; }
    uint32_t GetElementCount() const { return static_cast<uint32_t>(m_elements.size()); }

    /// Throws EError_ParametersOutOfRange.
    const EObject* GetElement(uint32_t index) const;

    /// Null where there is none.
    const EObject* GetElementAtPosition(int column, int row) const;

    /// Each object occurs once for every run that it has in the rectangle.
    std::vector<const EObject*> GetElementsInRectangle(int x, int y, int width, int height) const;
    /// @}

    /// @name Runs and components, by number
    /// @{

    /// Joins the runs into components. Throws EError_InvalidOperation if that has been done.
    void Label();

    /// The run, or its component, that covers a pixel in the layer's coordinates; none where no run does, or before
    /// Label for a component.
    std::optional<uint32_t> RunAt(int column, int row) const;
    std::optional<uint32_t> ComponentAt(int column, int row) const;

    /// In raster order.
    std::vector<uint32_t> RunsInRectangle(int x, int y, int width, int height) const;

    /// The component of each of those runs.
    std::vector<uint32_t> ComponentsInRectangle(int x, int y, int width, int height) const;

    /// The runs of the border component, in raster order.
    std::vector<ERun> GetBorderRuns() const;
    /// @}

private:
    friend class ECodedElement;
    friend class EObject;

    /// Above every component number, so that it shifts no element index.
    static constexpr uint32_t kNoBorder = UINT32_MAX;

    uint32_t ElementIndexOf(uint32_t component) const { return component - (component > m_borderComponent); }

    template <class Visit>
    void ForEachInnerComponent(Visit visit) const
    {
        for (uint32_t component = 0; component < m_components->components.size(); ++component)
            if (component != m_borderComponent)
                visit(component);
    }

    /// Null for the border component.
    const EObject* ElementOf(uint32_t component) const;

    /// The first run of a row of the layer that does not end before a column, or else the first run below the row.
    uint32_t FirstRunReaching(int column, int row) const;

    LayerFeatureCache& Features() const;

    Identity m_identity;
    EEncodingConnexity m_connexity;
    BorderMode m_borderMode;
    std::optional<ComponentTable> m_components;
    uint32_t m_borderComponent = kNoBorder;
    mutable std::unique_ptr<LayerFeatureCache> m_features;
    PodArray<EObject> m_elements;
    mutable DestroyNotifier m_destroyNotifier; // last, so that it is heard while the objects are still whole
};

} // namespace Veltrane::Ambrix

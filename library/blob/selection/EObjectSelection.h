#pragma once

#include "blob/coded/ECodedImage2.h"
#include "blob/selection/EFeature.h"
#include "blob/selection/SelectionModes.h"

#include <map>
#include <unordered_map>
#include <unordered_set>

namespace Veltrane::Ambrix
{

class FeatureTest;

/// A set of objects and holes, to be measured, filtered, sorted and drawn. It points to them, and hears when they go:
/// the elements of a coded image that is encoded again or destroyed leave the selection, and an attached image that is
/// destroyed is detached. Even reading is for one thread at a time.
///
/// The elements come in order of their encodings and layers; within a layer the objects come first, then the holes of
/// each. A sorted order lasts until an element is really added, or until any removal or addition by feature is tried.
class EObjectSelection
{
public:
    EObjectSelection() = default;

    /// A copy selects the same elements and listens for them itself.
    EObjectSelection(const EObjectSelection& other);
    EObjectSelection& operator=(const EObjectSelection& other);
    ~EObjectSelection();

    /// @name Elements
    /// @{
    /// The number of selected objects and holes.
    uint32_t GetElementCount() const { return static_cast<uint32_t>(m_elements.Size()); }

    /// Throws EError_BadObjectNumber.
    const ECodedElement* GetElement(uint32_t index) const;

    /// Throws EError_ElementNotInSelection.
    uint32_t GetElementIndex(const ECodedElement* element) const;

    /// False for null, and for an element that has gone.
    bool Contains(const ECodedElement* element) const;

    /// Adds an object or a hole once; a selected one stays where it is. Throws EError_NullPointer.
    void AddElement(const ECodedElement* element);

    /// Returns 1 if it was selected, else 0, also for an element that has gone.
    uint32_t RemoveElement(const ECodedElement* element);

    /// Keeps the Feret angle and the attached image, but none of the values read with them.
    void Clear();
    /// @}

    /// @name Selecting by index
    /// A bad layer or hole index throws EError_Parameter1OutOfRange, a bad object index EError_ParametersOutOfRange.
    /// @{
    /// Every object of the coded image, of one layer, or one object.
    void AddObjects(const ECodedImage2& codedImage);
    void AddLayer(const ECodedImage2& codedImage, uint32_t layerIndex);
    void RemoveLayer(const ECodedImage2& codedImage, uint32_t layerIndex);
    void AddObject(const ECodedImage2& codedImage, uint32_t layerIndex, uint32_t objectIndex);
    void RemoveObject(const ECodedImage2& codedImage, uint32_t layerIndex, uint32_t objectIndex);

    /// Every hole of the coded image, of one layer or of one object, or one hole.
    void AddHoles(const ECodedImage2& codedImage);
    void AddHoles(const ECodedImage2& codedImage, uint32_t layerIndex);
    void AddHoles(const ECodedImage2& codedImage, uint32_t layerIndex, uint32_t objectIndex);
    void AddHole(const ECodedImage2& codedImage, uint32_t layerIndex, uint32_t objectIndex, uint32_t holeIndex);
    void RemoveHoles(const ECodedImage2& codedImage);
    void RemoveHoles(const ECodedImage2& codedImage, uint32_t layerIndex);
    void RemoveHoles(const ECodedImage2& codedImage, uint32_t layerIndex, uint32_t objectIndex);
    void RemoveHole(const ECodedImage2& codedImage, uint32_t layerIndex, uint32_t objectIndex, uint32_t holeIndex);
    /// @}

    /// @name Selecting by position, in the coordinates of the encoded ROI
    /// A number that names no rectangle mode throws EError_Parameter7OutOfRange, and a negative width or height
    /// EError_ParametersOutOfRange.
    /// @{
    /// The object that covers a pixel, in the first layer that has one. A pixel that none covers changes nothing.
    void AddObjectUsingPosition(const ECodedImage2& codedImage, int x, int y);
    void RemoveObjectUsingPosition(const ECodedImage2& codedImage, int x, int y);

    /// The objects of all layers or of one that the mode takes, by their pixels in the rectangle from (x, y), width by
    /// height pixels.
    void AddObjectsUsingRectangle(const ECodedImage2& codedImage, int x, int y, int width, int height,
                                  ERectangleMode mode);
    void AddObjectsUsingRectangle(const ECodedImage2& codedImage, uint32_t layerIndex, int x, int y, int width,
                                  int height, ERectangleMode mode);
    void RemoveObjectsUsingRectangle(const ECodedImage2& codedImage, int x, int y, int width, int height,
                                     ERectangleMode mode);
    void RemoveObjectsUsingRectangle(const ECodedImage2& codedImage, uint32_t layerIndex, int x, int y, int width,
                                     int height, ERectangleMode mode);
    /// @}

    /// @name Selecting by feature
    /// An addition tests the objects of all layers or of one; a removal tests the selected objects and holes, and
    /// removes none if it fails. A feature of another kind throws EError_InvalidFeature, and a number that names no
    /// mode EError_ParametersOutOfRange.
    /// @{
    /// The feature compares with a threshold, or lies in or out of the range from low to high, as the mode says.
    void AddObjectsUsingUnsignedIntegerFeature(const ECodedImage2& codedImage, EFeature feature, uint32_t threshold,
                                               ESingleThresholdMode mode);
    void AddObjectsUsingUnsignedIntegerFeature(const ECodedImage2& codedImage, EFeature feature, uint32_t low,
                                               uint32_t high, EDoubleThresholdMode mode);
    void AddObjectsUsingUnsignedIntegerFeature(const ECodedImage2& codedImage, uint32_t layerIndex, EFeature feature,
                                               uint32_t threshold, ESingleThresholdMode mode);
    void AddObjectsUsingUnsignedIntegerFeature(const ECodedImage2& codedImage, uint32_t layerIndex, EFeature feature,
                                               uint32_t low, uint32_t high, EDoubleThresholdMode mode);
    void RemoveUsingUnsignedIntegerFeature(EFeature feature, uint32_t threshold, ESingleThresholdMode mode);
    void RemoveUsingUnsignedIntegerFeature(EFeature feature, uint32_t low, uint32_t high, EDoubleThresholdMode mode);

    /// Likewise, for the signed integer features.
    void AddObjectsUsingIntegerFeature(const ECodedImage2& codedImage, EFeature feature, int32_t threshold,
                                       ESingleThresholdMode mode);
    void AddObjectsUsingIntegerFeature(const ECodedImage2& codedImage, EFeature feature, int32_t low, int32_t high,
                                       EDoubleThresholdMode mode);
    void AddObjectsUsingIntegerFeature(const ECodedImage2& codedImage, uint32_t layerIndex, EFeature feature,
                                       int32_t threshold, ESingleThresholdMode mode);
    void AddObjectsUsingIntegerFeature(const ECodedImage2& codedImage, uint32_t layerIndex, EFeature feature,
                                       int32_t low, int32_t high, EDoubleThresholdMode mode);
    void RemoveUsingIntegerFeature(EFeature feature, int32_t threshold, ESingleThresholdMode mode);
    void RemoveUsingIntegerFeature(EFeature feature, int32_t low, int32_t high, EDoubleThresholdMode mode);

    /// Likewise, for the float features.
    void AddObjectsUsingFloatFeature(const ECodedImage2& codedImage, EFeature feature, float threshold,
                                     ESingleThresholdMode mode);
    void AddObjectsUsingFloatFeature(const ECodedImage2& codedImage, EFeature feature, float low, float high,
                                     EDoubleThresholdMode mode);
    void AddObjectsUsingFloatFeature(const ECodedImage2& codedImage, uint32_t layerIndex, EFeature feature,
                                     float threshold, ESingleThresholdMode mode);
    void AddObjectsUsingFloatFeature(const ECodedImage2& codedImage, uint32_t layerIndex, EFeature feature, float low,
                                     float high, EDoubleThresholdMode mode);
    void RemoveUsingFloatFeature(EFeature feature, float threshold, ESingleThresholdMode mode);
    void RemoveUsingFloatFeature(EFeature feature, float low, float high, EDoubleThresholdMode mode);
    /// @}

    /// @name What some features depend on
    /// Each value is read once, and kept until its setting is made again or the selection is cleared.
    /// @{

    /// In the angle unit that is current when a box is read.
    void SetFeretAngle(float angle);
    float GetFeretAngle() const { return m_feretAngle; }

    /// The image is not owned; once it is destroyed, the selection has none. Without one, whatever needs it throws
    /// EError_NoImageAttachedToSelection.
    void SetAttachedImage(const EROIBW8* image);
    const EROIBW8* GetAttachedImage() const { return m_attachedImage; }
    /// @}

    /// @name Features of the element at an index
    /// A feature of another kind throws EError_InvalidFeature, a bad index EError_BadObjectNumber.
    /// @{
    /// In the units of the feature: see EFeature.
    uint32_t GetUnsignedIntegerFeature(uint32_t index, EFeature feature) const;
    int32_t GetIntegerFeature(uint32_t index, EFeature feature) const;
    float GetFloatFeature(uint32_t index, EFeature feature) const;
    /// @}

    /// @name Features of any element, selected or not
    /// A feature of another kind throws EError_UnknownFeature. An element that is not selected is read as it is, so it
    /// must not have gone.
    /// @{
    /// Throws EError_NullPointer for a null element.
    uint32_t UnsignedIntegerFeatureValue(const ECodedElement* element, EFeature feature) const;
    int32_t IntegerFeatureValue(const ECodedElement* element, EFeature feature) const;
    float FloatFeatureValue(const ECodedElement* element, EFeature feature) const;
    /// @}

    /// @name Statistics, which are 0 for an empty selection
    /// @{

    /// Both take any kind of feature, and throw EError_UnknownFeature. The deviation is that of the population.
    float GetFeatureAverage(EFeature feature) const;
    float GetFeatureDeviation(EFeature feature) const;

    /// A feature of another kind throws EError_InvalidFeature.
    uint32_t GetUnsignedIntegerFeatureMinimum(EFeature feature) const;
    uint32_t GetUnsignedIntegerFeatureMaximum(EFeature feature) const;
    int32_t GetIntegerFeatureMinimum(EFeature feature) const;
    int32_t GetIntegerFeatureMaximum(EFeature feature) const;
    float GetFloatFeatureMinimum(EFeature feature) const;
    float GetFloatFeatureMaximum(EFeature feature) const;
    /// @}

    /// Elements of equal value keep their order, and all do if a value cannot be read. Throws EError_UnknownFeature.
    void Sort(EFeature feature, ESortDirection direction = ESortDirection_Ascending);

    /// As ECodedElement::DrawFeature, but also for the features that need the Feret angle or the attached image.
    void DrawElementFeature(EDrawAdapter& adapter, const DeviceRect& clip, EDrawableFeature feature, uint32_t index,
                            const ViewTransform& view, bool diagonals) const;

    /// Tells its listener when the selection is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    /// The layer of an element and its index there. Unlike an address, it is never that of a former element.
    using ElementKey = std::pair<ELayer::Identity, uint32_t>;
    static ElementKey KeyOf(const ECodedElement* element);

    /// The selected elements in the order of their keys. Whole layers come in that order, so they are appended to a
    /// sorted array, which is then cleared without freeing anything; an element that comes before the last goes into a
    /// tree, which always holds the lower keys. Every operation is logarithmic, or amortised so.
    class ElementSet
    {
    public:
        size_t Size() const { return m_tree.size() + m_tail.size(); }
        bool Empty() const { return Size() == 0; }
        bool Contains(const ElementKey& key) const;
        bool HoldsAddress(const ECodedElement* element) const { return m_addresses.contains(element); }

        /// False if the key is there already.
        bool Insert(const ElementKey& key, const ECodedElement* element);

        /// The number of elements erased, 0 or 1.
        size_t Erase(const ElementKey& key);
        void Clear();

        /// Those of one layer, and of the holes of its objects.
        void EraseLayer(const ELayer::Identity& layer) noexcept;

        template <class Visit>
        void ForEach(Visit visit) const
        {
            for (const auto& [key, element] : m_tree)
                visit(key, element);
            for (const auto& [key, element] : m_tail)
                visit(key, element);
        }

    private:
        using Entry = std::pair<ElementKey, const ECodedElement*>;

        /// True if the key is not below the first of the array.
        bool InTail(const ElementKey& key) const { return !m_tail.empty() && !(key < m_tail.front().first); }
        std::vector<Entry>::const_iterator FindInTail(const ElementKey& key) const;
        bool InsertKey(const ElementKey& key, const ECodedElement* element);

        /// Moves the array into the tree: each element at most once for each time that it was appended.
        void Spill();

        std::map<ElementKey, const ECodedElement*> m_tree;
        std::vector<Entry> m_tail;
        std::unordered_set<const ECodedElement*> m_addresses; ///< Of the same elements.
    };

    /// What the selection listens to: the layer of each element, whose end is that of the element, and the attached
    /// image.
    struct LayerWatch
    {
        EObjectSelection* selection;
        const ELayer* layer;
        ELayer::Identity identity;
    };
    void Watch(const ELayer& layer);
    void WatchAll();
    void UnwatchAll() noexcept;
    void ListenToImage(const EROIBW8* image);
    void StopListeningToImage() noexcept;
    static void LayerDestroyed(void* watch) noexcept;
    static void AttachedImageDestroyed(void* selection) noexcept;

    /// Forgets the elements of a layer and what was read of them.
    void DropLayer(const ELayer::Identity& layer) noexcept;

    const std::vector<const ECodedElement*>& BuildElementArray() const;
    void InvalidateElementArray();

    void AddPassing(const ECodedImage2& codedImage, const FeatureTest& test);
    void AddPassing(const ECodedImage2& codedImage, uint32_t layerIndex, const FeatureTest& test);
    void RemovePassing(const FeatureTest& test);

    /// Of any kind: a double holds each exactly.
    double FeatureValue(const ECodedElement& element, EFeature feature) const;
    double CheckedValue(uint32_t index, EFeature feature, EFeatureKind kind) const;
    double CheckedValue(const ECodedElement* element, EFeature feature, EFeatureKind kind) const;
    std::pair<double, double> FeatureRange(EFeature feature, EFeatureKind kind) const;

    /// Reads a feature that depends on a setting, and with it those that come from the same computation.
    void CacheFeature(const ECodedElement& element, EFeature feature) const;
    void ForgetFeatures(EFeature first, EFeature last);
    const EROIBW8& CheckedAttachedImage() const;
    /// Throws EError_UnknownFeature, or EError_NoImageAttachedToSelection for a grey-level feature without its image.
    void CheckReadable(EFeature feature) const;

    ElementSet m_elements;
    const EROIBW8* m_attachedImage = nullptr;
    float m_feretAngle = 0;

    // Built on demand, and empty until then.
    mutable std::vector<const ECodedElement*> m_elementArray;
    mutable std::optional<std::unordered_map<const ECodedElement*, uint32_t>> m_elementIndices;
    mutable std::map<EFeature, std::map<ElementKey, float>> m_featureCache;

    std::unordered_map<const ELayer*, std::unique_ptr<LayerWatch>> m_watchedLayers;

    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix

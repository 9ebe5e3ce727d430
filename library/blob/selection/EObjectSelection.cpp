#include "blob/selection/EObjectSelection.h"

#include "blob/internal/OutOfMemory.h"
#include "core/engine/Checks.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

EObjectSelection::EObjectSelection(const EObjectSelection& other)
try : m_elements(other.m_elements), m_feretAngle(other.m_feretAngle), m_featureCache(other.m_featureCache)
{
    ListenToImage(other.m_attachedImage);
    m_attachedImage = other.m_attachedImage;
    try
    {
        WatchAll();
    }
    catch (...)
    {
        UnwatchAll();
        StopListeningToImage();
        throw;
    }
}
catch (const std::bad_alloc&)
{
    Throw(EError_NotEnoughMemory);
}

EObjectSelection& EObjectSelection::operator=(const EObjectSelection& other)
{
    if (this == &other)
        return *this;
    try
    {
        ElementSet elements = other.m_elements;
        auto featureCache = other.m_featureCache;
        ListenToImage(other.m_attachedImage);
        StopListeningToImage();
        UnwatchAll();
        m_elements = std::move(elements);
        m_featureCache = std::move(featureCache);
        m_attachedImage = other.m_attachedImage;
        m_feretAngle = other.m_feretAngle;
        InvalidateElementArray();
    }
    catch (const std::bad_alloc&)
    {
        Throw(EError_NotEnoughMemory);
    }
    try
    {
        WatchAll();
    }
    catch (...)
    {
        Clear(); // an element that is not watched could outlive its layer
        throw;
    }
    return *this;
}

EObjectSelection::~EObjectSelection()
{
    UnwatchAll();
    StopListeningToImage();
}

void EObjectSelection::Watch(const ELayer& layer)
{
    if (m_watchedLayers.contains(&layer))
        return;
    try
    {
        const auto [entry, added] = m_watchedLayers.emplace(
            &layer, std::make_unique<LayerWatch>(LayerWatch{this, &layer, layer.GetIdentity()}));
        try
        {
            layer.GetDestroyNotifier().AddListener(&LayerDestroyed, entry->second.get());
        }
        catch (...)
        {
            m_watchedLayers.erase(entry);
            throw;
        }
    }
    catch (const std::bad_alloc&)
    {
        Throw(EError_NotEnoughMemory);
    }
}

void EObjectSelection::WatchAll()
{
    m_elements.ForEach([this](const ElementKey&, const ECodedElement* element) { Watch(*element->GetLayer()); });
}

void EObjectSelection::UnwatchAll() noexcept
{
    for (const auto& [layer, watch] : m_watchedLayers)
        layer->GetDestroyNotifier().RemoveListener(&LayerDestroyed, watch.get());
    m_watchedLayers.clear();
}

void EObjectSelection::ListenToImage(const EROIBW8* image)
{
    if (!image)
        return;
    try
    {
        image->GetDestroyNotifier().AddListener(&AttachedImageDestroyed, this);
    }
    catch (const std::bad_alloc&)
    {
        Throw(EError_NotEnoughMemory);
    }
}

void EObjectSelection::StopListeningToImage() noexcept
{
    if (m_attachedImage)
        m_attachedImage->GetDestroyNotifier().RemoveListener(&AttachedImageDestroyed, this);
}

void EObjectSelection::LayerDestroyed(void* watch) noexcept
{
    // The layer is being destroyed, so only what the watch kept of it is read.
    const LayerWatch& ended = *static_cast<LayerWatch*>(watch);
    EObjectSelection& selection = *ended.selection;
    selection.DropLayer(ended.identity);
    selection.m_watchedLayers.erase(ended.layer); // frees the watch
}

void EObjectSelection::AttachedImageDestroyed(void* selection) noexcept
{
    auto& detached = *static_cast<EObjectSelection*>(selection);
    detached.m_attachedImage = nullptr;
    detached.ForgetFeatures(EFeature_PixelMin, EFeature_PixelGrayDeviation);
}

void EObjectSelection::DropLayer(const ELayer::Identity& layer) noexcept
{
    InvalidateElementArray();
    m_elements.EraseLayer(layer);
    const ElementKey first{layer, 0}, last{layer, UINT32_MAX};
    for (auto& [feature, values] : m_featureCache)
        values.erase(values.lower_bound(first), values.upper_bound(last));
}

EObjectSelection::ElementKey EObjectSelection::KeyOf(const ECodedElement* element)
{
    return {CheckNotNull(element).GetLayer()->GetIdentity(), element->GetElementIndex()};
}

bool EObjectSelection::ElementSet::Contains(const ElementKey& key) const
{
    return InTail(key) ? FindInTail(key) != m_tail.end() : m_tree.contains(key);
}

std::vector<EObjectSelection::ElementSet::Entry>::const_iterator EObjectSelection::ElementSet::FindInTail(
    const ElementKey& key) const
{
    const auto found =
        std::lower_bound(m_tail.begin(), m_tail.end(), key,
                         [](const Entry& entry, const ElementKey& sought) { return entry.first < sought; });
    return found != m_tail.end() && found->first == key ? found : m_tail.end();
}

bool EObjectSelection::ElementSet::Insert(const ElementKey& key, const ECodedElement* element)
{
    const bool fresh = m_addresses.insert(element).second;
    try
    {
        return InsertKey(key, element);
    }
    catch (...)
    {
        if (fresh)
            m_addresses.erase(element);
        throw;
    }
}

bool EObjectSelection::ElementSet::InsertKey(const ElementKey& key, const ECodedElement* element)
{
    const bool last = m_tail.empty() ? m_tree.empty() || m_tree.rbegin()->first < key : m_tail.back().first < key;
    if (last)
    {
        m_tail.emplace_back(key, element);
        return true;
    }
    if (InTail(key))
    {
        if (FindInTail(key) != m_tail.end())
            return false;
        Spill();
    }
    return m_tree.try_emplace(key, element).second;
}

size_t EObjectSelection::ElementSet::Erase(const ElementKey& key)
{
    if (InTail(key))
    {
        const auto found = FindInTail(key);
        if (found == m_tail.end())
            return 0;
        if (m_tail.back().first == key)
        {
            m_addresses.erase(found->second);
            m_tail.pop_back();
            return 1;
        }
        Spill();
    }
    const auto found = m_tree.find(key);
    if (found == m_tree.end())
        return 0;
    m_addresses.erase(found->second);
    m_tree.erase(found);
    return 1;
}

void EObjectSelection::ElementSet::Clear()
{
    m_tree.clear();
    m_tail.clear();
    m_addresses.clear();
}

void EObjectSelection::ElementSet::EraseLayer(const ELayer::Identity& layer) noexcept
{
    const ElementKey first{layer, 0}, last{layer, UINT32_MAX};
    const auto treeFirst = m_tree.lower_bound(first), treeLast = m_tree.upper_bound(last);
    for (auto entry = treeFirst; entry != treeLast; ++entry)
        m_addresses.erase(entry->second);
    m_tree.erase(treeFirst, treeLast);

    const auto below = [](const Entry& entry, const ElementKey& key) { return entry.first < key; };
    const auto above = [](const ElementKey& key, const Entry& entry) { return key < entry.first; };
    const auto tailFirst = std::lower_bound(m_tail.begin(), m_tail.end(), first, below),
               tailLast = std::upper_bound(m_tail.begin(), m_tail.end(), last, above);
    for (auto entry = tailFirst; entry != tailLast; ++entry)
        m_addresses.erase(entry->second);
    m_tail.erase(tailFirst, tailLast);
}

void EObjectSelection::ElementSet::Spill()
{
    for (const Entry& entry : m_tail)
        m_tree.emplace_hint(m_tree.end(), entry);
    m_tail.clear();
}

const std::vector<const ECodedElement*>& EObjectSelection::BuildElementArray() const
{
    if (m_elementArray.empty())
        TellingMemoryOut([this] {
            m_elementArray.reserve(m_elements.Size());
            m_elements.ForEach(
                [this](const ElementKey&, const ECodedElement* element) { m_elementArray.push_back(element); });
        });
    return m_elementArray;
}

void EObjectSelection::InvalidateElementArray()
{
    m_elementArray.clear();
    m_elementIndices.reset();
}

const ECodedElement* EObjectSelection::GetElement(uint32_t index) const
{
    Check(index < GetElementCount(), EError_BadObjectNumber);
    return BuildElementArray()[index];
}

uint32_t EObjectSelection::GetElementIndex(const ECodedElement* element) const
{
    if (!m_elementIndices)
        TellingMemoryOut([this] {
            std::unordered_map<const ECodedElement*, uint32_t> indices(m_elements.Size());
            for (uint32_t index = 0; index < GetElementCount(); ++index)
                indices.emplace(GetElement(index), index);
            m_elementIndices = std::move(indices);
        });
    const auto found = m_elementIndices->find(element);
    Check(found != m_elementIndices->end(), EError_ElementNotInSelection);
    return found->second;
}

bool EObjectSelection::Contains(const ECodedElement* element) const
{
    // By address, which is never read: a caller may ask of an element that has gone.
    return m_elements.HoldsAddress(element);
}

void EObjectSelection::AddElement(const ECodedElement* element)
{
    const ElementKey key = KeyOf(element);
    Watch(*element->GetLayer());
    try
    {
        if (m_elements.Insert(key, element))
            InvalidateElementArray();
    }
    catch (const std::bad_alloc&)
    {
        Throw(EError_NotEnoughMemory);
    }
}

uint32_t EObjectSelection::RemoveElement(const ECodedElement* element)
{
    InvalidateElementArray();
    // An element that is not selected may have gone, and is not read.
    if (!m_elements.HoldsAddress(element))
        return 0;
    try
    {
        return static_cast<uint32_t>(m_elements.Erase(KeyOf(element)));
    }
    catch (const std::bad_alloc&)
    {
        Throw(EError_NotEnoughMemory);
    }
}

void EObjectSelection::Clear()
{
    InvalidateElementArray();
    m_elements.Clear();
    m_featureCache.clear();
    UnwatchAll();
}

void EObjectSelection::DrawElementFeature(EDrawAdapter& adapter, const DeviceRect& clip, EDrawableFeature feature,
                                          uint32_t index, const ViewTransform& view, bool diagonals) const
{
    const ECodedElement& element = *GetElement(index);
    if (feature == EDrawableFeature_FeretBox)
        element.DrawFeretBoxAt(adapter, clip, m_feretAngle, view, diagonals);
    else if (feature == EDrawableFeature_WeightedGravityCenter)
        element.DrawWeightedGravityCenter(adapter, clip, CheckedAttachedImage(), view);
    else
        element.DrawFeature(adapter, clip, feature, view, diagonals);
}

} // namespace Veltrane::Ambrix

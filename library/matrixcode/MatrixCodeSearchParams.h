#pragma once

#include "core/PodArray.h"
#include "matrixcode/EMatrixCodeTypes.h"

namespace Veltrane::Ambrix
{

/// Values of one enumeration, in the order in which they were added. Whatever adds a value throws
/// EError_Parameter1OutOfRange for one outside the enumeration.
class SearchParamList
{
public:
    using value_type = int32_t;
    using const_iterator = PodArray<int32_t>::const_iterator;

    /// Holds all the values from 0 to valueCount - 1.
    explicit SearchParamList(int32_t valueCount);

    /// The number of items.
    int32_t GetCount() const { return static_cast<int32_t>(m_items.size()); }

    /// Whether the list holds the value.
    bool Contains(int32_t value) const;

    /// Whether the value belongs to the enumeration.
    bool Admits(int32_t value) const { return value >= 0 && value < m_valueCount; }

    /// These two throw EError_Parameter1OutOfRange for an index outside the list.
    int32_t At(int32_t index) const { return m_items.At(index); }
    void RemoveAt(int32_t index) { m_items.Erase(index); }

    /// Appends the value unless it is in the list.
    void Add(int32_t value);

    /// Appends it in any case.
    void PushBack(int32_t value);

    /// Removes the first item that equals the value, if there is one.
    void Remove(int32_t value);

    /// Leaves no item.
    void Clear() { m_items.clear(); }

    /// Back to all values, in ascending order.
    void Reset();

    /// These two throw EError_NotEnoughMemory, also for a negative count.
    void Reserve(int32_t capacity) { m_items.Reserve(capacity); }
    void Resize(int32_t count, int32_t fillValue);

    /// The items in their order.
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    bool operator==(const SearchParamList&) const = default;

private:
    int32_t m_valueCount;
    PodArray<int32_t> m_items;
};

/// What a read may find. At first every list holds all its values.
class MatrixCodeSearchParams
{
public:
    /// The ways to prepare an image for the search are numbered from 0.
    static constexpr int32_t kNumPreprocessingModes = 9;

    /// The values of each enumeration that a read accepts, in the order it tries them.
    SearchParamList LogicalSizes{ELogicalSize_16x48 + 1};
    SearchParamList Contrasts{EMatrixCodeContrastMode_WhiteOnBlack + 1};
    SearchParamList Flippings{EFlipping_No + 1};
    SearchParamList Families{EFamily_ECC200 + 1};

    /// The preparations that are tried first. If there are fewer than nine, the missing ones follow.
    PodArray<int32_t> PreprocessingModes;

    MatrixCodeSearchParams() { Reset(); }

    /// @name Adding
    /// The Unknown value of an enumeration restores all its values. Any other value outside it throws
    /// EError_Parameter1OutOfRange.
    /// @{
    void AddLogicalSize(int32_t size) { AddOrReset(LogicalSizes, size); }
    void AddContrast(int32_t contrast) { AddOrReset(Contrasts, contrast); }
    void AddFlipping(int32_t flipping) { AddOrReset(Flippings, flipping); }
    void AddFamily(int32_t family) { AddOrReset(Families, family); }
    /// @}

    /// @name Removing
    /// A value that is not in the list is ignored.
    /// @{
    void RemoveLogicalSize(int32_t size) { LogicalSizes.Remove(size); }
    void RemoveContrast(int32_t contrast) { Contrasts.Remove(contrast); }
    void RemoveFlipping(int32_t flipping) { Flippings.Remove(flipping); }
    void RemoveFamily(int32_t family) { Families.Remove(family); }
    /// @}

    /// @name Back to all values
    /// @{
    void ResetLogicalSizes() { LogicalSizes.Reset(); }
    void ResetContrasts() { Contrasts.Reset(); }
    void ResetFlippings() { Flippings.Reset(); }
    void ResetFamilies() { Families.Reset(); }

    /// All of them, and the preparations in the order of their numbers.
    void Reset();
    /// @}

    /// Tells its listener when the parameters are destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    static void AddOrReset(SearchParamList& list, int32_t value);

    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix

#pragma once

#include "core/ESerializer.h"
#include "core/PodArray.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Veltrane::Ambrix
{

/// What can be done with an array without knowing its elements.
class VectorStorage
{
public:
    virtual ~VectorStorage() = default;

    /// The number of elements.
    virtual int GetNumElements() const = 0;

    /// Keeps the elements that fit, and adds zeroed ones. A negative count throws EError_Parameter1OutOfRange, and one
    /// that memory cannot hold EError_NotEnoughMemory.
    virtual void SetNumElements(int count) = 0;

    /// The later elements move down.
    virtual void RemoveElement(int index) = 0;

    /// Keeps the capacity.
    void Empty() { SetNumElements(0); }
};

/// The typed, serializable array under every vector. An index that names no element throws
/// EError_Parameter1OutOfRange, except in operator[], which does not check.
template <class T>
class VectorTemplate : public VectorStorage
{
public:
    int GetNumElements() const final { return static_cast<int>(m_elements.size()); }
    void RemoveElement(int index) final { m_elements.Erase(index); }

    void SetNumElements(int count) final
    {
        CheckCount(count, "SetNumElements");
        m_elements.Resize(count);
    }

    /// Makes room for a number of elements, and drops those beyond it, or all unless they are to be kept. Throws
    /// EError_Parameter1OutOfRange for a negative capacity or one beyond 2 GB, or EError_NotEnoughMemory.
    void Realloc(int capacity, bool keep)
    {
        CheckCount(capacity, "Realloc");
        if (!keep || capacity < GetNumElements())
            SetNumElements(keep ? capacity : 0);
        m_elements.Reserve(capacity);
    }

    /// Appends an element, and sets or reads one by index. Throws EError_NotEnoughMemory, and then keeps the elements.
    void AddElement(const T& element)
    {
        if (m_elements.size() == m_elements.capacity())
        {
            const size_t room = std::min<size_t>(std::max<size_t>(16, m_elements.size() * 2), kMostElements);
            if (room <= m_elements.size())
                throw EException(EError_NotEnoughMemory);
            m_elements.Reserve(room);
        }
        m_elements.push_back(element);
    }
    void SetElement(int index, const T& element) { At(index) = element; }
    const T& GetElement(int index) const { return At(index); }

    /// An element by index: At checks it, operator[] does not.
    T& At(int index) { return m_elements.At(index); }
    const T& At(int index) const { return m_elements.At(index); }
    T& operator[](int index) { return m_elements[index]; }
    const T& operator[](int index) const { return m_elements[index]; }

    /// As for a std::vector.
    T* data() { return m_elements.data(); }
    const T* data() const { return m_elements.data(); }
    size_t size() const { return m_elements.size(); }
    bool empty() const { return m_elements.empty(); }
    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }

    /// An element goes through its own Serialize(ESerializer&) if it has one; numbers and pixels go as they are. Throws
    /// what the serializer throws.
    void Save(ESerializer& serializer) const
    {
        uint32_t header = kHeader;
        serializer.Serialize(header, "pbw8Signature");
        serializer.SerializeCount(size(), 1, "un32NumElements");
        for (T element : m_elements)
            SerializeElement(serializer, element);
    }

    /// Throws EError_BadFileFormat if no array follows. A failure leaves the elements as they were.
    void Load(ESerializer& serializer)
    {
        uint32_t header = 0;
        serializer.Serialize(header, "pbw8Signature");
        if (header != kHeader)
            throw EException(EError_BadFileFormat);

        PodArray<T> elements;
        for (size_t left = serializer.SerializeCount(0, 1, "un32NumElements"); left > 0; --left)
            SerializeElement(serializer, elements.emplace_back());
        m_elements = std::move(elements);
    }

    /// Load or Save, as the serializer's direction says.
    void Serialize(ESerializer& serializer) { serializer.IsReading() ? Load(serializer) : Save(serializer); }

private:
    static constexpr uint32_t kHeader = MakeObjectHeader(0x16, 1);
    static constexpr int kMostElements = static_cast<int>(std::numeric_limits<int>::max() / sizeof(T));

    /// Elements beyond what 2 GB holds, the library's bound for any one block, would take the machine for nothing.
    static void CheckCount(int count, const char* call)
    {
        if (count < 0)
            throw EException(EError_Parameter1OutOfRange);
        if (count > kMostElements)
            throw EException(EError_Parameter1OutOfRange,
                             std::to_string(count) +
                                 " elements would take more than the 2 GB that the library allows "
                                 "for a block - " +
                                 call + " takes at most " + std::to_string(kMostElements) + " of this vector's");
    }

    static void SerializeElement(ESerializer& serializer, T& element)
    {
        if constexpr (requires { element.Serialize(serializer); })
        {
            element.Serialize(serializer);
        }
        else
        {
            static_assert(std::is_arithmetic_v<T> || std::has_unique_object_representations_v<T>);
            serializer.Serialize(&element, sizeof element, "Value");
        }
    }

    PodArray<T> m_elements;
};

} // namespace Veltrane::Ambrix

#pragma once

#include "core/EException.h"

#include <cstdint>
#include <new>
#include <vector>

namespace Veltrane::Ambrix
{

/// A std::vector that reports failures in the library's way.
template <class T>
class PodArray : public std::vector<T>
{
public:
    using std::vector<T>::vector;

    /// Throws EError_Parameter1OutOfRange unless the index is below the length.
    T& At(size_t index) { return (*this)[Checked(index)]; }
    const T& At(size_t index) const { return (*this)[Checked(index)]; }

    /// Throws EError_NotEnoughMemory, and then keeps the elements.
    void Reserve(size_t capacity)
    {
        if (capacity > INT32_MAX)
            throw EException(EError_NotEnoughMemory);
        try
        {
            this->reserve(capacity);
        }
        catch (const std::bad_alloc&)
        {
            throw EException(EError_NotEnoughMemory);
        }
    }

    /// New elements take the value. Throws as Reserve does.
    void Resize(size_t length, const T& value = T())
    {
        Reserve(length);
        this->resize(length, value);
    }

    /// The later elements move down. Throws EError_Parameter1OutOfRange unless the index is below the length.
    void Erase(size_t index) { this->erase(this->begin() + Checked(index)); }

private:
    size_t Checked(size_t index) const
    {
        if (index >= this->size())
            throw EException(EError_Parameter1OutOfRange);
        return index;
    }
};

using ByteArray = PodArray<uint8_t>;

} // namespace Veltrane::Ambrix

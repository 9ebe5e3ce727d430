#pragma once

#include <bitset>
#include <initializer_list>

namespace Veltrane::AbxVeraZizovi
{

/// The pixel types of the image list.
enum class ImageType
{
    None = -1,
    BW1 = 0,
    BW8 = 1,
    BW16 = 2,
    C24 = 4
};

/// The classes of the vector list.
enum class VectorType
{
    None = -1,
    BW8 = 1,
    BW16 = 2,
    BW32 = 3,
    C24 = 4,
    Histogram = 5,
    Path = 6,
    BW8Path = 7,
    BW16Path = 8,
    C24Path = 9,
    Peak = 10
};

/// A set of image or vector types: `{ImageType::BW8, ImageType::C24}`. It never holds `None`.
template <class Type>
class TypeSet
{
public:
    TypeSet() = default;
    TypeSet(std::initializer_list<Type> types)
    {
        for (Type type : types)
            m_bits.set(static_cast<int>(type));
    }

    static TypeSet All()
    {
        TypeSet all;
        all.m_bits.set();
        return all;
    }

    bool Contains(Type type) const { return type != Type::None && m_bits.test(static_cast<int>(type)); }

private:
    std::bitset<11> m_bits;
};

using ImageTypes = TypeSet<ImageType>;
using VectorTypes = TypeSet<VectorType>;

} // namespace Veltrane::AbxVeraZizovi

#pragma once

#include <cstddef>
#include <vector>

namespace Veltrane::Ambrix::ZarnQRCode
{

/// A square array. In a grid of modules the first index is x, the module's column, and the second is y, its row,
/// both counted from the corner whose finder pattern lies between the two others.
template <class T>
class Grid2D
{
public:
    Grid2D() = default;
    explicit Grid2D(int size, const T& value = T())
        : m_size(size), m_elements(static_cast<std::size_t>(size) * size, value)
    {
    }

    int Size() const { return m_size; }

    /// Throws std::out_of_range for an element beyond the last.
    decltype(auto) operator()(int x, int y) { return m_elements.at(x * m_size + y); }
    decltype(auto) operator()(int x, int y) const { return m_elements.at(x * m_size + y); }

private:
    int m_size = 0;
    std::vector<T> m_elements;
};

} // namespace Veltrane::Ambrix::ZarnQRCode

#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace Veltrane::Ambrix::Galois
{

/// The field GF(2^m) for m up to 8, with the generator alpha = 2. Addition is exclusive or.
class Field
{
public:
    using Element = std::uint8_t;

    /// Bit k of the primitive polynomial is its coefficient of x^k; its degree is m.
    explicit constexpr Field(unsigned polynomial) : m_order(static_cast<int>(std::bit_floor(polynomial)) - 1)
    {
        unsigned value = 1;
        for (int exponent = 0; exponent < m_order; ++exponent)
        {
            m_powers[exponent] = m_powers[exponent + m_order] = static_cast<Element>(value);
            m_logarithms[value] = static_cast<std::uint8_t>(exponent);
            value <<= 1;
            if (value > static_cast<unsigned>(m_order))
                value ^= polynomial;
        }
    }

    /// The number of elements other than zero.
    constexpr int Order() const { return m_order; }

    /// Alpha to any power, negative ones included.
    constexpr Element Power(int exponent) const { return m_powers[exponent % m_order + m_order]; }

    constexpr Element Multiply(Element a, Element b) const
    {
        return a == 0 || b == 0 ? 0 : m_powers[m_logarithms[a] + m_logarithms[b]];
    }

    /// The divisor must not be zero.
    constexpr Element Divide(Element a, Element b) const
    {
        return a == 0 ? 0 : m_powers[m_logarithms[a] + m_order - m_logarithms[b]];
    }

private:
    int m_order;
    std::array<Element, 2 * 255> m_powers{}; // two periods, so that a sum of logarithms needs no reduction
    std::array<std::uint8_t, 256> m_logarithms{};
};

} // namespace Veltrane::Ambrix::Galois

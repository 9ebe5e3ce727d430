#include "coding/internal/ReedSolomon.h"

#include <algorithm>

namespace Veltrane::Ambrix::Galois
{
namespace
{

using Element = Field::Element;

/// Element k is the coefficient of x^k.
using Polynomial = std::array<Element, 256>;

/// The polynomial whose roots are alpha^-p for the error positions p.
struct Locator
{
    Polynomial coefficients{1};
    int degree = 0;
};

Element Evaluate(const Field& field, const Polynomial& polynomial, int degree, Element x)
{
    Element sum = 0;
    for (int k = degree; k >= 0; --k)
        sum = field.Multiply(sum, x) ^ polynomial[k];
    return sum;
}

/// The coefficient of x^k in the product of the locator and the syndromes.
Element ProductTerm(const Field& field, const Locator& locator, const Polynomial& syndromes, int k)
{
    Element sum = 0;
    for (int i = 0; i <= std::min(k, locator.degree); ++i)
        sum ^= field.Multiply(locator.coefficients[i], syndromes[k - i]);
    return sum;
}

Polynomial Syndromes(const ReedSolomonCode& code, std::span<const Element> block)
{
    Polynomial roots{};
    for (int j = 0; j < code.checkCount; ++j)
        roots[j] = code.field.Power(code.firstRoot + j);

    Polynomial syndromes{};
    for (const Element codeword : block)
        for (int j = 0; j < code.checkCount; ++j)
            syndromes[j] = code.field.Multiply(syndromes[j], roots[j]) ^ codeword;
    return syndromes;
}

// Berlekamp and Massey: the shortest recurrence that yields the syndromes. It runs over all of them, not only twice
// the capacity, so a locator that has as many roots as its degree leaves every syndrome zero after the correction.
Locator FindLocator(const ReedSolomonCode& code, const Polynomial& syndromes)
{
    Locator current, previous;
    Element previousDiscrepancy = 1;
    for (int k = 0, shift = 1; k < code.checkCount; ++k, ++shift)
    {
        const Element discrepancy = ProductTerm(code.field, current, syndromes, k);
        if (discrepancy == 0)
            continue;

        const Locator before = current;
        const Element factor = code.field.Divide(discrepancy, previousDiscrepancy);
        for (int i = 0; i <= previous.degree; ++i)
            current.coefficients[i + shift] ^= code.field.Multiply(factor, previous.coefficients[i]);
        if (2 * current.degree <= k)
        {
            current.degree = k + 1 - current.degree;
            previous = before;
            previousDiscrepancy = discrepancy;
            shift = 0;
        }
    }
    return current;
}

// Forney's formula, for errors at the given powers of x.
void RemoveErrors(const ReedSolomonCode& code, const Locator& locator, const Polynomial& syndromes,
                  std::span<const std::uint8_t> positions, std::span<Element> block)
{
    const Field& field = code.field;
    Polynomial evaluator{}, derivative{};
    for (int k = 0; k < locator.degree; ++k)
    {
        evaluator[k] = ProductTerm(field, locator, syndromes, k);
        derivative[k] = k % 2 == 0 ? locator.coefficients[k + 1] : 0;
    }
    for (const int position : positions)
    {
        const Element root = field.Power(-position);
        const Element quotient = field.Divide(Evaluate(field, evaluator, locator.degree - 1, root),
                                              Evaluate(field, derivative, locator.degree - 1, root));
        block[block.size() - 1 - position] ^= field.Multiply(quotient, field.Power(position * (1 - code.firstRoot)));
    }
}

} // namespace

std::optional<int> CorrectErrors(const ReedSolomonCode& code, std::span<Element> block)
{
    const Polynomial syndromes = Syndromes(code, block);
    const Locator locator = FindLocator(code, syndromes);
    if (locator.degree > code.capacity)
        return std::nullopt;

    std::array<std::uint8_t, 255> positions;
    int found = 0;
    for (int position = 0; position < std::ssize(block) && found < locator.degree; ++position)
        if (Evaluate(code.field, locator.coefficients, locator.degree, code.field.Power(-position)) == 0)
            positions[found++] = static_cast<std::uint8_t>(position);
    if (found < locator.degree)
        return std::nullopt;

    RemoveErrors(code, locator, syndromes, std::span(positions).first(found), block);
    return found;
}

} // namespace Veltrane::Ambrix::Galois

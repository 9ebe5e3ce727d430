#pragma once

#include "coding/internal/GaloisField.h"

#include <optional>
#include <span>

namespace Veltrane::Ambrix::Galois
{

/// A Reed-Solomon code whose generator has the roots alpha^firstRoot to alpha^(firstRoot + checkCount - 1).
struct ReedSolomonCode
{
    const Field& field;
    int firstRoot;
    int checkCount;
    int capacity; ///< The most errors to correct: checkCount / 2, or less where some checks only detect.
};

/// Corrects a block of at most field.Order() codewords, the highest power of x first, and returns how many it changed.
/// It succeeds only if the result satisfies all the checks; otherwise the block stays as it was.
std::optional<int> CorrectErrors(const ReedSolomonCode& code, std::span<Field::Element> block);

} // namespace Veltrane::Ambrix::Galois

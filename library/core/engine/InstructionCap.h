#pragma once

#include <cstdint>
#include <string>

namespace Veltrane::Ambrix::Engine
{

/// The variable that caps the instruction set of every dispatched kernel: `avx3`, `avx2`, `ssse3` or `scalar`.
inline constexpr const char* kInstructionCapVariable = "AMBRIX_MAX_INSTRUCTIONS";

/// Applies the cap that AMBRIX_MAX_INSTRUCTIONS names, once, before the first kernel is chosen. Throws an EException
/// naming the values it takes when it names none of them, and again at each later call, so that no kernel runs
/// uncapped.
void ApplyInstructionCap();

/// The targets that a value of AMBRIX_MAX_INSTRUCTIONS keeps from running, as Highway's target bits; an empty value
/// keeps none. Throws as above for a value that it does not know.
int64_t TargetsAbove(const std::string& cap);

} // namespace Veltrane::Ambrix::Engine

#pragma once

#include <cstdint>

namespace Veltrane::Ambrix::Engine
{

/// The bytes of cache that one core can count on while every core works: the larger of its own unified cache and its
/// share of the last level, that level's size divided by the cores that share it. Read once from the system; 2 MiB
/// where it tells nothing.
int64_t CacheBytesPerCore();

} // namespace Veltrane::Ambrix::Engine

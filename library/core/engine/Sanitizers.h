#pragma once

namespace Veltrane::Ambrix
{

#if defined(__has_feature)
#define AMBRIX_HAS_FEATURE(name) __has_feature(name)
#else
#define AMBRIX_HAS_FEATURE(name) 0
#endif

/// Whether this code is built under the address or the thread sanitizer: g++ says so by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__) || AMBRIX_HAS_FEATURE(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#if defined(__SANITIZE_THREAD__) || AMBRIX_HAS_FEATURE(thread_sanitizer)
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif

#undef AMBRIX_HAS_FEATURE

} // namespace Veltrane::Ambrix

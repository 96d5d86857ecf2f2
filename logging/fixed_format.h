#pragma once
// Fast "%*f" for the log record's numbers: a single-precision value, six decimals, right-aligned
// in a minimum width, with exactly the bytes snprintf gives (the value's exact binary value
// rounded half to even, a '-' on every negative value including -0). Values outside the exact
// fast path (not finite, or too large) go through snprintf itself.

#include <cstddef>

namespace logging {

// Longest text AppendFixed6 may write for any float and width up to kMaxFixedWidth.
inline constexpr std::size_t kMaxFixedText = 64;
inline constexpr int kMaxFixedWidth = 16;

// Writes `value` like snprintf's "%<width>f" at `out` (no terminator) and returns the end.
// `out` must have room for kMaxFixedText characters (bytes past the returned end may be
// overwritten); `width` is at most kMaxFixedWidth.
char* AppendFixed6(char* out, float value, int width);

} // namespace logging

#pragma once
// The readouts' names for the locale-independent number fields of framework/fixed_text.h, the
// writer the log files use too.

#include "framework/fixed_text.h"

namespace display {

using framework::AppendFixed;
using framework::AppendInteger;
using framework::AppendText;
using framework::kMaxFixedChars;
using framework::kMaxFixedPrecision;
using framework::kMaxFixedWidth;
using framework::kMaxIntegerChars;

} // namespace display

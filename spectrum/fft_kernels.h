#pragma once
// Internal to the FFT: the parts shared by the instruction-set variants.

#include "fft.h"

namespace spectrum::detail {

// Twiddles of one direction, in the order the recurrence produces them: stage k (half-span
// h = 2^k) occupies elements h ... 2h-1 (element 0 is unused), so that the twiddles of every
// stage with h >= 8 start on a 32-byte boundary.
struct TwiddleTable {
    static constexpr int kEntries = 1 << kMaxFftLog2;
    alignas(64) float re[kEntries];
    alignas(64) float im[kEntries];
};

const TwiddleTable& twiddles(int direction);

void bitReverse(float* re, float* im, int log2);

// Butterfly stages (everything after the bit reversal, before the inverse scaling).
void stagesPortable(float* re, float* im, int log2, const TwiddleTable& w);

// Bit reversal and butterfly stages, AVX2 (only call when the CPU has it).
void transformAvx2(float* re, float* im, int log2, const TwiddleTable& w);

} // namespace spectrum::detail

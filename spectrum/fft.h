#pragma once
// In-place radix-2 FFT on split (separate real and imaginary) single-precision arrays.

namespace spectrum {

// Largest transform: 2^13 = 8192 points, the analyzer's capacity.
constexpr int kMaxFftLog2 = 13;

// The instruction-set variants of the transform. Every variant gives bit-identical results;
// the choice only affects speed. Tests and benchmarks pick one explicitly.
enum class FftKernel { portable, avx2 };

bool fftKernelSupported(FftKernel kernel);

// Decimation-in-time transform over 2^log2 points, 0 <= log2 <= kMaxFftLog2 (other sizes are
// ignored). direction > 0: forward, unscaled, X[k] = sum x[n] e^(-2 pi i k n / N);
// direction <= 0: inverse, scaled by 1/N. The rounding of every element follows the textbook
// loop order exactly: bit reversal, then per stage and per twiddle index the butterflies, with
// the twiddle advanced by single-precision recurrence from a 14-row table of rotation steps.
void fft(float* re, float* im, int log2, int direction);
void fft(float* re, float* im, int log2, int direction, FftKernel kernel);

} // namespace spectrum

#pragma once
// The converter of one channel: an input signal after coupling, read as bytes.

#include "emulator_config.h"

#include <cstddef>
#include <cstdint>

namespace digitiser {

struct Converter {
    const Signal* signal = nullptr;
    double shiftV = 0;     // subtracted from the input: the offset under AC coupling
    double countsPerV = 0; // 256 / (2 x FS)

    double clean(double seconds) const { return signal->at(seconds) - shiftV; }
    uint8_t byteOf(double volts) const;
};

// The converter of `signal` on range index `rangeIndex` (0..7), DC or AC coupled.
Converter converterFor(const Signal& signal, unsigned rangeIndex, bool dc);

// The seconds of signal time of a sample `relNs` nanoseconds after time 0.
inline double secondsOf(int64_t relNs) {
    return static_cast<double>(relNs) * 1e-9;
}

// The noise-free bytes of samples k = 0..n-1 taken at firstNs + k * periodNs (signal time, ns):
// out[k * stride] = byteOf(clean(secondsOf(firstNs + k * periodNs))), byte for byte. Runs of a
// continuous signal that provably stay between two rounding boundaries are filled without
// evaluating the signal at every sample.
void fillSamples(const Converter& c, int64_t firstNs, int64_t periodNs, uint32_t n, uint8_t* out,
                 size_t stride);

} // namespace digitiser

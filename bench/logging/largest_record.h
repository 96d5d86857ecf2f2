#pragma once
// The record both log benchmarks move: the largest block at the fastest rate, 1 V/div and
// 500 mV/div with a X10 probe and offsets, so the values have every sign and width the
// digitiser's 8-bit counts give.

#include "support/documents.h"

#include <cstdint>
#include <random>

namespace loggingbench {

inline constexpr int32_t kRecordLength = 16384;

inline void FillLargestRecord(loggingtest::LiveDocument& live) {
    live->sweep.recordLength = kRecordLength;
    live->sweep.rateIndex = 19;
    live->sweep.sampleIntervalNs = 1000;
    live->sweep.delaySeconds = 0.001f;
    for (int c = 0; c < 2; ++c) {
        live->channels[c].vdivIndex = static_cast<int16_t>(3 + c);
        live->channels[c].probeIndex = static_cast<int16_t>(c);
        live->channels[c].gain = 1.0f;
        live->channels[c].offsetVolts = c == 0 ? 0.1f : -0.05f;
    }
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> counts(-128, 127);
    for (auto& buffer : live->sampleBuffers) {
        for (int16_t& s : buffer) {
            s = static_cast<int16_t>(counts(rng));
        }
    }
    core::MeasurementPair& m = live.state.liveMeasurements;
    m[0].vrms = 1.234567f;
    m[1].vdb = -12.5f;
}

} // namespace loggingbench

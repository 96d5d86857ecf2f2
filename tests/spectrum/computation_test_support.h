#pragma once
// A document and a spectrum computation with its analyzer for the computation tests, with the
// calibration of a 65536-count device at 10 V/div (60/65536 V per count, exactly).

#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "spectrum/compute/spectrum_computation.h"
#include "spectrum_analyzer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace spectrum::test {

inline constexpr double kVoltsPerCount = 60.0 / 65536.0;
inline constexpr double kOhms = 600.0;

// amplitude counts × sin(2π cycles i / n + phase), rounded, for i = 0 ... n-1.
inline std::vector<int16_t> sineCounts(int n, double cycles, double amplitude, double phase = 0.0) {
    std::vector<int16_t> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        s[static_cast<std::size_t>(i)] = static_cast<int16_t>(
            std::lround(amplitude * std::sin(2 * std::numbers::pi * cycles * i / n + phase)));
    }
    return s;
}

// +amplitude for the first half of each period, -amplitude for the second.
inline std::vector<int16_t> squareCounts(int n, int period, int16_t amplitude) {
    std::vector<int16_t> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        s[static_cast<std::size_t>(i)] =
            (i % period) < period / 2 ? amplitude : static_cast<int16_t>(-amplitude);
    }
    return s;
}

class ComputationFixture : public testing::Test {
protected:
    ComputationFixture() : doc(state) {
        state.fullScaleCounts = 65536;
        doc.OnNewDocument();
        doc.sweep.sampleIntervalNs = 20000; // nyquist 25 kHz
    }

    // View setup with the given settings.
    void setUp(SpectrumSettings s) { computation.viewSetup(s, doc.sweep); }

    static SpectrumSettings settings(int fftLog2, int windowCode, int dbScale = 1,
                                     int logAxis = 0) {
        SpectrumSettings s;
        s.fftLog2 = static_cast<int16_t>(fftLog2);
        s.windowCode = static_cast<int16_t>(windowCode);
        s.dbScale = dbScale;
        s.logAxis = logAxis;
        return s;
    }

    void updateCalibration() {
        computation.updateCalibration(doc.channels[0], state.fullScaleCounts);
    }

    // Copies a frame into channel `ch` of the document from sample `start` on.
    void putFrame(const std::vector<int16_t>& frame, int ch = 0, std::size_t start = 0) {
        std::copy(frame.begin(), frame.end(),
                  doc.sampleBuffers[static_cast<std::size_t>(ch)].begin() +
                      static_cast<std::ptrdiff_t>(start));
    }

    // A cursor frequency that bandPower puts into bin j.
    float binFrequency(int j) const {
        return (static_cast<float>(j) + 0.75f) * computation.nyquist() /
               static_cast<float>(computation.settings().binCount);
    }

    XCursors cursorsAround(int lo, int hi) const {
        XCursors c;
        c.placed = {true, true};
        c.frequency = {binFrequency(lo), binFrequency(hi)};
        return c;
    }

    // The level the scale gives at a plot row: what a Y cursor laid on that row reads.
    float levelAtRow(int row) const {
        const float top = computation.scaleTop();
        const float bottom = computation.scaleBottom();
        return top + static_cast<float>(row) /
                         static_cast<float>(computation.settings().plotHeight) * (bottom - top);
    }

    core::ProgramState state;
    core::CQuivexDoc doc;
    SpectrumComputation computation;
    SpectrumAnalyzer& analyzer = computation.analyzer();
    XCursors noCursors;
};

} // namespace spectrum::test

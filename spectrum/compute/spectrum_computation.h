#pragma once
// The numeric half of the spectrum view: from a captured sweep of a document to the plot rows
// of the spectrum trace. For the selected channel it takes one frame of samples, calibrates it
// from the channel settings into its own analyzer, has it compute the (averaged) power
// spectrum, converts that to mW or dB on a linear or logarithmic frequency axis, chooses the
// vertical scale, measures the band and distortion between the X cursors and maps every value
// to a row of the plot. Drawing is left to the view.

#include "core/quivex_doc.h"
#include "core/settings.h"
#include "spectrum/compute/frequency_axis.h"
#include "spectrum/compute/vertical_scale.h"
#include "spectrum_analyzer.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace spectrum {

// The settings of one spectrum view, with their values in a new view. They take effect at
// viewSetup, which limits each to its range.
struct SpectrumSettings {
    int binCount = 128;     // bins shown, N/2; viewSetup derives it from fftLog2
    int16_t fftLog2 = 8;    // log2 of the transform size N, 8 ... 13
    int16_t windowCode = 5; // window type 0 ... 5 (none, Hamming, Hanning, triangle,
                            // Blackman, Blackman-Harris)
    int16_t rangeCode = 0;  // 0 automatic scale, 1 ... 9 fixed dynamic range
    int logAxis = 0;        // 1 logarithmic frequency axis
    int dbScale = 1;        // 1 values in dB relative to 1 mW, 0 in mW
    int phaseShown = 0;     // 1 also the phase trace (linear axis only)
    int plotHeight = 600;   // logical units

    bool operator==(const SpectrumSettings&) const = default;
};

// The X cursors of the selected channel, as far as the readouts need them.
struct XCursors {
    std::array<bool, 2> placed{false, false};
    std::array<float, 2> frequency{0.0f, 0.0f}; // Hz; a cursor not placed keeps its last value
};

class SpectrumComputation {
public:
    static constexpr int kMaxBins = 4096;             // N = 8192
    static constexpr int kMaxDisplayWidth = kMaxBins; // linear axis, one unit per bin
    static constexpr int kPhaseTrace = 2;             // trace 0 channel 1, 1 channel 2
    static constexpr int kTraceCount = 3;
    static constexpr int kFrameStep = 50; // samples per `location` step

    // All arrays are sized here, for the largest transform; nothing is allocated afterwards.
    // The analyzer is this computation's own: one window's frame, average and peak hold.
    SpectrumComputation();
    SpectrumComputation(const SpectrumComputation&) = delete;
    SpectrumComputation& operator=(const SpectrumComputation&) = delete;

    // View setup, computational half: takes the settings, rebuilds the derived state and the
    // axis mapping for the document's sample interval, gives the analyzer its size and window,
    // chooses the display correction and restarts averaging in instantaneous mode.
    void viewSetup(const SpectrumSettings& settings, const core::SweepSettings& sweep);

    // `nyquist`, `axisHigh` and `axisLow` for the document's sample interval. The labels call
    // this before they draw; the updates below call it too.
    void updateAxisLimits(const core::SweepSettings& sweep);

    // The analyzer's scaling from the channel settings. A calibration `gain` of exactly 0 is
    // written back as 1.0 (this changes the document).
    void updateCalibration(core::ChannelSettings& channel, int32_t fullScaleCounts);

    // The analyzer's `power` array to `displayValues` (and `phaseValues`), `refLevel`, the
    // band and distortion readouts and the new vertical scale.
    void convertSpectrum(const XCursors& cursors);

    // convertSpectrum, then the rows of trace `trace` (0 or 1) and, with the phase shown on
    // the linear axis, of the phase trace. Returns 1 when the scale changed: the view then
    // re-places the selected channel's cursors on the new scale, refreshes their status texts
    // and redraws fully at its next update (`forceFullRedraw` is set). Otherwise returns 0.
    int mapToRows(int trace, const XCursors& cursors);

    // Update hint 2, a sweep is complete: computes the frame of `channel` (0 or 1) at the
    // document's `location` and maps it into that channel's trace. Returns mapToRows' result.
    int updateForNewSweep(core::CQuivexDoc& doc, int channel, const XCursors& cursors);

    // Update hint 4, a full redraw: recomputes the frame only if `location` moved since the
    // last computation (a redraw never adds a frame to an average), then maps the analyzer's
    // current spectrum into the channel's trace. Returns mapToRows' result.
    int updateForFullRedraw(core::CQuivexDoc& doc, int channel, const XCursors& cursors);

    // Averaging keys and the sweep-rate change: the analyzer's `averageMode` (0 instantaneous,
    // 1 average, -1 peak hold) with its count cleared, so the next frame starts afresh.
    void restartAveraging(int mode);

    // Settings in force (as limited by viewSetup).
    const SpectrumSettings& settings() const { return settings_; }

    // Derived state.
    int displayWidth() const { return displayWidth_; }
    int pixelsPerBin() const { return pixelsPerBin_; }
    int16_t pointCount() const { return pointCount_; }
    float nyquist() const { return axis_.nyquist; }
    float axisHigh() const { return axis_.axisHigh; }
    float axisLow() const { return axis_.axisLow; }
    float displayCorrection() const { return displayCorrection_; }

    // Logarithmic axis only: display point of each bin, x position of each point (negative
    // for the points of bins below axisLow, which are not drawn).
    std::span<const int16_t> binToPoint() const { return {binToPoint_.data(), bins()}; }
    std::span<const int16_t> pointX() const;

    // Value of each display point in mW or dB (uncorrected); phase of each bin in radians.
    std::span<const float> displayValues() const;
    std::span<const float> phaseValues() const { return {phaseValues_.data(), bins()}; }

    // Plot rows (0 = top edge ... plotHeight) of trace t: `pointCount` rows for traces 0 and
    // 1, `binCount` rows for the phase trace. Rows of a trace not mapped since the last view
    // setup are 0.
    std::span<const int16_t> traceRows(int t) const;

    // Plot column of display point j: on the linear axis j × `pixelsPerBin`, except that bin 0
    // shares the column of bin 1; on the logarithmic axis `pointX`[j], negative left of the
    // plot.
    int pointColumn(int j) const;

    // Scale, readouts, frames.
    float refLevel() const { return refLevel_; }
    float scaleTop() const { return scale_.scaleTop; }
    float scaleBottom() const { return scale_.scaleBottom; }
    float prevTop() const { return scale_.prevTop; }
    float prevBottom() const { return scale_.prevBottom; }
    int16_t raiseCount() const { return scale_.raiseCount; }
    float bandValue() const { return bandValue_; }
    int bandShown() const { return bandShown_; }
    float distortionValue() const { return distortionValue_; }
    int distortionShown() const { return distortionShown_; }
    int frameStart() const { return frameStart_; }
    int lastFrameStart() const { return lastFrameStart_; }

    // Set when the scale changed; the view clears it and runs that update as hint 4.
    int16_t forceFullRedraw() const { return forceFullRedraw_; }
    void clearForceFullRedraw() { forceFullRedraw_ = 0; }

    // Bins the view may draw: `binCount` after mapToRows; the view clears it on hints 1 and 4.
    int drawLimit() const { return drawLimit_; }
    void clearDrawLimit() { drawLimit_ = 0; }

    // The frame, average and peak hold of this window, with its size and window type.
    SpectrumAnalyzer& analyzer() { return analyzer_; }
    const SpectrumAnalyzer& analyzer() const { return analyzer_; }

private:
    std::size_t bins() const { return static_cast<std::size_t>(binsInForce()); }
    int binsInForce() const;
    void buildLayout();
    void rebuildLogMapping();
    void computeFrame(core::CQuivexDoc& doc, int channel);
    const int16_t* frameOf(const std::vector<int16_t>& samples, int start);
    void convertLog(const float* power, int bins, float& minimum);
    void convertLinear(const float* power, int bins, float& minimum);
    void measureBand(const XCursors& cursors);

    SpectrumAnalyzer analyzer_;
    SpectrumSettings settings_;

    int displayWidth_ = kLogAxisWidth;
    int pixelsPerBin_ = 4;
    int16_t pointCount_ = 128;
    FrequencyAxis axis_;
    float mappingNyquist_ = 0.0f; // nyquist the logarithmic mapping was built for
    float displayCorrection_ = 0.0f;

    std::vector<int16_t> binToPoint_;
    std::vector<int16_t> pointX_;
    std::vector<float> displayValues_;
    std::vector<float> phaseValues_;
    std::array<std::vector<int16_t>, kTraceCount> traceY_;
    std::vector<int16_t> frameScratch_; // a frame of a document shorter than N

    float refLevel_ = 0.0f;
    VerticalScale scale_;
    float bandValue_ = 0.0f;
    int bandShown_ = 0;
    float distortionValue_ = 0.0f;
    int distortionShown_ = 0;
    int frameStart_ = 0;
    int lastFrameStart_ = 0;
    int16_t forceFullRedraw_ = 0;
    int drawLimit_ = 0;
};

} // namespace spectrum

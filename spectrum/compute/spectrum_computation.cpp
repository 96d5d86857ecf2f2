/*
 * Takes one frame of samples through calibration, transform, display units and vertical scale to
 * 16-bit plot rows. viewSetup comes first, because it fixes the bin count, axis and analyzer size
 * that the later steps read. Both update paths refresh the axis and calibration before a frame is
 * computed, then end in mapToRows, which converts the analyzer's current power array and chooses
 * the scale before it places a row. Display values, point count and scale are members shared by
 * these steps, so each conversion replaces the results of the one before, whichever channel it was
 * for.
 */
#include "spectrum/compute/spectrum_computation.h"

#include "spectrum/compute/display_correction.h"
#include "spectrum/compute/levels.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace spectrum {
namespace {

// 8192 samples, the longest frame frameOf hands out and the size of its scratch buffer.
constexpr int kMaxFrame = 2 * SpectrumComputation::kMaxBins;
constexpr int kMaxPlotHeight = 32767; // rows are 16-bit

// The bin count is derived after the exponent is clamped, so a caller's binCount is ignored:
// fftLog2 8 gives 1 << 7 = 128 bins, 13 gives 4096. The array sizes and table lookups elsewhere
// rely on these limits.
SpectrumSettings limited(SpectrumSettings s) {
    s.fftLog2 = static_cast<int16_t>(std::clamp<int>(s.fftLog2, kMinFftLog2, kMaxFftLog2));
    s.binCount = 1 << (s.fftLog2 - 1);
    s.windowCode = static_cast<int16_t>(std::clamp<int>(s.windowCode, 0, kWindowTypes - 1));
    s.rangeCode = static_cast<int16_t>(std::clamp<int>(s.rangeCode, 0, kRangeCodes - 1));
    s.logAxis = s.logAxis != 0;
    s.dbScale = s.dbScale != 0;
    s.phaseShown = s.phaseShown != 0;
    s.plotHeight = std::clamp(s.plotHeight, 1, kMaxPlotHeight);
    return s;
}

// A double that a runaway calibration made too large for a float is limited to the largest
// one rather than converted out of range.
float toFloat(double x) {
    return std::isnan(x) ? static_cast<float>(x)
                         : static_cast<float>(std::clamp(x, double{-FLT_MAX}, double{FLT_MAX}));
}

// trunc(numerator / span × height), within 0 ... height; a value that is not a number (a
// frame calibrated into NaN) sits on the bottom edge.
int16_t rowOf(double numerator, double span, int height) {
    // With span 100 and height 600, a numerator of 25 gives row 150. NaN has to be caught before
    // the comparisons, which are all false for it and would let it reach the integer cast.
    const double r = numerator / span * height;
    if (std::isnan(r)) {
        return static_cast<int16_t>(height);
    }
    // Values above the top edge clip to row 0 and those below the bottom to the last row. Clipping
    // before the cast also keeps it within 16 bits, since height is at most 32767.
    if (r <= 0.0) {
        return 0;
    }
    if (r >= height) {
        return static_cast<int16_t>(height);
    }
    return static_cast<int16_t>(r);
}

// The first sample of the frame at the document's display location.
int requestedStart(const core::SweepSettings& sweep) {
    // Location 3 starts at sample 150; a negative location starts at 0, which frameOf needs
    // because it converts the start to an unsigned index.
    return std::max(0, int{sweep.location} * SpectrumComputation::kFrameStep);
}

int channelIndex(int channel) {
    return std::clamp(channel, 0, 1);
}

} // namespace

// The default settings use the linear axis, so the layout can be built here without a sample
// interval; the axis limits and the analyzer's size wait for viewSetup.
SpectrumComputation::SpectrumComputation()
    : binToPoint_(kMaxBins, 0), pointX_(kLogPointCapacity, 0),
      displayValues_(kMaxDisplayWidth + 1, 0.0f), phaseValues_(kMaxDisplayWidth + 1, 0.0f),
      frameScratch_(kMaxFrame, 0) {
    for (auto& rows : traceY_) {
        rows.assign(kMaxDisplayWidth + 1, 0);
    }
    buildLayout();
    displayCorrection_ =
        displayCorrectionFor(settings_.fftLog2, settings_.windowCode, settings_.dbScale != 0);
}

// Bounds the loops over the analyzer's power and phase arrays by half its capacity as well as by
// the view's own bin count.
int SpectrumComputation::binsInForce() const {
    return std::min(settings_.binCount, analyzer_.capacity / 2);
}

// The linear axis is at least 512 units wide: 128 bins get 4 units each, 512 or more get 1. Bin
// counts are powers of two, so the division leaves no remainder. On the logarithmic axis the point
// count is left to rebuildLogMapping, which needs the axis limits first.
void SpectrumComputation::buildLayout() {
    const int bins = settings_.binCount;
    if (settings_.logAxis) {
        displayWidth_ = kLogAxisWidth;
        pixelsPerBin_ = 0;
    } else {
        displayWidth_ = bins > kLogAxisWidth ? bins : kLogAxisWidth;
        pixelsPerBin_ = displayWidth_ / bins;
        pointCount_ = static_cast<int16_t>(bins);
    }
}

void SpectrumComputation::rebuildLogMapping() {
    pointCount_ = static_cast<int16_t>(buildLogMapping(axis_.nyquist, axis_.axisLow,
                                                       settings_.binCount, binToPoint_.data(),
                                                       pointX_.data(), kLogPointCapacity));
    // Remembered so that the updates can tell when a new sample interval has made the mapping
    // stale.
    mappingNyquist_ = axis_.nyquist;
}

// The order matters: the settings are limited before anything reads them, and the axis limits are
// set before the logarithmic mapping is built from them.
void SpectrumComputation::viewSetup(const SpectrumSettings& settings,
                                    const core::SweepSettings& sweep) {
    settings_ = limited(settings);
    buildLayout();
    updateAxisLimits(sweep);
    if (settings_.logAxis) {
        rebuildLogMapping();
    }

    analyzer_.setSize(settings_.fftLog2);
    analyzer_.setWindow(settings_.windowCode);
    analyzer_.phaseEnabled = settings_.phaseShown;
    displayCorrection_ =
        displayCorrectionFor(settings_.fftLog2, settings_.windowCode, settings_.dbScale != 0);

    analyzer_.averageMode = 0;
    analyzer_.averageCount = 0;
    // The reset leaves a previous top of -1, which neither chooser can produce (multiples of 10
    // dB, or positive decades), so the first mapToRows after a setup reports a changed scale.
    scale_.reset();
    forceFullRedraw_ = 0;
    drawLimit_ = 0;
    // The view setup clears the cursors, so their readouts go with them.
    bandShown_ = 0;
    distortionShown_ = 0;
    std::fill(displayValues_.begin(), displayValues_.end(), 0.0f);
    std::fill(phaseValues_.begin(), phaseValues_.end(), 0.0f);
    for (auto& rows : traceY_) {
        std::fill(rows.begin(), rows.end(), int16_t{0});
    }
}

// Changes only the limits. The logarithmic mapping keeps its old spacing until a caller compares
// nyquist with mappingNyquist_ and rebuilds it.
void SpectrumComputation::updateAxisLimits(const core::SweepSettings& sweep) {
    axis_ = frequencyAxis(sweep.sampleIntervalNs, settings_.logAxis != 0);
}

void SpectrumComputation::updateCalibration(core::ChannelSettings& channel,
                                            int32_t fullScaleCounts) {
    if (channel.gain == 0.0f) {
        channel.gain = 1.0f;
    }
    // An index outside the table takes its nearest entry; the probe index below is treated the
    // same way.
    const int vdiv = std::clamp<int>(channel.vdivIndex, 0, core::kFullScaleSteps - 1);
    const uint16_t v = channel.fullScaleMv[static_cast<std::size_t>(vdiv)];
    // Without a full-scale count there is no volts-per-count: the analyzer then takes its own
    // limit for a scale that is not positive.
    const double perCount = fullScaleCounts > 0 ? 1.0 / 500 / fullScaleCounts : 0.0;
    // With a table value of 1000, a gain of 1 and 100 counts, the scale is 1000 / 500 / 100 = 0.02
    // and the full-scale voltage below is 1.0.
    const float scale = toFloat(v * perCount * channel.gain);
    const float offset = channel.offsetVolts + channel.offsetCorrection;
    const int probe = std::clamp<int>(channel.probeIndex, 0, core::kProbeCount - 1);
    const auto probeFactor =
        static_cast<float>(channel.probeFactors[static_cast<std::size_t>(probe)]);
    const float fullScaleVolts = static_cast<float>(v) * channel.gain / 1000.0f;
    analyzer_.setScaling(scale, offset, probeFactor, fullScaleVolts);
}

// Returns a pointer into the samples or into the shared scratch buffer, so it is good only until
// either changes. Example: with 8192 samples and a frame of 256, a start of 8000 is pulled back to
// 7936. The size test comes first so that the unsigned subtraction cannot wrap.
const int16_t* SpectrumComputation::frameOf(const std::vector<int16_t>& samples, int start) {
    const auto n = static_cast<std::size_t>(std::clamp(analyzer_.size, 0, kMaxFrame));
    // A frame past the current sweep reads the older contents of the array; one that would
    // run past the array ends with the array's last sample instead.
    if (samples.size() >= n) {
        const std::size_t first = std::min(static_cast<std::size_t>(start), samples.size() - n);
        return samples.data() + first;
    }
    // An array shorter than the frame (a small log document): its samples, then zeros.
    std::fill(std::copy(samples.begin(), samples.end(), frameScratch_.begin()), frameScratch_.end(),
              int16_t{0});
    // The start is not applied here: a short array is used from its first sample.
    return frameScratch_.data();
}

void SpectrumComputation::computeFrame(core::CQuivexDoc& doc, int channel) {
    analyzer_.computeSpectrum(
        frameOf(doc.sampleBuffers[static_cast<std::size_t>(channel)], frameStart_));
}

// Computes a frame on every call, even at an unchanged location, so each completed sweep reaches
// the analyzer's averaging. Calibration is set first so that the frame is computed with the
// channel's current scaling.
int SpectrumComputation::updateForNewSweep(core::CQuivexDoc& doc, int channel,
                                           const XCursors& cursors) {
    const int ch = channelIndex(channel);
    updateAxisLimits(doc.sweep);
    if (settings_.logAxis && axis_.nyquist != mappingNyquist_) {
        rebuildLogMapping(); // the sweep rate changed: bins follow the new spacing
    }
    // The frame computed now is the frame last computed, so a redraw at the same location
    // does not compute it again.
    frameStart_ = requestedStart(doc.sweep);
    lastFrameStart_ = frameStart_;
    updateCalibration(doc.channels[static_cast<std::size_t>(ch)], doc.state().fullScaleCounts);
    computeFrame(doc, ch);
    return mapToRows(ch, cursors);
}

int SpectrumComputation::updateForFullRedraw(core::CQuivexDoc& doc, int channel,
                                             const XCursors& cursors) {
    const int ch = channelIndex(channel);
    updateAxisLimits(doc.sweep);
    if (settings_.logAxis && axis_.nyquist != mappingNyquist_) {
        rebuildLogMapping();
    }
    frameStart_ = requestedStart(doc.sweep);
    updateCalibration(doc.channels[static_cast<std::size_t>(ch)], doc.state().fullScaleCounts);
    // Only a different start computes again: moving from location 3 to 4 changes it from 150 to
    // 200, while a redraw at 3 reuses the spectrum already in the analyzer.
    if (frameStart_ != lastFrameStart_) {
        lastFrameStart_ = frameStart_;
        computeFrame(doc, ch);
    }
    return mapToRows(ch, cursors);
}

// The power array and the scale stay as they are, so the plot keeps its present contents until
// another frame is computed.
void SpectrumComputation::restartAveraging(int mode) {
    analyzer_.averageMode = mode;
    analyzer_.averageCount = 0;
}

// Bins that share a point are added as power, so the logarithm has to wait until the sums are
// complete: two bins of 0.5 mW make 1 mW, shown as 0 dB. The points are cleared first because the
// loop accumulates.
void SpectrumComputation::convertLog(const float* power, int bins, float& minimum) {
    std::fill_n(displayValues_.begin(), pointCount_, 0.0f);
    for (int i = 0; i < bins; ++i) {
        displayValues_[static_cast<std::size_t>(binToPoint_[static_cast<std::size_t>(i)])] +=
            power[i] * 1000.0f;
    }
    if (settings_.dbScale) {
        for (int j = 0; j < pointCount_; ++j) {
            float& v = displayValues_[static_cast<std::size_t>(j)];
            v = decibels(v);
            minimum = std::min(minimum, v);
        }
    }
}

// Each bin is its own display point here, so the value can go to decibels in the same pass. In mW
// mode minimum is left untouched, as the mW scale does not use it.
void SpectrumComputation::convertLinear(const float* power, int bins, float& minimum) {
    for (int i = 0; i < bins; ++i) {
        float& v = displayValues_[static_cast<std::size_t>(i)];
        v = power[i] * 1000.0f;
        if (settings_.dbScale) {
            v = decibels(v);
            minimum = std::min(minimum, v);
        }
    }
    if (settings_.phaseShown) {
        std::copy_n(analyzer_.phase.get(), bins, phaseValues_.begin());
    }
}

// One placed cursor is enough for the distortion figure, with the other's last frequency as the
// second limit; the band value needs both. The flags are cleared first so that removing the
// cursors also hides old readouts.
void SpectrumComputation::measureBand(const XCursors& cursors) {
    bandShown_ = 0;
    distortionShown_ = 0;
    if (!cursors.placed[0] && !cursors.placed[1]) {
        return;
    }
    analyzer_.bandPower(cursors.frequency[0], cursors.frequency[1], axis_.nyquist);
    const float band = analyzer_.bandSum;
    if (cursors.placed[0] && cursors.placed[1]) {
        bandValue_ = band * 1000.0f;
        if (settings_.dbScale) {
            bandValue_ = decibels(bandValue_);
        }
        bandShown_ = 1;
    }
    // A ratio of powers becomes a ratio of amplitudes through the root: 0.01 outside against 1
    // inside gives 10 percent. It uses the band sum before the conversion to mW, so both sums have
    // the same unit.
    distortionValue_ = static_cast<float>(100.0 * std::sqrt(analyzer_.outsideSum / double{band}));
    distortionShown_ = 1;
}

void SpectrumComputation::convertSpectrum(const XCursors& cursors) {
    const float* power = analyzer_.power.get();
    const int bins = binsInForce();
    const bool db = settings_.dbScale != 0;
    // A fixed range hangs its scale on the analyzer's refPower, the automatic scale on its
    // meanPower.
    const float r = (settings_.rangeCode != 0 ? analyzer_.refPower : analyzer_.meanPower) * 1000.0f;
    refLevel_ = db ? decibels(r) : r;

    // Only needs to start above -10: chooseDecibels begins its bottom there and only steps down,
    // so a larger minimum makes no difference.
    float minimum = 100.0f;
    if (settings_.logAxis) {
        convertLog(power, bins, minimum);
    } else {
        convertLinear(power, bins, minimum);
    }
    measureBand(cursors);
    if (db) {
        scale_.chooseDecibels(refLevel_, minimum, settings_.rangeCode);
    } else {
        scale_.chooseMilliwatts(refLevel_);
    }
}

// The conversion must run first, since it fills the display values and chooses the scale the rows
// are measured against. Only the given trace, and the phase trace when shown, gets new rows; the
// other channel keeps its own.
int SpectrumComputation::mapToRows(int trace, const XCursors& cursors) {
    convertSpectrum(cursors);
    double span = double{scale_.scaleTop} - double{scale_.scaleBottom};
    // Guards the division in rowOf against a scale with equal edges.
    if (span == 0.0) {
        span = 10.0;
    }
    const int height = settings_.plotHeight;
    const float top = scale_.scaleTop;
    const float c = displayCorrection_;
    auto& rows = traceY_[static_cast<std::size_t>(channelIndex(trace))];
    for (int j = 0; j < pointCount_; ++j) {
        const float v = displayValues_[static_cast<std::size_t>(j)];
        // The distance below the top edge, with the correction added in dB or multiplied in mW.
        // Example in dB: top 0, bottom -100, value -20 and correction 5 give 15, which is row 90
        // of 600. The stored display values stay uncorrected.
        const float level = settings_.dbScale ? top - v - c : top - v * c;
        rows[static_cast<std::size_t>(j)] = rowOf(level, span, height);
    }
    if (settings_.phaseShown && !settings_.logAxis) {
        auto& phaseRows = traceY_[kPhaseTrace];
        for (int i = 0; i < binsInForce(); ++i) {
            // A phase of +pi lies on the top edge and -pi on the bottom. Phase 0 at height 600
            // gives row 299, because the rounded constants fall just short of one half and rowOf
            // truncates.
            phaseRows[static_cast<std::size_t>(i)] =
                rowOf(3.141592 - phaseValues_[static_cast<std::size_t>(i)], 6.283185, height);
        }
    }
    drawLimit_ = settings_.binCount;
    // takeIntoUse also records the new scale as the one in use, so a repeat with the same scale
    // returns 0. The rows above are already on the new scale.
    if (scale_.takeIntoUse()) {
        forceFullRedraw_ = 1;
        return 1;
    }
    return 0;
}

std::span<const int16_t> SpectrumComputation::pointX() const {
    // The linear axis does not maintain these positions, so none are handed out.
    if (!settings_.logAxis) {
        return {};
    }
    return {pointX_.data(), static_cast<std::size_t>(pointCount_)};
}

std::span<const float> SpectrumComputation::displayValues() const {
    return {displayValues_.data(), static_cast<std::size_t>(pointCount_)};
}

std::span<const int16_t> SpectrumComputation::traceRows(int t) const {
    // The phase trace has one row per bin, whereas the channel traces have one per display point.
    if (t == kPhaseTrace) {
        return {traceY_[kPhaseTrace].data(), bins()};
    }
    if (t < 0 || t > 1) {
        return {};
    }
    return {traceY_[static_cast<std::size_t>(t)].data(), static_cast<std::size_t>(pointCount_)};
}

int SpectrumComputation::pointColumn(int j) const {
    // Also keeps the clamp below valid, as its upper limit must not fall under 0.
    if (pointCount_ <= 0) {
        return 0;
    }
    j = std::clamp(j, 0, pointCount_ - 1);
    if (settings_.logAxis) {
        return pointX_[static_cast<std::size_t>(j)];
    }
    // With 128 bins at 4 units each, points 0 and 1 both land on column 4 and point 127 on 508.
    return (j == 0 ? 1 : j) * pixelsPerBin_;
}

} // namespace spectrum

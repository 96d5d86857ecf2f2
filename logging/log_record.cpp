#include "logging/log_record.h"

#include "framework/fixed_text.h"
#include "logging/c_locale.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace logging {

namespace {

constexpr int kChannels = 2;
constexpr int kValueWidth = 12;
constexpr std::size_t kMaxValueText = framework::kMaxFloatFixedChars;

// Longest sample line: the time, two voltages, their separators and the line end.
constexpr std::size_t kMaxSampleLine = 1 + 3 * kMaxValueText + 2 * 2 + 2;
constexpr std::size_t kTypicalSampleLine = 1 + 3 * kValueWidth + 2 * 2 + 2;

void AppendFormatted(std::string& out, const char* format, auto... values) {
    char text[256];
    const int n = CLocaleSnprintf(text, sizeof text, format, values...);
    if (n > 0) {
        out.append(text, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof text - 1));
    }
}

// The "%12f" field of a sample line's time or voltage, without printf's cost or its locale.
char* AppendValue(char* out, float value) {
    return framework::AppendFloatFixed6(out, value, kValueWidth);
}

void EndLine(std::string& out) {
    out += kLogLineEnd;
}

std::string SweepTimeText(std::time_t sweepTime) {
    std::tm local{};
    if (localtime_r(&sweepTime, &local) == nullptr) {
        return {};
    }
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, " %H:%M:%S  %m/%d/%y", &local);
    return std::string(text, n);
}

template <typename Field>
void AppendIntegerLine(std::string& out, const char* tag, const core::CQuivexDoc& document,
                       Field field) {
    out += tag;
    for (int c = 0; c < kChannels; ++c) {
        AppendFormatted(out, ", %12d", static_cast<int>(field(document.channels[c])));
    }
    EndLine(out);
}

void AppendValueLine(std::string& out, const char* tag, float first, float second) {
    out += tag;
    AppendFormatted(out, ", %12f", static_cast<double>(first));
    AppendFormatted(out, ", %12f", static_cast<double>(second));
    EndLine(out);
}

void AppendHeader(const core::CQuivexDoc& document, const core::MeasurementPair& m,
                  std::string& out) {
    const core::SweepSettings& sweep = document.sweep;
    const auto& ch = document.channels;
    AppendFormatted(out, "SWP0, %3d, %6d, %10ld, %10f,", kChannels,
                    static_cast<int>(sweep.recordLength), static_cast<long>(sweep.sampleIntervalNs),
                    static_cast<double>(sweep.delaySeconds));
    out += SweepTimeText(document.sweepTime);
    EndLine(out);
    AppendFormatted(out, " %3d, %5d, %5d ", static_cast<int>(sweep.triggerMode),
                    static_cast<int>(sweep.triggerSource), static_cast<int>(sweep.triggerLevel));
    EndLine(out);
    out += " TITLE";
    EndLine(out);
    out += " COMMENT";
    EndLine(out);
    AppendFormatted(out, " %4d", static_cast<int>(sweep.rateIndex));
    AppendFormatted(out, ", %12d", static_cast<int>(ch[0].vdivIndex));
    AppendFormatted(out, ", %12d", static_cast<int>(ch[1].vdivIndex));
    EndLine(out);
    AppendValueLine(out, " Vpp ", m[0].vpp, m[1].vpp);
    AppendValueLine(out, " Vrms", m[0].vrms, m[1].vrms);
    AppendValueLine(out, " Vpk ", m[0].vpk, m[1].vpk);
    AppendValueLine(out, " Vmin", m[0].vmin, m[1].vmin);
    AppendValueLine(out, " Vdc ", m[0].vdc, m[1].vdc);
    AppendValueLine(out, " Vdb ", m[0].vdb, m[1].vdb);
    AppendValueLine(out, " Per.", m[0].period, m[1].period);
    AppendValueLine(out, " Frq.", m[0].frequency, m[1].frequency);
    AppendIntegerLine(out, " Mode", document, [](const auto& c) { return c.mode; });
    AppendValueLine(out, " Vref", ch[0].gain, ch[1].gain);
    AppendValueLine(out, " Voff", ch[0].offsetVolts, ch[1].offsetVolts);
    AppendIntegerLine(out, " Vert", document, [](const auto& c) { return c.position; });
    AppendIntegerLine(out, " PrbX", document, [](const auto& c) { return ProbeFactorOf(c); });
}

struct ChannelScale {
    float scale = 0;  // volts per sample count, before the probe
    float offset = 0; // volts, before the probe
    float probe = 1;
};

ChannelScale ScaleOf(const core::ChannelSettings& channel, int32_t fullScaleCounts) {
    ChannelScale s;
    const float k =
        fullScaleCounts > 0 ? (1.0f / 500.0f) / static_cast<float>(fullScaleCounts) : 0.0f;
    const float gain = channel.gain == 0.0f ? 1.0f : channel.gain;
    const bool inTable = channel.vdivIndex >= 0 && channel.vdivIndex < core::kFullScaleSteps;
    const float fullScaleMv = inTable ? static_cast<float>(channel.fullScaleMv[channel.vdivIndex])
                                      : 0.0f; // no reading past the table
    s.scale = fullScaleMv * k * gain;
    s.offset = channel.offsetVolts + channel.offsetCorrection;
    s.probe = static_cast<float>(ProbeFactorOf(channel));
    return s;
}

// The ", %12f" text of a channel's voltage for each 8-bit count, made when a count first
// occurs in the record, with the very arithmetic of a sample line: the digitiser's counts take
// only these 256 values, so most of a long record is copied rather than formatted.
class CountTexts {
public:
    static constexpr int kLowest = -128;
    static constexpr int kCounts = 256;
    static constexpr std::size_t kEntry = 2 + kMaxValueText;
    static constexpr std::size_t kCopy = 16; // one fixed-size copy covers the usual field

    explicit CountTexts(const ChannelScale& scale) : scale_(scale) {}

    // Appends the field of `sample` at `p` and returns the end. Bytes past the end, up to
    // kCopy from `p`, may be overwritten.
    char* Append(char* p, int16_t sample) {
        const int index = int{sample} - kLowest;
        if (index < 0 || index >= kCounts) {
            return Field(p, sample);
        }
        if (length_[index] == 0) {
            length_[index] = static_cast<uint8_t>(Field(text_[index], sample) - text_[index]);
        }
        const std::size_t n = length_[index];
        if (n <= kCopy) {
            std::memcpy(p, text_[index], kCopy); // a fixed size: two moves, no copy loop
        } else {
            std::memcpy(p, text_[index], n);
        }
        return p + n;
    }

private:
    char* Field(char* p, int16_t sample) const {
        const float v = static_cast<float>(sample) * scale_.scale + scale_.offset;
        *p++ = ',';
        *p++ = ' ';
        return AppendValue(p, v * scale_.probe);
    }

    ChannelScale scale_;
    uint8_t length_[kCounts] = {}; // 0: not made yet
    char text_[kCounts][kEntry];
};

void AppendSamples(const core::CQuivexDoc& document, int32_t fullScaleCounts, std::string& out) {
    const core::SweepSettings& sweep = document.sweep;
    const std::size_t lines = static_cast<std::size_t>(std::max<int32_t>(sweep.recordLength, 0));
    const float dt = static_cast<float>(sweep.sampleIntervalNs) / 1e9f;
    float t = sweep.delaySeconds;
    CountTexts texts[kChannels] = {CountTexts(ScaleOf(document.channels[0], fullScaleCounts)),
                                   CountTexts(ScaleOf(document.channels[1], fullScaleCounts))};
    const int16_t* samples[kChannels] = {document.sampleBuffers[0].data(),
                                         document.sampleBuffers[1].data()};
    const std::size_t stored[kChannels] = {document.sampleBuffers[0].size(),
                                           document.sampleBuffers[1].size()};

    // Lines are made in a small buffer and appended a batch at a time: one pass over the
    // output, no zero-filling of a record-sized area first.
    constexpr std::size_t kBatch = 128;
    char batch[kBatch * kMaxSampleLine + CountTexts::kCopy];
    out.reserve(out.size() + lines * kTypicalSampleLine);
    for (std::size_t first = 0; first < lines; first += kBatch) {
        const std::size_t end = std::min(lines, first + kBatch);
        char* p = batch;
        for (std::size_t i = first; i < end; ++i) {
            *p++ = ' ';
            p = AppendValue(p, t);
            t += dt; // in single precision, so the times accumulate its rounding
            for (int c = 0; c < kChannels; ++c) {
                // A record longer than the array (never made by the settings) reads as 0.
                p = texts[c].Append(p, i < stored[c] ? samples[c][i] : int16_t{0});
            }
            *p++ = '\r';
            *p++ = '\n';
        }
        out.append(batch, static_cast<std::size_t>(p - batch));
    }
}

} // namespace

int32_t ProbeFactorOf(const core::ChannelSettings& channel) {
    if (channel.probeIndex < 0 || channel.probeIndex >= core::kProbeCount) {
        return 1;
    }
    return channel.probeFactors[channel.probeIndex];
}

void FormatLogRecord(const core::CQuivexDoc& document, const core::MeasurementPair& measurements,
                     int32_t fullScaleCounts, std::string& out) {
    out.clear();
    AppendHeader(document, measurements, out);
    AppendSamples(document, fullScaleCounts, out);
}

} // namespace logging

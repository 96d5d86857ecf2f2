// The log reader on any file, and on records the log writer wrote:
// - every value the document gets is the one the file's fields give, read by a plain model of
//   the format here (lines split at LF, a CR before it dropped, cut to 80 characters, a
//   channel's number after its ", " or at its column in a line without it, numbers by strtod
//   and strtol in the "C" locale), held to the limits the reader promises, so no index lies
//   past a table; each sample is its line's voltage converted with the header's probe, offset
//   and scale and rounded, never more than 16 bits, and 0 past the record;
// - a record the writer made reads back with the settings, measurements, delay, time and
//   samples that were written (samples exactly, unless six decimals hide half a count), also
//   when a field is wider than its format.
// - the reader's lines are the model's, byte for byte, also across its 64 KiB blocks.
// A division by zero anywhere is a sanitizer finding in this build.
//
// Input: byte 0 picks the kind (even: the rest is the file, odd: the rest describes a sweep for
// the writer). The last bytes (taken from the end) choose the device and, for a file, a line
// to repeat, so that files grow past the reader's 64 KiB blocks.

#include "check.h"
#include "core/measurements.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/units.h"
#include "logging/log_lines.h"
#include "logging/log_reader.h"
#include "logging/log_record.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fuzzer/FuzzedDataProvider.h>
#include <locale.h>
#include <string>
#include <vector>

namespace {

constexpr int kHeaderLines = 18;
constexpr std::size_t kLineLimit = 80;
constexpr int32_t kCapacity = static_cast<int32_t>(core::CQuivexDoc::kSampleCapacity);
constexpr std::array<int16_t, core::kProbeCount> kProbeFactors{1, 10, 20, 100, 200, 1000};

// ---- the device ----

struct DeviceRow {
    int16_t family;
    int32_t fullScaleCounts;
    int16_t twoChannelFactor;
};
constexpr DeviceRow kRows[] = {{0, 256, 1}, {200, 4096, 1}, {212, 4096, 2}, {216, 65536, 2}};

// The program state of a started instrument. The device's tables are exactly as long as the
// record says (a read past one is an AddressSanitizer finding); there may be no device at all.
struct Device {
    std::vector<uint16_t> fullScaleMv;
    std::vector<int32_t> periodNs;
    DeviceInfo info{};
    core::ProgramState state;

    Device(FuzzedDataProvider& in, bool writerTables) {
        const DeviceRow& row = kRows[in.ConsumeIntegralInRange<std::size_t>(0, 3)];
        state.deviceFamily = row.family;
        state.fullScaleCounts = row.fullScaleCounts;
        state.twoChannelFactor = row.twoChannelFactor;
        state.rateMultiplier = in.ConsumeBool() ? row.twoChannelFactor : 1;
        const int32_t realPeriods[core::kRateSteps] = {
            2000000000, 1000000000, 400000000, 200000000, 100000000, 40000000, 20000000,
            10000000,   4000000,    2000000,   1000000,   400000,    200000,   100000,
            40000,      20000,      10000,     4000,      2000,      1000};
        const uint16_t realFullScale[core::kVdivSteps] = {30000, 15000, 6000, 3000,
                                                          1500,  600,   300,  150};
        if (writerTables) {
            fullScaleMv.assign(realFullScale, realFullScale + core::kVdivSteps);
            periodNs.assign(realPeriods, realPeriods + core::kRateSteps);
        } else {
            if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
                return; // no device
            }
            const int ranges = in.ConsumeIntegralInRange<int>(0, core::kFullScaleSteps);
            for (int i = 0; i < ranges; ++i) {
                fullScaleMv.push_back(in.ConsumeBool() ? realFullScale[i % core::kVdivSteps]
                                                       : in.ConsumeIntegral<uint16_t>());
            }
            const int rates = in.ConsumeIntegralInRange<int>(0, core::kRateSteps);
            periodNs.assign(realPeriods, realPeriods + rates);
        }
        info = DeviceInfo{1,
                          0x0902,
                          6,
                          static_cast<int16_t>(fullScaleMv.size()),
                          fullScaleMv.empty() ? nullptr : fullScaleMv.data(),
                          static_cast<int16_t>(periodNs.size()),
                          12,
                          periodNs.empty() ? nullptr : periodNs.data(),
                          16384};
        state.deviceInfo = &info;
    }
};

// ---- the format, read plainly ----

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// The file's lines as the format defines them; past the end every line is empty.
struct Lines {
    std::vector<std::string> lines;

    explicit Lines(const std::string& bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            std::size_t feed = bytes.find('\n', at);
            const bool last = feed == std::string::npos;
            if (last) {
                feed = bytes.size();
            }
            std::string line = bytes.substr(at, feed - at);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            line.resize(std::min(line.size(), kLineLimit));
            lines.push_back(std::move(line));
            at = feed + 1;
        }
    }
    const std::string& operator[](std::size_t i) const {
        static const std::string empty;
        return i < lines.size() ? lines[i] : empty;
    }
};

double DecimalAt(const std::string& line, std::size_t column) {
    return column < line.size() ? strtod_l(line.c_str() + column, nullptr, CLocale()) : 0.0;
}
int64_t IntegerAt(const std::string& line, std::size_t column) {
    return column < line.size() ? strtol_l(line.c_str() + column, nullptr, 10, CLocale()) : 0;
}
int16_t Int16At(const std::string& line, std::size_t column) {
    return static_cast<int16_t>(IntegerAt(line, column)); // the low 16 bits
}
std::string TextAt(const std::string& line, std::size_t column, std::size_t length) {
    if (column >= line.size()) {
        return {};
    }
    const std::string text = line.substr(column, length);
    return text.substr(0, text.find('\0'));
}

// The column a channel's number is read from: the blank after the (channel + 1)-th ", " of
// the line, or the format's column when the line has fewer.
std::size_t ChannelColumn(const std::string& line, std::size_t channel, std::size_t fixed) {
    std::size_t column = std::string::npos;
    for (std::size_t k = 0, from = 0; k <= channel; ++k) {
        const std::size_t separator = line.find(", ", from);
        if (separator == std::string::npos) {
            return fixed;
        }
        column = separator + 1;
        from = separator + 2;
    }
    return column;
}

bool SameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) ||
           std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

int16_t SampleOf(double volts, float probe, float offset, float scale) {
    if (scale == 0.0f) {
        return 0;
    }
    const float counts = (static_cast<float>(volts) / probe - offset) / scale;
    if (std::isnan(counts)) {
        return 0;
    }
    return static_cast<int16_t>(std::clamp(std::round(counts), -32768.0f, 32767.0f));
}

// What the document must hold after reading `bytes`, and the check that it does.
void CheckAgainstModel(const core::CQuivexDoc& doc, const std::string& bytes, const Device& d) {
    const Lines lines(bytes);
    const core::ProgramState& state = d.state;
    const DeviceInfo* info = state.deviceInfo;
    const std::string& first = lines[0];

    const int32_t count = std::clamp<int32_t>(Int16At(first, 10), 0, kCapacity);
    const int channels = static_cast<int>(std::clamp<int64_t>(IntegerAt(first, 7), 0, 2));

    core::SweepSettings sweep; // a new document's, but for what the file gives
    sweep.recordLength = count;
    const auto delay = static_cast<float>(DecimalAt(first, 30));
    sweep.delaySeconds = delay >= 0.0f && delay < 13.1 ? delay : 0.0f;
    sweep.delayTicks = core::DelayTicksOf(sweep.delaySeconds);
    const bool rateTable =
        info != nullptr && info->sample_period_ns != nullptr && info->rate_count > 0;
    const int rates = rateTable ? info->rate_count : core::kRateSteps;
    sweep.rateIndex = static_cast<int16_t>(std::clamp<int>(Int16At(lines[4], 0), 0, rates - 1));
    if (rateTable) {
        sweep.sampleIntervalNs = static_cast<int32_t>(std::clamp<int64_t>(
            int64_t{info->sample_period_ns[sweep.rateIndex]} * state.rateMultiplier, INT32_MIN,
            INT32_MAX));
    }
    FUZZ_CHECK(doc.sweep == sweep,
               "sweep: recordLength %d (%d), rateIndex %d (%d), interval %d (%d), delay %a (%a)",
               static_cast<int>(doc.sweep.recordLength), static_cast<int>(count),
               doc.sweep.rateIndex, sweep.rateIndex, static_cast<int>(doc.sweep.sampleIntervalNs),
               static_cast<int>(sweep.sampleIntervalNs), static_cast<double>(doc.sweep.delaySeconds),
               static_cast<double>(sweep.delaySeconds));
    FUZZ_CHECK(doc.timeText == TextAt(first, 43, 8) && doc.dateText == TextAt(first, 53, 9),
               "time '%s', date '%s'", doc.timeText.c_str(), doc.dateText.c_str());

    const core::MeasurementPair fresh = core::NewMeasurementPair();
    for (int c = 0; c < 2; ++c) {
        const auto ch = static_cast<std::size_t>(c);
        core::ChannelSettings expected; // a new document's, with the device's tables
        expected.channel = static_cast<int16_t>(c);
        if (info != nullptr) {
            expected.rangeCount = static_cast<int16_t>(std::clamp<int>(info->range_count, 0, 15));
            if (state.deviceFamily != 0 && info->full_scale_mv != nullptr) {
                std::copy_n(info->full_scale_mv, expected.rangeCount, expected.fullScaleMv.begin());
            }
        }
        const core::ChannelSettings& got = doc.channels[ch];
        const core::Measurements& m = doc.loggedMeasurements[ch];
        const std::vector<int16_t>& samples = doc.sampleBuffers[ch];
        FUZZ_CHECK(samples.size() == core::CQuivexDoc::kSampleCapacity, "channel %d: %zu samples",
                   c, samples.size());
        FUZZ_CHECK(doc.samplesRead[ch] == (channels > 0 ? count : 0) && doc.samplesDrawn[ch] == 0,
                   "channel %d: samplesRead %d", c, static_cast<int>(doc.samplesRead[ch]));
        if (c >= channels) {
            FUZZ_CHECK(got == expected, "channel %d is not in the file but changed", c);
            const int16_t* const p = samples.data();
            FUZZ_CHECK(std::all_of(p, p + samples.size(), [](int16_t s) { return s == 0; }),
                       "channel %d is not in the file but has samples", c);
            FUZZ_CHECK(SameFloat(m.vpp, fresh[ch].vpp) &&
                           SameFloat(m.frequency, fresh[ch].frequency),
                       "channel %d is not in the file but has readings", c);
            continue;
        }
        // Channel c's column of header line `line`.
        const auto at = [&](int line) {
            return ChannelColumn(lines[static_cast<std::size_t>(line)], ch, 6 + 14 * ch);
        };
        const int steps = std::clamp<int>(expected.rangeCount, 0, 15);
        expected.vdivIndex =
            static_cast<int16_t>(std::clamp<int>(Int16At(lines[4], at(4)), 0, std::max(steps - 1, 0)));
        const int16_t mode = Int16At(lines[13], at(13));
        if (mode >= 0 && mode <= 3) {
            expected.mode = mode;
        }
        const auto finiteAt = [&](int line) {
            const auto v = static_cast<float>(DecimalAt(lines[static_cast<std::size_t>(line)], at(line)));
            return std::isfinite(v) ? v : 0.0f;
        };
        expected.gain = finiteAt(14);
        expected.offsetVolts = finiteAt(15);
        expected.position =
            static_cast<int16_t>(std::clamp<int>(Int16At(lines[16], at(16)), -100, 100));
        expected.probeFactor = Int16At(lines[17], at(17));
        const auto* found =
            std::find(kProbeFactors.begin(), kProbeFactors.end(), expected.probeFactor);
        expected.probeIndex = found != kProbeFactors.end()
                                  ? static_cast<int16_t>(found - kProbeFactors.begin())
                                  : int16_t{0};
        FUZZ_CHECK(got == expected,
                   "channel %d: vdiv %d (%d), mode %d (%d), position %d (%d), probe %d/%d (%d/%d), "
                   "gain %g (%g), offset %g (%g), ranges %d (%d)",
                   c, got.vdivIndex, expected.vdivIndex, got.mode, expected.mode, got.position,
                   expected.position, got.probeFactor, got.probeIndex, expected.probeFactor,
                   expected.probeIndex, static_cast<double>(got.gain),
                   static_cast<double>(expected.gain), static_cast<double>(got.offsetVolts),
                   static_cast<double>(expected.offsetVolts), got.rangeCount, expected.rangeCount);
        const float readings[8] = {m.vpp, m.vrms, m.vpk,    m.vmin,
                                   m.vdc, m.vdb,  m.period, m.frequency};
        for (int r = 0; r < 8; ++r) {
            const auto want = static_cast<float>(DecimalAt(lines[5 + static_cast<std::size_t>(r)], at(5 + r)));
            FUZZ_CHECK(SameFloat(readings[r], want), "channel %d reading %d: %a, the file gives %a",
                       c, r, static_cast<double>(readings[r]), static_cast<double>(want));
        }

        float scale =
            static_cast<float>(expected.fullScaleMv[static_cast<std::size_t>(expected.vdivIndex)]) /
            (static_cast<float>(state.fullScaleCounts) * 500.0f);
        scale = std::isfinite(scale) ? scale : 0.0f;
        const float probe =
            expected.probeFactor != 0 ? static_cast<float>(expected.probeFactor) : 1.0f;
        const int16_t* const got_samples = samples.data();
        for (int32_t i = 0; i < kCapacity; ++i) {
            const std::string& line = lines[kHeaderLines + static_cast<std::size_t>(i)];
            const int16_t want =
                i < count ? SampleOf(DecimalAt(line, ChannelColumn(line, ch, 14 + 14 * ch)), probe,
                                     expected.offsetVolts, scale)
                          : int16_t{0};
            FUZZ_CHECK(got_samples[i] == want, "channel %d sample %d: %d, the file gives %d", c,
                       static_cast<int>(i), got_samples[i], want);
        }
    }
}

// ---- files ----

// Repeats line `line` of `bytes` (with its line feed) `times` times.
std::string RepeatLine(const std::string& bytes, int line, int times) {
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) {
        start = bytes.find('\n', start);
        if (start == std::string::npos) {
            return bytes;
        }
        ++start;
    }
    std::size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end + 1;
    std::string out = bytes.substr(0, start);
    for (int i = 0; i < times; ++i) {
        out.append(bytes, start, end - start);
    }
    out.append(bytes, start, std::string::npos);
    return out;
}

const std::string& RecordPath() {
    static const std::string path = fuzz::ScratchFolder() + "/record.log";
    return path;
}

// The reader's lines themselves, each against the model's, and empty ones past the end.
void CheckLines(const std::string& bytes) {
    const Lines lines(bytes);
    logging::LogLineReader reader;
    FUZZ_CHECK(reader.Open(RecordPath()), "a regular file did not open");
    for (std::size_t i = 0; i < lines.lines.size() + 2; ++i) {
        std::string_view line;
        FUZZ_CHECK(reader.Next(line), "line %zu could not be read", i);
        FUZZ_CHECK(line == lines[i] && line.data()[line.size()] == '\0',
                   "line %zu is \"%.*s\" (%zu characters), the file gives \"%s\" (%zu)", i,
                   static_cast<int>(line.size()), line.data(), line.size(), lines[i].c_str(),
                   lines[i].size());
    }
}

void ReadAndCheck(const std::string& bytes, const Device& device, core::CQuivexDoc& doc) {
    fuzz::WriteFileOrDie(RecordPath(), bytes);
    FUZZ_CHECK(logging::ReadLogFile(doc, RecordPath()), "a regular file did not open");
    CheckAgainstModel(doc, bytes, device);
    CheckLines(bytes);
}

void FuzzFile(FuzzedDataProvider& in) {
    Device device(in, false);
    const int line = in.ConsumeIntegral<uint8_t>();
    const int times = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(0, 3000) : 0;
    const std::string bytes = RepeatLine(in.ConsumeRemainingBytesAsString(), line, times);
    core::CQuivexDoc doc(device.state);
    ReadAndCheck(bytes, device, doc);
}

// ---- the writer's records ----

// A float read back from its "%12f" text: within half a millionth and the float's rounding.
bool Near(float got, float written) {
    return std::fabs(static_cast<double>(got) - written) <=
           5e-7 + std::fabs(static_cast<double>(written)) * 0x1p-23;
}

void FuzzWriter(FuzzedDataProvider& in) {
    Device device(in, true);
    const int32_t fsc = device.state.fullScaleCounts;
    core::CQuivexDoc written(device.state);
    core::SweepSettings& s = written.sweep;
    s.rateIndex = in.ConsumeIntegralInRange<int16_t>(0, core::kRateSteps - 1);
    s.recordLength = in.ConsumeIntegralInRange<int32_t>(0, 2400);
    s.sampleIntervalNs = device.periodNs[static_cast<std::size_t>(s.rateIndex)];
    s.delaySeconds = in.ConsumeFloatingPointInRange<float>(0.0f, 13.0f);
    s.triggerMode = in.ConsumeIntegralInRange<int16_t>(0, 2);
    s.triggerSource = in.ConsumeIntegralInRange<int16_t>(0, 2);
    s.triggerLevel = in.ConsumeIntegralInRange<int16_t>(-100, 100);
    written.sweepTime = in.ConsumeIntegralInRange<std::time_t>(0, 0x7FFFFFFF);
    core::MeasurementPair m = core::NewMeasurementPair();
    for (int c = 0; c < 2; ++c) {
        core::ChannelSettings& ch = written.channels[static_cast<std::size_t>(c)];
        ch.channel = static_cast<int16_t>(c);
        ch.rangeCount = core::kVdivSteps;
        ch.vdivIndex = in.ConsumeIntegralInRange<int16_t>(0, core::kVdivSteps - 1);
        ch.mode = in.ConsumeIntegralInRange<int16_t>(0, 3);
        ch.position = in.ConsumeIntegralInRange<int16_t>(-100, 100);
        ch.probeIndex = in.ConsumeIntegralInRange<int16_t>(0, core::kProbeCount - 1);
        ch.gain = in.ConsumeBool() ? 1.0f : 0.0f; // 0 counts as 1
        ch.offsetVolts = in.ConsumeFloatingPointInRange<float>(-5.0f, 5.0f);
        core::Measurements& r = m[static_cast<std::size_t>(c)];
        for (float* reading :
             {&r.vpp, &r.vrms, &r.vpk, &r.vmin, &r.vdc, &r.vdb, &r.period, &r.frequency}) {
            *reading = in.ConsumeFloatingPointInRange<float>(-9999.0f, 9999.0f);
        }
    }
    // The converter's counts, a pattern from the input repeated over the record.
    const int half = std::min(fsc / 2, 32768);
    std::vector<int16_t> pattern[2];
    for (auto& p : pattern) {
        const int n = in.ConsumeIntegralInRange<int>(1, 64);
        for (int i = 0; i < n; ++i) {
            p.push_back(static_cast<int16_t>(in.ConsumeIntegralInRange<int>(-half, half - 1)));
        }
    }
    for (int c = 0; c < 2; ++c) {
        std::vector<int16_t>& samples = written.sampleBuffers[static_cast<std::size_t>(c)];
        for (int32_t i = 0; i < s.recordLength; ++i) {
            samples.push_back(pattern[c][static_cast<std::size_t>(i) % pattern[c].size()]);
        }
    }

    std::string record;
    logging::FormatLogRecord(written, m, fsc, record);
    core::CQuivexDoc doc(device.state);
    ReadAndCheck(record, device, doc);

    FUZZ_CHECK(doc.sweep.recordLength == s.recordLength && doc.sweep.rateIndex == s.rateIndex,
               "record of %d samples at rate %d read back as %d at %d",
               static_cast<int>(s.recordLength), s.rateIndex,
               static_cast<int>(doc.sweep.recordLength), doc.sweep.rateIndex);
    std::tm local{};
    char time[16] = "";
    char date[16] = "";
    if (localtime_r(&written.sweepTime, &local) != nullptr) {
        std::strftime(time, sizeof time, "%H:%M:%S", &local);
        std::strftime(date, sizeof date, "%m/%d/%y", &local);
    }
    FUZZ_CHECK(Near(doc.sweep.delaySeconds, s.delaySeconds), "delay %.9g read back as %.9g",
               static_cast<double>(s.delaySeconds), static_cast<double>(doc.sweep.delaySeconds));
    FUZZ_CHECK(doc.timeText == time && doc.dateText == date, "time %s %s read back as %s %s", time,
               date, doc.timeText.c_str(), doc.dateText.c_str());
    for (int c = 0; c < 2; ++c) {
        const auto ch = static_cast<std::size_t>(c);
        const core::ChannelSettings& w = written.channels[ch];
        const core::ChannelSettings& r = doc.channels[ch];
        FUZZ_CHECK(r.vdivIndex == w.vdivIndex && r.mode == w.mode && r.position == w.position &&
                       r.probeIndex == w.probeIndex &&
                       r.probeFactor == kProbeFactors[static_cast<std::size_t>(w.probeIndex)] &&
                       r.gain == w.gain && Near(r.offsetVolts, w.offsetVolts),
                   "channel %d settings read back differently (offset %.9g as %.9g, gain %g as %g)",
                   c, static_cast<double>(w.offsetVolts), static_cast<double>(r.offsetVolts),
                   static_cast<double>(w.gain), static_cast<double>(r.gain));
        const core::Measurements& wm = m[ch];
        const core::Measurements& rm = doc.loggedMeasurements[ch];
        const float wr[8] = {wm.vpp, wm.vrms, wm.vpk,    wm.vmin,
                             wm.vdc, wm.vdb,  wm.period, wm.frequency};
        const float rr[8] = {rm.vpp, rm.vrms, rm.vpk,    rm.vmin,
                             rm.vdc, rm.vdb,  rm.period, rm.frequency};
        for (int i = 0; i < 8; ++i) {
            FUZZ_CHECK(Near(rr[i], wr[i]), "channel %d reading %d: %.9g read back as %.9g", c, i,
                       static_cast<double>(wr[i]), static_cast<double>(rr[i]));
        }
        // Volts lost to six decimals and to single precision, in counts of the channel's scale:
        // rounded to the nearest count, a sample comes back as written while they stay below
        // half a count.
        const double scale = w.fullScaleMv[static_cast<std::size_t>(w.vdivIndex)] / (fsc * 500.0);
        for (int32_t i = 0; i < s.recordLength; ++i) {
            const int sample = written.sampleBuffers[ch][static_cast<std::size_t>(i)];
            const int back = doc.sampleBuffers[ch][static_cast<std::size_t>(i)];
            const double volts = std::fabs(sample * scale) + std::fabs(w.offsetVolts);
            const double slack =
                std::floor(0.5 + (5e-7 + 1e-6 * volts) / scale + 1e-6 * std::abs(sample));
            FUZZ_CHECK(std::abs(back - sample) <= slack, "channel %d sample %d: %d read back as %d",
                       c, static_cast<int>(i), sample, back);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseProgramLocale(); // the program writes and reads its logs in the user's locale
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    FuzzedDataProvider in(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        FuzzFile(in);
    } else {
        FuzzWriter(in);
    }
    return 0;
}

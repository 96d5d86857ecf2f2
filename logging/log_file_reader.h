#pragma once
// The steps of the log reader, with the way numbers are taken from a line as a parameter.
// The program's reader (log_reader.h) uses ColumnNumbers; the benchmark puts strtod and
// sscanf in its place to measure what the fast column numbers save.

#include "core/measurements.h"
#include "core/quivex_doc.h"
#include "logging/column_numbers.h"
#include "logging/log_lines.h"
#include "logging/log_record.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace logging {

// Where the reader finds its values (characters counted from 0): line 0 holds the channel
// count, the sample count, the delay, the time and the date; line 4 starts with the rate
// index; in lines 4 to 17 channel c's value follows the ", " at 5 + 14c, in the sample lines
// the one at 13 + 14c. Those are the places of fields of their format's width; see FieldColumn
// for wider ones.
inline constexpr std::size_t kChannelCountColumn = 7;
inline constexpr std::size_t kSampleCountColumn = 10;
inline constexpr std::size_t kDelayColumn = 30;
inline constexpr std::size_t kTimeColumn = 43;
inline constexpr std::size_t kTimeLength = 8;
inline constexpr std::size_t kDateColumn = 53;
inline constexpr std::size_t kDateLength = 9;
inline constexpr std::size_t kRateColumn = 0;
inline constexpr int kLogChannels = 2;
inline constexpr int kLogReadings = 8; // Vpp, Vrms, Vpk, Vmin, Vdc, Vdb, period, frequency

constexpr std::size_t HeaderColumn(int channel) {
    return 6 + 14 * static_cast<std::size_t>(channel);
}
constexpr std::size_t SampleColumn(int channel) {
    return 14 + 14 * static_cast<std::size_t>(channel);
}

// Where a field's number is read: from the blank after the line's `separator`-th ", " (channel
// c's field follows the (c + 1)-th in the header and sample lines). printf widens a field that
// does not fit its format (a frequency of 200 kHz in "%12f", -10 kV on a X1000 probe) and so
// moves every field after it; its separator moves with it. A line with fewer separators is
// read at `fixedColumn`, the field's place in the format.
inline std::size_t FieldColumn(std::string_view line, int separator, std::size_t fixedColumn) {
    std::size_t at = 0;
    for (int k = 0; k < separator; ++k) {
        at = line.find(", ", at);
        if (at == std::string_view::npos) {
            return fixedColumn;
        }
        ++at; // the blank after the comma
    }
    return at;
}
inline std::size_t HeaderFieldColumn(std::string_view line, int channel) {
    return FieldColumn(line, channel + 1, HeaderColumn(channel));
}
inline std::size_t SampleFieldColumn(std::string_view line, int channel) {
    return FieldColumn(line, channel + 1, SampleColumn(channel));
}

// How a reader takes numbers from its lines. Every line handed over is at most 80
// characters and followed by a NUL, so an implementation may point C library readers into it.
template <typename N>
concept LogNumberReader = requires(std::string_view line, std::size_t column, int channels,
                                   double* volts) {
    { N::DecimalAt(line, column) } -> std::same_as<double>;
    { N::IntegerAt(line, column) } -> std::same_as<int64_t>;
    // The voltages of channels 0 .. channels-1 of a sample line.
    { N::SampleVolts(line, channels, volts) } -> std::same_as<void>;
};

// The program's way: the column numbers of column_numbers.h.
struct ColumnNumbers {
    static double DecimalAt(std::string_view line, std::size_t column) {
        return logging::DecimalAt(line, column);
    }
    static int64_t IntegerAt(std::string_view line, std::size_t column) {
        return logging::IntegerAt(line, column);
    }
    static void SampleVolts(std::string_view line, int channels, double* volts) {
        // One walk along the separators for all channels.
        std::size_t at = 0;
        for (int c = 0; c < channels; ++c) {
            at = at == std::string_view::npos ? at : line.find(", ", at);
            const std::size_t column = at == std::string_view::npos ? SampleColumn(c) : ++at;
            volts[c] = logging::DecimalAt(line, column);
        }
    }
};

// The header's values as its columns give them, before any limit. The 16-bit fields keep the
// low 16 bits of the number, as a 16-bit field of the file's own program did.
struct LogHeader {
    struct Channel {
        int16_t vdivIndex = 0;
        std::array<float, kLogReadings> readings{};
        int16_t mode = 0;
        float gain = 0;
        float offsetVolts = 0;
        int16_t position = 0;
        int16_t probeFactor = 0;
    };
    int16_t sampleCount = 0;
    int channelCount = 0; // 0 .. 2
    float delaySeconds = 0;
    int16_t rateIndex = 0;
    std::array<Channel, kLogChannels> channels{};
    std::string timeText;
    std::string dateText;
};

// Up to `length` characters of a line from `column`, ending early at a NUL.
std::string TextAt(std::string_view line, std::size_t column, std::size_t length);

template <LogNumberReader Numbers>
LogHeader ParseLogHeader(const std::array<LogLine, kLogHeaderLines>& lines) {
    // Channel c's number of a header line.
    const auto int16At = [&](int line, int c) {
        const std::string_view text = lines[line].view();
        return static_cast<int16_t>(Numbers::IntegerAt(text, HeaderFieldColumn(text, c)));
    };
    const auto floatAt = [&](int line, int c) {
        const std::string_view text = lines[line].view();
        return static_cast<float>(Numbers::DecimalAt(text, HeaderFieldColumn(text, c)));
    };
    LogHeader header;
    const std::string_view first = lines[0].view();
    header.sampleCount = static_cast<int16_t>(Numbers::IntegerAt(first, kSampleCountColumn));
    header.channelCount = static_cast<int>(
        std::clamp<int64_t>(Numbers::IntegerAt(first, kChannelCountColumn), 0, kLogChannels));
    // The fields before it always fit their widths.
    header.delaySeconds = static_cast<float>(Numbers::DecimalAt(first, kDelayColumn));
    header.rateIndex = static_cast<int16_t>(Numbers::IntegerAt(lines[4].view(), kRateColumn));
    for (int c = 0; c < header.channelCount; ++c) {
        LogHeader::Channel& channel = header.channels[static_cast<std::size_t>(c)];
        channel.vdivIndex = int16At(4, c);
        for (int r = 0; r < kLogReadings; ++r) {
            channel.readings[static_cast<std::size_t>(r)] = floatAt(5 + r, c);
        }
        channel.mode = int16At(13, c);
        channel.gain = floatAt(14, c);
        channel.offsetVolts = floatAt(15, c);
        channel.position = int16At(16, c);
        channel.probeFactor = int16At(17, c);
    }
    header.timeText = TextAt(first, kTimeColumn, kTimeLength);
    header.dateText = TextAt(first, kDateColumn, kDateLength);
    return header;
}

// A sample's count from its logged voltage: the probe factor divided out, the offset taken
// away, divided by the volts per count and rounded to the nearest count. The writer's six
// decimals and single precision leave the volts a small fraction of a count off the count
// they were made from, to either side.
struct SampleConversion {
    float probe = 1;  // never 0
    float offset = 0; // volts
    float scale = 0;  // volts per count; 0 when the settings give none: every sample is 0

    int16_t SampleOf(double volts) const {
        if (scale == 0.0f) {
            return 0;
        }
        const auto v = static_cast<float>(volts);
        // v / 1 is v itself: the division is only made for a probe that is not X1.
        const float counts = ((probe == 1.0f ? v : v / probe) - offset) / scale;
        // Saturated: converting a float outside int16 (or NaN) to an integer is undefined.
        if (std::isnan(counts)) {
            return 0;
        }
        if (counts >= 32767.0f) {
            return 32767;
        }
        if (counts <= -32768.0f) {
            return -32768;
        }
        // The nearest count, halves away from zero as std::round has it, without a library
        // call: taking the integer part away from a float of this size is exact.
        const int whole = static_cast<int>(counts);
        const float rest = counts - static_cast<float>(whole);
        return static_cast<int16_t>(whole + (rest >= 0.5f ? 1 : 0) - (rest <= -0.5f ? 1 : 0));
    }
};

// Holds what the file gives the document until the whole file has been read, so that a read
// that fails leaves the document as it was.
class LogDocumentBuilder {
public:
    // Takes the header's values with the limits of log_reader.h, and the device tables and
    // conversions of the document's program state.
    LogDocumentBuilder(core::CQuivexDoc& document, LogHeader header);

    int32_t SampleCount() const { return sampleCount_; }
    int Channels() const { return channelCount_; }

    // Sample arrays of the live documents' size, all zero. Throws std::bad_alloc when memory
    // runs out.
    void AllocateSamples();

    // Sample `index` (below SampleCount()) of every channel from its logged voltage.
    void StoreSample(int32_t index, const double* volts) {
        for (int c = 0; c < channelCount_; ++c) {
            const auto ch = static_cast<std::size_t>(c);
            samples_[ch][static_cast<std::size_t>(index)] = conversions_[ch].SampleOf(volts[c]);
        }
    }

    // Hands everything to the document; cannot fail.
    void CommitTo(core::CQuivexDoc& document) noexcept;

private:
    std::array<core::ChannelSettings, kLogChannels> channels_;
    core::SweepSettings sweep_;
    core::MeasurementPair measurements_;
    std::string timeText_;
    std::string dateText_;
    std::array<std::vector<int16_t>, kLogChannels> samples_;
    std::array<SampleConversion, kLogChannels> conversions_{};
    int32_t sampleCount_ = 0;
    int channelCount_ = 0;
};

// Fills `document` from the log file at `path`; see ReadLogFile.
template <LogNumberReader Numbers>
bool ReadLogFileWith(core::CQuivexDoc& document, const std::string& path) {
    try {
        LogLineReader lines;
        if (!lines.Open(path)) {
            return false;
        }
        std::array<LogLine, kLogHeaderLines> header;
        std::string_view line;
        for (LogLine& copy : header) {
            if (!lines.Next(line)) {
                return false;
            }
            copy.Assign(line);
        }
        LogDocumentBuilder builder(document, ParseLogHeader<Numbers>(header));
        builder.AllocateSamples();
        if (builder.Channels() > 0) {
            // Lines are taken a batch at a time and converted after: the numbers of one line
            // do not wait for the divisions that turn the last line's numbers into counts.
            constexpr int32_t kBatch = 64;
            std::array<std::array<double, kLogChannels>, kBatch> volts{};
            for (int32_t first = 0; first < builder.SampleCount(); first += kBatch) {
                const int32_t count = std::min(kBatch, builder.SampleCount() - first);
                for (int32_t k = 0; k < count; ++k) {
                    if (!lines.Next(line)) {
                        return false;
                    }
                    Numbers::SampleVolts(line, builder.Channels(), volts[k].data());
                }
                for (int32_t k = 0; k < count; ++k) {
                    builder.StoreSample(first + k, volts[k].data());
                }
            }
        }
        builder.CommitTo(document);
        return true;
    } catch (const std::bad_alloc&) {
        return false; // the document is discarded; the process goes on
    }
}

} // namespace logging

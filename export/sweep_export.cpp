/*
 * Exports a document's sweep in three stages: the samples become times and volts, a format writer
 * builds the complete file as a byte string in memory, and only then is the destination replaced.
 * Refusals over format, rate or size return before the replacing step, so they leave an existing
 * file alone. The outcome comes back as a Result whose message says why an export failed.
 */
#include "export/sweep_export.h"

#include "core/quivex_doc.h"
#include "export/csv_text.h"
#include "export/sigrok_session.h"
#include "export/sweep_volts.h"
#include "export/wav_bytes.h"
#include "framework/replace_file.h"

#include <charconv>

namespace sweep_export {

namespace {

// Samples per channel whose WAV data chunk (8 bytes a sample) and session data files fit in
// 32-bit sizes with room for the headers.
constexpr std::size_t kMaxBinarySamples = (0xFFFFFFFFu - 4096) / 8;

// The names carry their article where they need one, because the messages place them directly
// after "as".
const char* FormatName(Format format) {
    switch (format) {
    case Format::Csv:
        return "CSV";
    case Format::Wav:
        return "WAV";
    case Format::Sigrok:
        return "a sigrok session";
    }
    return "an unknown format";
}

// "0.5 samples per second" for the message of a rate the file cannot hold.
std::string RateText(int32_t sampleIntervalNs) {
    // Handled apart because the division below needs a positive interval.
    if (sampleIntervalNs <= 0) {
        return "no sample rate (sample interval " + std::to_string(sampleIntervalNs) + " ns)";
    }
    char buffer[32];
    // An interval of 2000000000 ns gives 1e9 / 2e9 = 0.5.
    const double rate = 1e9 / static_cast<double>(sampleIntervalNs);
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, rate).ptr;
    return std::string(buffer, end) + " samples per second";
}

} // namespace

Result ExportSweep(const core::CQuivexDoc& doc, Format format, const std::string& path) {
    const SweepVolts sweep = ConvertSweep(doc);
    std::string bytes;
    if (format == Format::Csv) {
        bytes = CsvText(sweep);
    } else if (format == Format::Wav || format == Format::Sigrok) {
        // CSV skips this step since it writes a time for every sample; the other two store one
        // integer rate. 40000 ns gives 25000, while 3 ns has no whole rate and is refused.
        const std::optional<uint32_t> rate = WholeSampleRate(sweep.sampleIntervalNs);
        if (!rate) {
            return {false, std::string("cannot export ") + path + " as " + FormatName(format) +
                               ": it holds a whole number of samples per second, and this "
                               "sweep has " +
                               RateText(sweep.sampleIntervalNs) + "; CSV keeps every rate"};
        }
        // Both keep their sizes in 32 bits; no device sweep comes near that.
        if (sweep.seconds.size() > kMaxBinarySamples) {
            return {false, "cannot export " + path + " as " + FormatName(format) + ": " +
                               std::to_string(sweep.seconds.size()) +
                               " samples per channel do not fit its 32-bit sizes"};
        }
        bytes = format == Format::Wav ? WavBytes(sweep, *rate)
                                      : SigrokSessionBytes(sweep, *rate, doc.sweepTime);
    } else {
        return {false, "cannot export " + path + ": unknown format"};
    }

    std::string failure;
    framework::ReplaceOptions options;
    // Keeps the text of a failure report for the Result; if several arrive, the last one stays.
    // The lambda refers to the local `failure`, so `options` must not outlive this call.
    options.report = [&failure](const framework::ReplaceReport& report) {
        if (report.kind == framework::ReplaceReport::Kind::kFailure) {
            failure = report.Line();
        }
    };
    if (!framework::ReplaceFileContents(path, bytes, options)) {
        return {false, failure.empty() ? "cannot write " + path : failure};
    }
    return {true, {}};
}

} // namespace sweep_export

/*
 * Turns a document and its measurements into 18 header lines and then one line per sample, each
 * ended by CR LF. PrintfRecord formats onto a stream and works out the volts from raw counts
 * itself; PrintfRecordText runs it on a memory stream to get a string. The result is compared byte
 * for byte, so the float types and the order of the arithmetic count as much as the formats.
 */
#pragma once
// The log record written the plain way: one fprintf per field, straight from the format's
// printf strings. Tests compare the writer's bytes with it; the benchmark races against it.

#include "core/measurements.h"
#include "core/quivex_doc.h"
#include "logging/log_record.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace loggingtest {

// vdivIndex and the sample number index their arrays directly, so both must be in range. A
// recordLength of 0 gives the header alone.
inline void PrintfRecord(std::FILE* f, const core::CQuivexDoc& doc, const core::MeasurementPair& m,
                         int32_t fullScaleCounts) {
    const core::SweepSettings& s = doc.sweep;
    const auto& ch = doc.channels;
    std::tm local{};
    localtime_r(&doc.sweepTime, &local);
    char when[64];
    std::strftime(when, sizeof when, " %H:%M:%S  %m/%d/%y", &local);
    std::fprintf(f, "SWP0, %3d, %6d, %10ld, %10f,%s\r\n", 2, static_cast<int>(s.recordLength),
                 static_cast<long>(s.sampleIntervalNs), static_cast<double>(s.delaySeconds), when);
    std::fprintf(f, " %3d, %5d, %5d \r\n", s.triggerMode, s.triggerSource, s.triggerLevel);
    std::fprintf(f, " TITLE\r\n");
    std::fprintf(f, " COMMENT\r\n");
    std::fprintf(f, " %4d, %12d, %12d\r\n", s.rateIndex, ch[0].vdivIndex, ch[1].vdivIndex);
    // Each tag is five characters, which puts the first comma at column 5. %12f is only a minimum
    // width: a longer value pushes the rest of its line right.
    const auto values = [&](const char* tag, float a, float b) {
        std::fprintf(f, "%s, %12f, %12f\r\n", tag, static_cast<double>(a), static_cast<double>(b));
    };
    values(" Vpp ", m[0].vpp, m[1].vpp);
    values(" Vrms", m[0].vrms, m[1].vrms);
    values(" Vpk ", m[0].vpk, m[1].vpk);
    values(" Vmin", m[0].vmin, m[1].vmin);
    values(" Vdc ", m[0].vdc, m[1].vdc);
    values(" Vdb ", m[0].vdb, m[1].vdb);
    values(" Per.", m[0].period, m[1].period);
    values(" Frq.", m[0].frequency, m[1].frequency);
    std::fprintf(f, " Mode, %12d, %12d\r\n", ch[0].mode, ch[1].mode);
    values(" Vref", ch[0].gain, ch[1].gain);
    values(" Voff", ch[0].offsetVolts, ch[1].offsetVolts);
    std::fprintf(f, " Vert, %12d, %12d\r\n", ch[0].position, ch[1].position);
    std::fprintf(f, " PrbX, %12d, %12d\r\n", logging::ProbeFactorOf(ch[0]),
                 logging::ProbeFactorOf(ch[1]));

    const float dt = static_cast<float>(s.sampleIntervalNs) / 1e9f;
    const float k = (1.0f / 500.0f) / static_cast<float>(fullScaleCounts);
    float scale[2];
    float offset[2];
    float probe[2];
    for (int c = 0; c < 2; ++c) {
        // A stored gain of 0 scales as 1, though the Vref line above still prints the 0.
        const float gain = ch[c].gain == 0.0f ? 1.0f : ch[c].gain;
        scale[c] = static_cast<float>(ch[c].fullScaleMv[ch[c].vdivIndex]) * k * gain;
        offset[c] = ch[c].offsetVolts + ch[c].offsetCorrection;
        probe[c] = static_cast<float>(logging::ProbeFactorOf(ch[c]));
    }
    // The time is a running float sum, so its rounding builds up along the record; i * dt could
    // print other digits.
    float t = s.delaySeconds;
    for (int32_t i = 0; i < s.recordLength; ++i) {
        std::fprintf(f, " %12f", static_cast<double>(t));
        t += dt;
        for (int c = 0; c < 2; ++c) {
            // At 0.0234375 volts per count, 10 counts with no offset and probe factor 1 print as
            // 0.234375.
            const float v = static_cast<float>(doc.sampleBuffers[c][i]) * scale[c] + offset[c];
            std::fprintf(f, ", %12f", static_cast<double>(v * probe[c]));
        }
        std::fprintf(f, "\r\n");
    }
}

// The same record as a string.
inline std::string PrintfRecordText(const core::CQuivexDoc& doc, const core::MeasurementPair& m,
                                    int32_t fullScaleCounts) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&data, &size);
    PrintfRecord(f, doc, m, fullScaleCounts);
    // Closing the stream brings data and size up to date, so the string is built after it; the
    // buffer is then ours to free.
    std::fclose(f);
    std::string text(data, size);
    std::free(data);
    return text;
}

} // namespace loggingtest

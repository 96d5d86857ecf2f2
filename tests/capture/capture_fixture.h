#pragma once
// What the tests of quivex-capture share: a configuration file as Save CFG writes it, and
// reading a log file back as the windowed program replays it.

#include "config/configuration_text.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/units.h"
#include "logging/log_reader.h"
#include "support/temp_dir.h"

#include <fstream>
#include <memory>
#include <string>

namespace capturetest {

// The settings of the configuration file: 1 us per sample (a block rate, so a sweep takes two
// steps), both channels DC, channel 1 at 1 V/div (3 V full scale), channel 2 at 2 V/div.
inline constexpr int kRateIndex = 19;
inline constexpr int kSampleIntervalNs = 1000;
inline constexpr int kVdiv[2] = {3, 2};

// Writes the configuration with `recordLength` samples to `path`, as Save CFG would.
inline void WriteConfiguration(const std::string& path, int recordLength,
                               int rateIndex = kRateIndex,
                               int sampleIntervalNs = kSampleIntervalNs) {
    core::ProgramState state;
    core::CQuivexDoc document(state);
    document.sweep.rateIndex = static_cast<int16_t>(rateIndex);
    document.sweep.recordLength = recordLength;
    document.sweep.sampleIntervalNs = sampleIntervalNs;
    for (int c = 0; c < 2; ++c) {
        document.channels[c].channel = static_cast<int16_t>(c);
        document.channels[c].coupling = 1;
        document.channels[c].vdivIndex = static_cast<int16_t>(kVdiv[c]);
    }
    std::ofstream(path, std::ios::binary) << config::FormatConfiguration(document);
}

// A log file read back as Log View reads it; null when it does not read.
struct Replay {
    core::ProgramState state;
    core::CQuivexDoc document{state};
};
inline std::unique_ptr<Replay> ReplayLog(const std::string& path) {
    auto replay = std::make_unique<Replay>();
    logging::LogReader reader;
    if (!replay->document.OnOpenDocument(path, reader)) {
        return nullptr;
    }
    return replay;
}

} // namespace capturetest

#pragma once
// Live documents with chosen settings and samples, for record tests.

#include "core/program_state.h"
#include "core/quivex_doc.h"

#include <cmath>
#include <ctime>
#include <memory>

namespace loggingtest {

// 14:05:09 on 4 March 1999, local time.
inline std::time_t ExampleTime() {
    std::tm t{};
    t.tm_year = 99;
    t.tm_mon = 2;
    t.tm_mday = 4;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

struct LiveDocument {
    core::ProgramState state;
    std::unique_ptr<core::CQuivexDoc> doc = std::make_unique<core::CQuivexDoc>(state);

    LiveDocument() {
        doc->OnNewDocument();
        doc->channels[1].channel = 1;
        doc->sweepTime = ExampleTime();
    }
    core::CQuivexDoc& operator*() { return *doc; }
    core::CQuivexDoc* operator->() { return doc.get(); }

    // Channel 1 a sine of `amplitude` counts, channel 2 its negative half, over the record.
    void FillSine(int amplitude, int periodSamples) {
        for (std::size_t i = 0; i < doc->sampleBuffers[0].size(); ++i) {
            const double phase = 2 * M_PI * static_cast<double>(i) / periodSamples;
            const auto s = static_cast<int16_t>(std::lround(amplitude * std::sin(phase)));
            doc->sampleBuffers[0][i] = s;
            doc->sampleBuffers[1][i] = static_cast<int16_t>(-s / 2);
        }
    }
};

} // namespace loggingtest

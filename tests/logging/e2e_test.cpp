// End to end: the real driver library and its emulated digitiser capture a sine, the
// acquisition step measures it and logs it, and the file read back holds what the document
// and the measurements say.

#include "logging/log_writer.h"
#include "support/emulated_digitiser.h"
#include "support/temp_dir.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

// Captures two sweeps of an emulated signal through the acquisition cycle with logging switched
// on, then checks the measurements in the program state and the text of the second log file
// against each other. The digitiser has to be open and started, and the writer configured, before
// the cycle runs. The helpers cut the file into lines at CR LF, read numbers by column and format
// expected readings with the same padding as the file.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the file must end in CR LF";
    return lines;
}

// A column at or past the end of the line gives 0.0 instead of a read outside the string. strtod
// skips the leading blanks of a field and stops at the comma after it.
double NumberAt(const std::string& line, std::size_t column) {
    return column < line.size() ? std::strtod(line.c_str() + column, nullptr) : 0.0;
}

std::string Fixed(float v) {
    char text[64];
    std::snprintf(text, sizeof text, "%12f", static_cast<double>(v));
    return text;
}

TEST(LoggingEndToEnd, LogsAMeasuredSineFromTheEmulator) {
    testsupport::TempDir dir;
    coretest::EmulatedDigitiser digitiser;
    ASSERT_NO_FATAL_FAILURE(digitiser.Open());
    digitiser.Start();
    core::ProgramState& state = digitiser.state;
    const core::CQuivexDoc& live = digitiser.live;

    logging::LogWriter writer(state);
    writer.logFileName = dir / "log00000";
    writer.loggingOn = 1;
    core::AcquisitionCycle cycle(state, digitiser.api, &writer);
    const int completed = digitiser.CompleteTwoSweeps(cycle);
    ASSERT_EQ(completed, 2) << "no sweep completed within 20 s";

    // Both sweeps were logged, the second to the next name.
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"log00000.000", "log00000.001"}));
    ASSERT_EQ(writer.logFileName, dir / "log00000.001");

    const core::Measurements& m = state.liveMeasurements[0];
    // 15000 mV / 500 / 256 is 0.1171875 V per count, the resolution that the voltage tolerances
    // below are built on.
    const float voltsPerCount = 15000.0f / 500 / 256;
    EXPECT_NEAR(m.period, 0.02f, 40e-6f);
    // One 40 us sample of error in a 20 ms period is 0.2 %, so the frequency may be off by 0.1 Hz.
    EXPECT_NEAR(m.frequency, 50.0f, 50.0f * 40e-6f / 0.02f);
    EXPECT_NEAR(m.vrms, 10.0f / std::sqrt(2.0f), voltsPerCount);

    const std::vector<std::string> lines = Lines(testsupport::ReadFile(writer.logFileName));
    // 18 header lines come before the samples, so sample i is at index 18 + i.
    ASSERT_EQ(lines.size(), 18u + 2000u);
    EXPECT_EQ(lines[0].substr(0, 43), "SWP0,   2,   2000,      40000,   0.000000, ");
    EXPECT_EQ(lines[0].substr(43, 8), live.timeText);
    EXPECT_EQ(lines[0].substr(53), live.dateText);
    EXPECT_EQ(lines[4], "   14,            1,            0");
    EXPECT_EQ(lines[6], " Vrms, " + Fixed(m.vrms) + ", " + Fixed(state.liveMeasurements[1].vrms));
    EXPECT_EQ(lines[11], " Per., " + Fixed(m.period) + ", " + Fixed(0.0f));
    EXPECT_EQ(lines[12].substr(0, 19), " Frq., " + Fixed(m.frequency));
    EXPECT_NEAR(NumberAt(lines[6], 7), 10.0 / std::sqrt(2.0), voltsPerCount);
    EXPECT_NEAR(NumberAt(lines[12], 7), 50.0, 0.1);

    // Sample lines: time, then each channel's counts in volts (10 V/div on channel 2).
    const float scale[2] = {voltsPerCount, 30000.0f / 500 / 256};
    double peak = 0;
    for (const int i : {0, 1, 250, 1000, 1999}) {
        const std::string& line = lines[18 + i];
        EXPECT_NEAR(NumberAt(line, 0), 40e-6 * i, 1e-6) << "sample " << i;
        for (int c = 0; c < 2; ++c) {
            // Separators sit at columns 13 and 27, values at 15 and 29.
            EXPECT_EQ(line.substr(13 + 14 * c, 2), ", ");
            EXPECT_NEAR(NumberAt(line, 15 + 14 * c), live.sampleBuffers[c][i] * scale[c], 1e-6)
                << "sample " << i << " channel " << c;
        }
    }
    for (int i = 0; i < 2000; ++i) {
        peak = std::max(peak, std::abs(NumberAt(lines[18 + i], 15)));
    }
    EXPECT_NEAR(peak, 10.0, 2 * voltsPerCount) << "the logged sine keeps its amplitude";
}

} // namespace

// End to end: a sweep captured from the emulated digitiser through the real driver library,
// exported as CSV, WAV and a sigrok session; sigrok-cli and soxi read it back with the
// captured signal's rate and volts.

#include "export_fixture.h"
#include "support/emulated_digitiser.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using exporttest::CsvNumbers;
using exporttest::Lines;
using exporttest::Quoted;
using exporttest::ReadAll;
using exporttest::RunCommand;
using exporttest::Tool;
using exporttest::WavFloats;
using sweep_export::ExportSweep;
using sweep_export::Format;

TEST(ExportEndToEnd, ACapturedSweepOpensInSigrokCliAndSox) {
    const auto cli = Tool(QUIVEX_SIGROK_CLI, "sigrok-cli");
    const auto soxi = Tool(QUIVEX_SOXI, "soxi");
    // A missing reader fails the test instead of skipping it. Both lookups have run by now, so
    // each missing tool has printed its own message.
    ASSERT_TRUE(cli && soxi);
    testsupport::TempDir dir;
    coretest::EmulatedDigitiser digitiser;
    // A fatal assertion inside Open returns from Open alone; this macro is what ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(digitiser.Open());
    digitiser.Start();
    core::AcquisitionCycle cycle(digitiser.state, digitiser.api, nullptr);
    ASSERT_EQ(digitiser.CompleteTwoSweeps(cycle), 2) << "no sweep completed within 20 s";
    const core::CQuivexDoc& live = digitiser.live;
    // At 40000 ns a sample the rate is 25000 per second, which both readers must report below.
    // 2000 samples then span 80 ms, four periods of 50 Hz, so the sweep holds both peaks.
    ASSERT_EQ(live.sweep.sampleIntervalNs, 40000);

    for (const auto& [format, name] :
         {std::pair{Format::Csv, "sweep.csv"}, std::pair{Format::Wav, "sweep.wav"},
          std::pair{Format::Sigrok, "sweep.sr"}}) {
        const sweep_export::Result r = ExportSweep(live, format, dir / name);
        ASSERT_TRUE(r.ok) << name << ": " << r.message;
    }

    // The CSV: 50 Hz of 10 V amplitude on channel 1, nothing on channel 2.
    const std::vector<std::string> csv = Lines(ReadAll(dir / "sweep.csv"));
    // One heading line and 2000 samples, so line i holds sample i - 1.
    ASSERT_EQ(csv.size(), 2001u);
    std::vector<std::vector<double>> rows;
    double high = -1e9;
    double low = 1e9;
    for (std::size_t i = 1; i < csv.size(); ++i) {
        const auto numbers = CsvNumbers(csv[i]);
        ASSERT_TRUE(numbers && numbers->size() == 3) << csv[i];
        rows.push_back(*numbers);
        high = std::max(high, (*numbers)[1]);
        low = std::min(low, (*numbers)[1]);
        EXPECT_LT(std::abs((*numbers)[2]), 0.5) << "sample " << i - 1;
    }
    EXPECT_NEAR(high, 10.0, 1.0);
    EXPECT_NEAR(low, -10.0, 1.0);
    // Time starts at 0, so the last sample lies 1999 intervals in, at 0.07996 s.
    EXPECT_DOUBLE_EQ(rows[1999][0], 1999 * 40e-6);

    EXPECT_EQ(RunCommand(*soxi + " -r " + Quoted(dir / "sweep.wav")).out, "25000\n");
    // soxi counts samples per channel here, hence 2000 and not the 4000 floats of the data chunk.
    EXPECT_EQ(RunCommand(*soxi + " -s " + Quoted(dir / "sweep.wav")).out, "2000\n");

    const exporttest::Run show =
        RunCommand(*cli + " -i " + Quoted(dir / "sweep.sr") + " --show 2>&1");
    EXPECT_NE(show.out.find("Samplerate: 25000\n"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("Analog sample count: 2000"), std::string::npos) << show.out;
    const exporttest::Run back = RunCommand(*cli + " -i " + Quoted(dir / "sweep.sr") +
                                            " -O wav -o " + Quoted(dir / "back.wav") + " 2>&1");
    ASSERT_EQ(back.status, 0) << back.out;
    // sigrok-cli's samples and the WAV's are the CSV's volts, bit for bit.
    const std::vector<float> fromSigrok = WavFloats(ReadAll(dir / "back.wav"));
    const std::vector<float> fromWav = WavFloats(ReadAll(dir / "sweep.wav"));
    // Two interleaved channels: sample i of channel c is float 2 * i + c, but CSV column c + 1,
    // since column 0 is the time.
    ASSERT_EQ(fromSigrok.size(), 4000u);
    ASSERT_EQ(fromWav.size(), 4000u);
    for (std::size_t i = 0; i < 2000; ++i) {
        for (std::size_t c = 0; c < 2; ++c) {
            // Exact equality requires the CSV to print enough digits for a double to land on the
            // float's own value. A shortened 0.1 would fail, because 0.1f widens to about
            // 0.1000000015.
            ASSERT_EQ(static_cast<double>(fromSigrok[2 * i + c]), rows[i][c + 1]) << i;
            ASSERT_EQ(static_cast<double>(fromWav[2 * i + c]), rows[i][c + 1]) << i;
        }
    }
}

} // namespace

// A replayed log document exports as a live one does: its CSV holds the volts of the log file
// it came from, and its WAV and sigrok session the same floats as its CSV.

#include "export_fixture.h"
#include "logging/log_reader.h"
#include "logging/log_record.h"
#include "support/scripted_driver.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using exporttest::CsvNumbers;
using exporttest::Doc;
using exporttest::Lines;
using exporttest::ReadAll;
using exporttest::WavFloats;
using sweep_export::ExportSweep;
using sweep_export::Format;

TEST(ReplayExport, ExportsTheVoltsOfItsLogFile) {
    testsupport::TempDir dir;
    Doc live(500);
    live.doc.channels[0].vdivIndex = 2;
    live.doc.channels[1].vdivIndex = 4;
    live.doc.channels[1].probeIndex = 1;
    live.doc.channels[1].offsetVolts = 0.25f;
    live.doc.sweep.rateIndex = 15;
    live.doc.sweep.sampleIntervalNs = 20000;
    std::string record;
    logging::FormatLogRecord(live.doc, live.doc.loggedMeasurements, 256, record);
    const std::string log = dir / "log00000.000";
    std::ofstream(log, std::ios::binary) << record;

    // The reader takes the sample interval from the device's rate table.
    coretest::TestDevice device;
    core::ProgramState state;
    state.deviceInfo = &device.info;
    core::CQuivexDoc replay(state);
    ASSERT_TRUE(logging::ReadLogFile(replay, log));
    ASSERT_EQ(replay.sweep.sampleIntervalNs, 20000);
    ASSERT_TRUE(ExportSweep(replay, Format::Csv, dir / "replay.csv").ok);
    ASSERT_TRUE(ExportSweep(replay, Format::Wav, dir / "replay.wav").ok);

    // The log's sample lines: time and both voltages with six decimals.
    const std::vector<std::string> logLines = Lines(ReadAll(log));
    const std::vector<std::string> csv = Lines(ReadAll(dir / "replay.csv"));
    const std::vector<float> wav = WavFloats(ReadAll(dir / "replay.wav"));
    ASSERT_EQ(logLines.size(), 18u + 500u);
    ASSERT_EQ(csv.size(), 1u + 500u);
    ASSERT_EQ(wav.size(), 1000u);
    // One count of each channel in volts: 1.5 V / 128 and 15 V / 128 x 10.
    const double count[2] = {6.0 / 128, 1.5 / 128 * 10};
    int exact = 0;
    for (std::size_t i = 0; i < 500; ++i) {
        double logged[3];
        ASSERT_EQ(std::sscanf(logLines[18 + i].c_str(), "%lf, %lf, %lf", &logged[0], &logged[1],
                              &logged[2]),
                  3)
            << logLines[18 + i];
        const auto exported = CsvNumbers(csv[1 + i]);
        ASSERT_TRUE(exported && exported->size() == 3) << csv[1 + i];
        EXPECT_NEAR((*exported)[0], logged[0], 1e-6) << "time of sample " << i;
        for (std::size_t c = 0; c < 2; ++c) {
            // The reader takes each sample back from volts with six decimals, truncated
            // toward zero, so a sample may come back one count off; never more.
            EXPECT_NEAR((*exported)[c + 1], logged[c + 1], count[c] + 1e-5)
                << "sample " << i << " channel " << c;
            exact += std::abs((*exported)[c + 1] - logged[c + 1]) <= 1e-5 ? 1 : 0;
        }
        ASSERT_EQ(static_cast<double>(wav[2 * i]), (*exported)[1]) << i;
        ASSERT_EQ(static_cast<double>(wav[2 * i + 1]), (*exported)[2]) << i;
    }
    // Most samples come back exactly: a volts error that the tolerance hides would not.
    EXPECT_GT(exact, 900);
}

} // namespace

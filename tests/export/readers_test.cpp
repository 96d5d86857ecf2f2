// WAV files and sigrok sessions read back by the tools they are written for: soxi and sox for
// WAV, sigrok-cli for sessions. Both hold whole sample rates only; every rate of the device
// table is tried.

#include "export_fixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using exporttest::Doc;
using exporttest::ExpectedVolts;
using exporttest::Lines;
using exporttest::Quoted;
using exporttest::ReadAll;
using exporttest::RunCommand;
using exporttest::Tool;
using exporttest::WavFloats;
using sweep_export::ExportSweep;
using sweep_export::Format;

// The samples per second of each rate of the device table (ns per sample), 0 for the
// fractional ones.
constexpr std::pair<int32_t, long> kRates[] = {
    {2000000000, 0}, {1000000000, 1}, {400000000, 0},  {200000000, 5},  {100000000, 10},
    {40000000, 25},  {20000000, 50},  {10000000, 100}, {4000000, 250},  {2000000, 500},
    {1000000, 1000}, {400000, 2500},  {200000, 5000},  {100000, 10000}, {40000, 25000},
    {20000, 50000},  {10000, 100000}, {4000, 250000},  {2000, 500000},  {1000, 1000000},
};

std::string Soxi(const std::string& soxi, const char* option, const std::string& path) {
    const exporttest::Run run = RunCommand(soxi + " " + option + " " + Quoted(path) + " 2>&1");
    std::string out = run.out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return run.status == 0 ? out : "soxi failed: " + out;
}

// sigrok-cli's "--show" of a session: "Samplerate", "Channels", "Analog sample count" and the
// channel lines, as key and value.
std::map<std::string, std::string> SigrokShow(const std::string& cli, const std::string& path) {
    std::map<std::string, std::string> out;
    const exporttest::Run run = RunCommand(cli + " -i " + Quoted(path) + " --show 2>&1");
    out["status"] = std::to_string(run.status);
    for (const std::string& line : Lines(run.out)) {
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos) {
            out[line.substr(0, colon)] = line.substr(colon + 2);
        }
    }
    return out;
}

// The samples of a session as sigrok-cli hands them on, through its own float WAV output.
std::vector<float> SigrokSamples(const std::string& cli, const std::string& path,
                                 const std::string& scratch) {
    const exporttest::Run run =
        RunCommand(cli + " -i " + Quoted(path) + " -O wav -o " + Quoted(scratch) + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.out;
    return WavFloats(ReadAll(scratch));
}

// Volts that stay inside +-1 V, where sox keeps float samples unclipped.
void WithinOneVolt(core::CQuivexDoc& doc) {
    doc.channels[0].vdivIndex = 5; // 600 mV full scale
    doc.channels[1].vdivIndex = 6;
    doc.channels[1].gain = 1.5f;
    doc.channels[1].offsetVolts = -0.2f;
    doc.sweep.sampleIntervalNs = 200000;
}

TEST(WavExport, SoxReadsTheHeaderAndTheVolts) {
    const auto soxi = Tool(QUIVEX_SOXI, "soxi");
    const auto sox = Tool(QUIVEX_SOX, "sox");
    ASSERT_TRUE(soxi && sox);
    testsupport::TempDir dir;
    Doc d;
    WithinOneVolt(d.doc);
    const std::string path = dir / "sweep.wav";
    const sweep_export::Result r = ExportSweep(d.doc, Format::Wav, path);
    ASSERT_TRUE(r.ok) << r.message;

    EXPECT_EQ(Soxi(*soxi, "-c", path), "2");
    EXPECT_EQ(Soxi(*soxi, "-r", path), "5000");
    EXPECT_EQ(Soxi(*soxi, "-s", path), "300");
    EXPECT_EQ(Soxi(*soxi, "-b", path), "32");
    EXPECT_EQ(Soxi(*soxi, "-e", path), "Floating Point PCM");

    const exporttest::Run dat = RunCommand(*sox + " " + Quoted(path) + " -t dat - 2>&1");
    ASSERT_EQ(dat.status, 0) << dat.out;
    std::size_t i = 0;
    for (const std::string& line : Lines(dat.out)) {
        if (line.empty() || line[0] == ';') {
            continue;
        }
        double t = 0;
        double v0 = 0;
        double v1 = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf", &t, &v0, &v1), 3) << line;
        ASSERT_LT(i, 300u);
        EXPECT_NEAR(t, static_cast<double>(i) / 5000.0, 1e-9);
        EXPECT_NEAR(v0, ExpectedVolts(d.doc, 0, i), 1e-7) << "sample " << i;
        EXPECT_NEAR(v1, ExpectedVolts(d.doc, 1, i), 1e-7) << "sample " << i;
        ++i;
    }
    EXPECT_EQ(i, 300u);
}

// Volts beyond +-1 V are kept as they are: the samples are the float volts, bit for bit.
TEST(WavExport, HoldsVoltsBeyondOneVoltUnscaled) {
    testsupport::TempDir dir;
    Doc d;
    d.doc.channels[1].probeIndex = 3; // X100: hundreds of volts
    ASSERT_TRUE(ExportSweep(d.doc, Format::Wav, dir / "big.wav").ok);
    const std::vector<float> samples = WavFloats(ReadAll(dir / "big.wav"));
    ASSERT_EQ(samples.size(), 600u);
    for (std::size_t i = 0; i < 300; ++i) {
        ASSERT_EQ(samples[2 * i], ExpectedVolts(d.doc, 0, i)) << i;
        ASSERT_EQ(samples[2 * i + 1], ExpectedVolts(d.doc, 1, i)) << i;
    }
}

TEST(SigrokExport, SigrokCliReadsTheRateAndTheVolts) {
    const auto cli = Tool(QUIVEX_SIGROK_CLI, "sigrok-cli");
    ASSERT_TRUE(cli);
    testsupport::TempDir dir;
    Doc d;
    d.doc.channels[0].probeIndex = 2;
    d.doc.channels[1].gain = 0.75f;
    d.doc.channels[1].offsetVolts = 1.5f;
    d.doc.sweep.sampleIntervalNs = 4000;
    const std::string path = dir / "sweep.sr";
    const sweep_export::Result r = ExportSweep(d.doc, Format::Sigrok, path);
    ASSERT_TRUE(r.ok) << r.message;

    std::map<std::string, std::string> show = SigrokShow(*cli, path);
    EXPECT_EQ(show["status"], "0");
    EXPECT_EQ(show["Samplerate"], "250000");
    EXPECT_EQ(show["Channels"], "2");
    EXPECT_EQ(show["- CH1"], "analog");
    EXPECT_EQ(show["- CH2"], "analog");
    EXPECT_EQ(show["Analog sample count"], "300");

    const std::vector<float> samples = SigrokSamples(*cli, path, dir / "back.wav");
    ASSERT_EQ(samples.size(), 600u);
    for (std::size_t i = 0; i < 300; ++i) {
        ASSERT_EQ(samples[2 * i], ExpectedVolts(d.doc, 0, i)) << i;
        ASSERT_EQ(samples[2 * i + 1], ExpectedVolts(d.doc, 1, i)) << i;
    }
}

// Every rate of the device table: the whole ones are written at their rate, the fractional
// ones are refused with a message and leave no file, nor touch one that was there.
TEST(SweepExport, WritesWholeRatesAndRefusesFractionalOnes) {
    const auto soxi = Tool(QUIVEX_SOXI, "soxi");
    const auto cli = Tool(QUIVEX_SIGROK_CLI, "sigrok-cli");
    ASSERT_TRUE(soxi && cli);
    testsupport::TempDir dir;
    for (const auto& [ns, rate] : kRates) {
        SCOPED_TRACE(ns);
        Doc d(60);
        d.doc.sweep.sampleIntervalNs = ns;
        EXPECT_TRUE(ExportSweep(d.doc, Format::Csv, dir / "rate.csv").ok);

        const std::string wav = dir / "rate.wav";
        const std::string sr = dir / "rate.sr";
        std::filesystem::remove(wav);
        std::filesystem::remove(sr);
        if (rate == 0) {
            dir.Touch("kept.wav", "old");
            dir.Touch("kept.sr", "old");
        }
        const sweep_export::Result w =
            ExportSweep(d.doc, Format::Wav, rate == 0 ? dir / "kept.wav" : wav);
        const sweep_export::Result s =
            ExportSweep(d.doc, Format::Sigrok, rate == 0 ? dir / "kept.sr" : sr);
        if (rate != 0) {
            ASSERT_TRUE(w.ok) << w.message;
            ASSERT_TRUE(s.ok) << s.message;
            EXPECT_EQ(std::strtod(Soxi(*soxi, "-r", wav).c_str(), nullptr),
                      static_cast<double>(rate));
            std::map<std::string, std::string> show = SigrokShow(*cli, sr);
            const double shown = std::strtod(show["Samplerate"].c_str(), nullptr);
            const std::string unit = show["Samplerate"].substr(show["Samplerate"].find(' ') + 1);
            EXPECT_EQ(show["Analog sample count"], "60");
            EXPECT_EQ(std::lround(shown * (unit == "kHz"   ? 1e3
                                           : unit == "MHz" ? 1e6
                                                           : 1)),
                      rate)
                << show["Samplerate"];
        } else {
            const std::string fraction = ns == 2000000000 ? "0.5" : "2.5";
            for (const sweep_export::Result* res : {&w, &s}) {
                EXPECT_FALSE(res->ok);
                EXPECT_NE(res->message.find(fraction + " samples per second"), std::string::npos)
                    << res->message;
            }
            EXPECT_EQ(ReadAll(dir / "kept.wav"), "old");
            EXPECT_EQ(ReadAll(dir / "kept.sr"), "old");
        }
    }
    EXPECT_EQ(dir.Names(),
              (std::set<std::string>{"kept.sr", "kept.wav", "rate.csv", "rate.sr", "rate.wav"}));
}

// Malformed record lengths give files of the samples there are, which the tools still read.
TEST(SweepExport, MalformedRecordLengthsStillGiveReadableFiles) {
    const auto soxi = Tool(QUIVEX_SOXI, "soxi");
    const auto cli = Tool(QUIVEX_SIGROK_CLI, "sigrok-cli");
    ASSERT_TRUE(soxi && cli);
    const std::pair<int32_t, int> cases[] = {{0, 0}, {-5, 0}, {40000, 300}};
    testsupport::TempDir dir;
    for (const auto& [length, samples] : cases) {
        SCOPED_TRACE(length);
        Doc d;
        d.doc.sweep.recordLength = length;
        ASSERT_TRUE(ExportSweep(d.doc, Format::Wav, dir / "bad.wav").ok);
        ASSERT_TRUE(ExportSweep(d.doc, Format::Sigrok, dir / "bad.sr").ok);
        EXPECT_EQ(Soxi(*soxi, "-s", dir / "bad.wav"), std::to_string(samples));
        std::map<std::string, std::string> show = SigrokShow(*cli, dir / "bad.sr");
        EXPECT_EQ(show["status"], "0");
        EXPECT_EQ(show["Channels"], "2");
        if (samples > 0) {
            EXPECT_EQ(show["Analog sample count"], std::to_string(samples));
        }
    }
}

} // namespace

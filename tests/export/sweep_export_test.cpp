// The sweep export on its own: CSV text read back exactly in any locale, the conversion of
// samples to volts, the sample count of malformed documents, and paths that cannot be written.

#include "export/zip_archive.h"
#include "export_fixture.h"

#include <clocale>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <locale>

namespace {

using exporttest::CsvNumbers;
using exporttest::Doc;
using exporttest::ExpectedVolts;
using exporttest::Lines;
using exporttest::ReadAll;
using sweep_export::ExportSweep;
using sweep_export::Format;

// Switches the process to a locale for one test and back.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
        active_ = std::setlocale(LC_ALL, name) != nullptr;
        if (active_) {
            std::locale::global(std::locale(name));
        }
    }
    ~LocaleScope() {
        std::setlocale(LC_ALL, previous_.c_str());
        std::locale::global(std::locale::classic());
    }
    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

TEST(CsvExport, ReadsBackAsTheVoltsExactlyInEveryLocale) {
    for (const char* locale : {"C", "de_DE.utf8"}) {
        SCOPED_TRACE(locale);
        LocaleScope scope(locale);
        ASSERT_TRUE(scope.active()) << "locale " << locale << " is not installed";
        char decimal[8];
        std::snprintf(decimal, sizeof decimal, "%.1f", 0.5);
        if (std::string(locale) != "C") {
            ASSERT_STREQ(decimal, "0,5") << "the locale does not use a decimal comma";
        }

        Doc d;
        core::CQuivexDoc& doc = d.doc;
        doc.sweep.delaySeconds = 0.5f;
        doc.sweep.sampleIntervalNs = 1000;
        doc.channels[0].vdivIndex = 3;
        doc.channels[0].gain = 1.25f;
        doc.channels[0].offsetVolts = 0.1f;
        doc.channels[0].offsetCorrection = -0.025f;
        doc.channels[1].vdivIndex = 6;
        doc.channels[1].probeIndex = 1; // X10; gain 0 counts as 1

        testsupport::TempDir dir;
        const std::string path = dir / "sweep.csv";
        const sweep_export::Result r = ExportSweep(doc, Format::Csv, path);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(doc.channels[1].gain, 0.0f) << "the document must not change";

        const std::vector<std::string> lines = Lines(ReadAll(path));
        ASSERT_EQ(lines.size(), 301u);
        EXPECT_EQ(lines[0], "time (s),CH 1 (V),CH 2 (V)");
        for (std::size_t i = 0; i < 300; ++i) {
            const auto numbers = CsvNumbers(lines[i + 1]);
            ASSERT_TRUE(numbers && numbers->size() == 3)
                << "line " << i + 1 << ": " << lines[i + 1];
            EXPECT_EQ((*numbers)[0], 0.5 + static_cast<double>(i) * 1000 / 1e9) << "sample " << i;
            for (std::size_t c = 0; c < 2; ++c) {
                // Exactly the float.
                ASSERT_EQ((*numbers)[c + 1], static_cast<double>(ExpectedVolts(doc, c, i)))
                    << "sample " << i << " channel " << c;
            }
        }
    }
}

// Times are the doubles nearest to the whole-nanosecond times: 3 x 40 us reads 0.00012.
TEST(CsvExport, TimesAreTheNearestDoubles) {
    testsupport::TempDir dir;
    Doc t(4);
    t.doc.sweep.sampleIntervalNs = 40000;
    ASSERT_TRUE(ExportSweep(t.doc, Format::Csv, dir / "times.csv").ok);
    EXPECT_EQ(Lines(ReadAll(dir / "times.csv"))[4].substr(0, 8), "0.00012,");
}

// One sample through each setting that changes its volts, against values worked out by hand.
TEST(CsvExport, AppliesRangeGainOffsetAndProbe) {
    struct Case {
        const char* name;
        int16_t vdiv;
        int16_t probe;
        float gain;
        float offset;
        int16_t sample;
        double volts;
    };
    const Case cases[] = {
        {"full scale at 10 V/div", 0, 0, 0.0f, 0.0f, 128, 30.0},
        {"X10 at 1 V/div", 3, 1, 1.0f, 0.0f, -64, -15.0},
        {"gain and offset", 7, 0, 2.0f, 0.5f, 64, 0.65},
        {"offset times the probe", 4, 2, 1.0f, -0.25f, 0, -5.0},
        {"X1000", 5, 5, 1.0f, 0.0f, 32, 150.0},
        {"V/div step outside the table", 15, 0, 1.0f, 0.5f, 100, 0.5},
        {"probe outside the table", 0, 6, 1.0f, 0.5f, 100, 0.0},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc d(4);
        d.doc.channels[1].vdivIndex = c.vdiv;
        d.doc.channels[1].probeIndex = c.probe;
        d.doc.channels[1].gain = c.gain;
        d.doc.channels[1].offsetVolts = c.offset;
        d.doc.sampleBuffers[1][2] = c.sample;
        ASSERT_TRUE(ExportSweep(d.doc, Format::Csv, dir / "one.csv").ok);
        const auto numbers = CsvNumbers(Lines(ReadAll(dir / "one.csv"))[3]);
        ASSERT_TRUE(numbers);
        EXPECT_NEAR((*numbers)[2], c.volts, 1e-6 * std::max(1.0, std::abs(c.volts)));
    }
}

// Malformed record lengths export the samples Copy Text would: none, or as far as the arrays go.
TEST(CsvExport, HoldsMalformedRecordLengthsToTheArrays) {
    const std::pair<int32_t, std::size_t> cases[] = {{0, 0}, {-5, 0}, {40000, 300}, {120, 120}};
    testsupport::TempDir dir;
    for (const auto& [length, lines] : cases) {
        SCOPED_TRACE(length);
        Doc d;
        d.doc.sweep.recordLength = length;
        ASSERT_TRUE(ExportSweep(d.doc, Format::Csv, dir / "bad.csv").ok);
        EXPECT_EQ(Lines(ReadAll(dir / "bad.csv")).size(), lines + 1);
    }
    // Arrays of different lengths stop at the shorter one.
    Doc d;
    d.doc.sampleBuffers[1].resize(10);
    ASSERT_TRUE(ExportSweep(d.doc, Format::Csv, dir / "short.csv").ok);
    EXPECT_EQ(Lines(ReadAll(dir / "short.csv")).size(), 11u);
}

// A path that cannot be written fails with a message naming it, for every format, and what
// was there stays.
TEST(SweepExport, ReportsPathsThatCannotBeWritten) {
    testsupport::TempDir dir;
    dir.Touch("plain", "kept");
    std::filesystem::create_directory(dir / "folder");
    const std::string paths[] = {dir / "missing/sweep.out", dir / "plain/sweep.out",
                                 dir / "folder"};
    Doc d;
    for (const Format format : {Format::Csv, Format::Wav, Format::Sigrok}) {
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            const sweep_export::Result r = ExportSweep(d.doc, format, path);
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.message.find(path), std::string::npos) << r.message;
        }
    }
    EXPECT_EQ(ReadAll(dir / "plain"), "kept");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"folder", "plain"}));
}

} // namespace

namespace {

// The archive's checksum against the published check values of CRC-32 (sigrok's reader does
// not look at it, other ZIP tools do), in one piece and continued.
TEST(ZipArchive, ChecksumsAreZipCrc32) {
    const std::pair<std::string_view, uint32_t> cases[] = {
        {"", 0u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& [text, crc] : cases) {
        EXPECT_EQ(sweep_export::Crc32(text), crc) << text;
    }
    EXPECT_EQ(sweep_export::Crc32("6789", sweep_export::Crc32("12345")), 0xCBF43926u);
}

} // namespace

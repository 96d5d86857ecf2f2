// Every header field of the WAV file and the sigrok session, byte for byte. sox and sigrok-cli
// read the files whatever some fields hold (sizes they recompute, checksums and offsets they
// skip), and other readers trust exactly those fields.

#include "export/zip_archive.h"
#include "export_fixture.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using exporttest::Doc;
using exporttest::ExpectedVolts;
using exporttest::ReadAll;
using sweep_export::ExportSweep;
using sweep_export::Format;

// Assembles up to four bytes, lowest first: 90 D0 03 00 gives 0x3D090, which is 250000. The cast
// to unsigned char matters, since a signed 0x90 would spread ones through the upper bytes. Bytes
// beyond the end count as zero, which is why ExpectFields checks the bounds first.
uint32_t Field(const std::string& bytes, std::size_t at, std::size_t width) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < width && at + i < bytes.size(); ++i) {
        value |= uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    }
    return value;
}

// One little-endian field, or a four-letter tag when `tag` is set.
struct Expected {
    std::string name;
    std::size_t at;
    std::size_t width;
    uint32_t value;
    // When set, it is compared instead of value, and width must equal its length.
    const char* tag = nullptr;
};

// A field beyond the end stops this helper but not the calling test. Plain mismatches do not stop
// it, so one run reports every wrong field that lies within the file.
void ExpectFields(const std::string& bytes, const std::vector<Expected>& fields) {
    for (const Expected& f : fields) {
        ASSERT_LE(f.at + f.width, bytes.size()) << f.name << " lies beyond the end";
        if (f.tag != nullptr) {
            EXPECT_EQ(bytes.substr(f.at, f.width), f.tag) << f.name << " at " << f.at;
        } else {
            EXPECT_EQ(Field(bytes, f.at, f.width), f.value) << f.name << " at " << f.at;
        }
    }
}

// The float volts of both channels, as the data chunk and the session's data files hold them.
std::string VoltBytes(const core::CQuivexDoc& doc, std::size_t count, bool interleaved,
                      std::size_t channel = 0) {
    // The expected bytes come from ExpectedVolts and not from the exporter, and they are compared
    // exactly, so a conversion that differs in the last float bit shows up.
    std::string out;
    auto append = [&](float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        // Shifting the bits out lowest byte first fixes the order in the file whatever the byte
        // order of the host.
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<char>((bits >> shift) & 0xFF));
        }
    };
    // When interleaved, both channels are written for each sample and the channel argument has no
    // effect.
    for (std::size_t i = 0; i < count; ++i) {
        if (interleaved) {
            append(ExpectedVolts(doc, 0, i));
            append(ExpectedVolts(doc, 1, i));
        } else {
            append(ExpectedVolts(doc, channel, i));
        }
    }
    return out;
}

// 300 samples at 4 us each: 250000 per second, so every size and rate field differs from the
// others and from what a wrong factor would give.
void At250kHz(Doc& d) {
    d.doc.sweep.sampleIntervalNs = 4000;
    // The channels get different settings, a probe factor on the first and a gain and offset on
    // the second, so leaving out one of these steps or swapping the channels changes the expected
    // bytes.
    d.doc.channels[0].probeIndex = 1;
    d.doc.channels[1].gain = 0.75f;
    d.doc.channels[1].offsetVolts = 1.5f;
}

TEST(WavLayout, EveryHeaderFieldAndTheSamples) {
    testsupport::TempDir dir;
    Doc d(300);
    At250kHz(d);
    ASSERT_TRUE(ExportSweep(d.doc, Format::Wav, dir / "sweep.wav").ok);
    const std::string bytes = ReadAll(dir / "sweep.wav");

    // The headers take 12 bytes for RIFF and WAVE, 26 for fmt, 12 for fact and 8 for the start of
    // data, 58 in all. The samples take 300 * 2 channels * 4 bytes = 2400.
    ASSERT_EQ(bytes.size(), 58u + 2400u);
    // The sizes depend on one another: 2458 - 8 = 2450 for RIFF, 2 * 4 = 8 for a block, and 250000
    // * 8 = 2000000 for the byte rate. The fact chunk counts 300 frames, not 600 single values.
    ExpectFields(bytes, {
                            {"RIFF tag", 0, 4, 0, "RIFF"},
                            {"RIFF size (the file less 8 bytes)", 4, 4, 2450},
                            {"WAVE tag", 8, 4, 0, "WAVE"},
                            {"fmt tag", 12, 4, 0, "fmt "},
                            {"fmt chunk size", 16, 4, 18},
                            {"format tag (IEEE float)", 20, 2, 3},
                            {"channels", 22, 2, 2},
                            {"sample rate", 24, 4, 250000},
                            {"byte rate", 28, 4, 2000000},
                            {"block align", 32, 2, 8},
                            {"bits per sample", 34, 2, 32},
                            {"extension size", 36, 2, 0},
                            {"fact tag", 38, 4, 0, "fact"},
                            {"fact chunk size", 42, 4, 4},
                            {"frames", 46, 4, 300},
                            {"data tag", 50, 4, 0, "data"},
                            {"data size", 54, 4, 2400},
                        });
    EXPECT_EQ(bytes.substr(58), VoltBytes(d.doc, 300, true)) << "samples";
}

// The local time the archive's entries carry, in a fixed zone for the test.
class UtcZone {
public:
    // Changes the environment of the whole process, so the old zone must be put back for later
    // tests. tzset makes the C library take up the new TZ at once.
    UtcZone() {
        if (const char* tz = std::getenv("TZ")) {
            // Copied, because the setenv below may invalidate the pointer getenv returned.
            saved_ = tz;
            hadZone_ = true;
        }
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
    }
    // Runs on an early return from a failed ASSERT too, so a failing test does not leave its zone
    // behind.
    ~UtcZone() {
        if (hadZone_) {
            ::setenv("TZ", saved_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::string saved_;
    // Tells a TZ that was unset from one that had a value, so that an unset variable is removed
    // again and not merely overwritten.
    bool hadZone_ = false;
};

TEST(SigrokLayout, EveryZipHeaderFieldAndEveryEntry) {
    // Must exist before the export, because the entry times are worked out in the zone then in
    // force.
    const UtcZone utc;
    testsupport::TempDir dir;
    Doc d(300);
    At250kHz(d);
    d.doc.sweepTime = 1734616058; // 2024-12-19 13:47:38 UTC
    ASSERT_TRUE(ExportSweep(d.doc, Format::Sigrok, dir / "sweep.sr").ok);
    const std::string bytes = ReadAll(dir / "sweep.sr");

    // Hours start at bit 11, minutes at bit 5, and seconds are stored halved: 13:47:38 becomes
    // 0x6DF3. An even second is used, so halving loses nothing.
    constexpr uint32_t kDosTime = (13 << 11) | (47 << 5) | (38 / 2);
    // Years count from 1980 in the top seven bits, then month and day: 44, 12 and 19 give 0x5993.
    constexpr uint32_t kDosDate = ((2024 - 1980) << 9) | (12 << 5) | 19;
    struct Entry {
        std::string name;
        std::string contents;
    };
    // The order is part of the expectation, since the walk below places each entry directly after
    // the one before. Each analog entry holds one channel, 300 * 4 = 1200 bytes.
    const std::vector<Entry> entries = {
        {"version", "2"},
        {"metadata", "[device 1]\nsamplerate=250000\ntotal analog=2\nanalog1=CH1\nanalog2=CH2\n"},
        {"analog-1-1-1", VoltBytes(d.doc, 300, false, 0)},
        {"analog-1-2-1", VoltBytes(d.doc, 300, false, 1)},
    };

    std::vector<std::size_t> offsets;
    std::size_t at = 0;
    for (const Entry& e : entries) {
        SCOPED_TRACE("local header of " + e.name);
        // Kept for the central directory, which must point back to this header. The first is 0 and
        // the second 38: 30 header bytes, 7 of name and 1 of contents.
        offsets.push_back(at);
        const auto size = static_cast<uint32_t>(e.contents.size());
        ExpectFields(bytes, {
                                {"signature", at, 4, 0x04034b50},
                                {"version needed", at + 4, 2, 10},
                                {"flags", at + 6, 2, 0},
                                {"method (stored)", at + 8, 2, 0},
                                {"time", at + 10, 2, kDosTime},
                                {"date", at + 12, 2, kDosDate},
                                {"CRC-32", at + 14, 4, sweep_export::Crc32(e.contents)},
                                {"compressed size", at + 18, 4, size},
                                {"uncompressed size", at + 22, 4, size},
                                {"name length", at + 26, 2, static_cast<uint32_t>(e.name.size())},
                                {"extra length", at + 28, 2, 0},
                            });
        EXPECT_EQ(bytes.substr(at + 30, e.name.size()), e.name);
        EXPECT_EQ(bytes.substr(at + 30 + e.name.size(), size), e.contents);
        // No padding or trailing descriptor is allowed for, so a single stray byte makes the
        // checks of the next header fail.
        at += 30 + e.name.size() + size;
    }

    // The directory must begin right after the last entry's contents. Its start is kept for the
    // size and offset fields of the end record.
    const std::size_t directory = at;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        SCOPED_TRACE("central header of " + e.name);
        const auto size = static_cast<uint32_t>(e.contents.size());
        // Repeats the local header's values at shifted positions, so the two copies must agree.
        // The file mode sits in the upper 16 bits of the external attributes.
        ExpectFields(bytes, {
                                {"signature", at, 4, 0x02014b50},
                                {"made by (Unix, 1.0)", at + 4, 2, 0x030A},
                                {"version needed", at + 6, 2, 10},
                                {"flags", at + 8, 2, 0},
                                {"method (stored)", at + 10, 2, 0},
                                {"time", at + 12, 2, kDosTime},
                                {"date", at + 14, 2, kDosDate},
                                {"CRC-32", at + 16, 4, sweep_export::Crc32(e.contents)},
                                {"compressed size", at + 20, 4, size},
                                {"uncompressed size", at + 24, 4, size},
                                {"name length", at + 28, 2, static_cast<uint32_t>(e.name.size())},
                                {"extra length", at + 30, 2, 0},
                                {"comment length", at + 32, 2, 0},
                                {"disk number", at + 34, 2, 0},
                                {"internal attributes", at + 36, 2, 0},
                                {"external attributes (rw-r--r-- file)", at + 38, 4, 0100644u << 16},
                                {"local header offset", at + 42, 4,
                                 static_cast<uint32_t>(offsets[i])},
                            });
        EXPECT_EQ(bytes.substr(at + 46, e.name.size()), e.name);
        // Central headers carry no contents, so the step is the 46 fixed bytes and the name alone.
        at += 46 + e.name.size();
    }

    SCOPED_TRACE("end of central directory");
    // The end record is 22 bytes when it has no comment. ASSERT guards the reads below against a
    // file of another length.
    ASSERT_EQ(bytes.size(), at + 22) << "the end record closes the file";
    ExpectFields(bytes, {
                            {"signature", at, 4, 0x06054b50},
                            {"this disk", at + 4, 2, 0},
                            {"disk with the directory", at + 6, 2, 0},
                            {"entries on this disk", at + 8, 2, 4},
                            {"entries", at + 10, 2, 4},
                            {"directory size", at + 12, 4, static_cast<uint32_t>(at - directory)},
                            {"directory offset", at + 16, 4, static_cast<uint32_t>(directory)},
                            {"comment length", at + 20, 2, 0},
                        });
    // Checks the walk against plain numbers: four fixed parts of 46 bytes and names of 7, 8, 12
    // and 12 characters make 223.
    EXPECT_EQ(at - directory, 4 * 46u + 7 + 8 + 12 + 12);
}

// Dates before 1980, which the archive cannot hold, become 1980-01-01 00:00.
TEST(SigrokLayout, ASweepTimeBefore1980IsTheFirstDosDate) {
    const UtcZone utc;
    testsupport::TempDir dir;
    Doc d(300);
    At250kHz(d);
    // 365 days after the epoch is the start of 1971, whose year offset from 1980 would be -9 and
    // does not fit the unsigned field.
    d.doc.sweepTime = 86400 * 365; // 1971
    ASSERT_TRUE(ExportSweep(d.doc, Format::Sigrok, dir / "old.sr").ok);
    const std::string bytes = ReadAll(dir / "old.sr");
    // The first local header starts at 0, so its time and date lie at 10 and 12. Month and day
    // count from one, which makes the earliest date 33 and not 0.
    ExpectFields(bytes, {{"time", 10, 2, 0}, {"date", 12, 2, (0 << 9) | (1 << 5) | 1}});
}

} // namespace

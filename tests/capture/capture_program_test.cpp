// quivex-capture run as a program on the emulated digitiser: what it writes, how it ends, and
// what it refuses.

#include "capture/capture_options.h"
#include "capture_fixture.h"
#include "program_run.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace capturetest {
namespace {

using testsupport::TempDir;

// At 1 us per sample this is a sweep of 1 ms, which holds ten periods of the 10 kHz sine.
constexpr int kRecord = 1000;

// Lines of a log record of `samples` samples, each ended by CR LF.
int CompleteLines(const std::string& text) {
    // Counts the CR LF pairs, stepping over both characters of each. A text whose last line is cut
    // short gives -1, which matches no expected count: "a\r\nb\r\n" gives 2, "a\r\nb" gives -1.
    int lines = 0;
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) {
        ++lines;
    }
    return text.ends_with("\r\n") ? lines : -1;
}

// Checks that `path` is a whole log record of the configured sweep with the emulator's
// signals in it.
void ExpectCapturedSweep(const std::string& path, int record) {
    SCOPED_TRACE(path);
    // One line per sample and 18 more, so 1018 lines for a record of 1000.
    EXPECT_EQ(CompleteLines(testsupport::ReadFile(path)), 18 + record);
    const auto replay = ReplayLog(path);
    // Guards the reference taken next, which points into the object that replay owns. A failure
    // leaves this function but not the calling test, which goes on with its next file.
    ASSERT_NE(replay, nullptr) << "the log file does not replay";
    const core::CQuivexDoc& doc = replay->document;
    EXPECT_EQ(doc.sweep.recordLength, record);
    EXPECT_EQ(doc.sweep.rateIndex, kRateIndex);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(doc.channels[c].vdivIndex, kVdiv[c]) << "channel " << c + 1;
    }
    // Channel 1: 2.5 V DC, within one count (3 V full scale over 256 counts at 1 V/div).
    const float volts = core::VoltsPerCount(doc.channels[0], 256);
    // Counts the samples that are off and checks the sum once, so a bad sweep reports one failure
    // instead of a thousand. One count is 3 V / 256, about 0.0117 V, and the factor 1.01 leaves
    // room for rounding.
    int far = 0;
    for (int i = 0; i < record; ++i) {
        far += std::abs(doc.sampleBuffers[0][i] * volts - 2.5f) > 1.01f * volts;
    }
    EXPECT_EQ(far, 0) << "samples of channel 1 away from 2.5 V";
    // Channel 2: the 10 kHz sine of 4 V, measured over a sweep at 1 us per sample. At any other
    // rate the sweep would hold another frequency.
    EXPECT_NEAR(doc.loggedMeasurements[1].frequency, 10000.0f, 200.0f);
    EXPECT_NEAR(doc.loggedMeasurements[1].vpk, 4.0f, 0.1f);
}

std::set<std::string> Files(const TempDir& dir) {
    return dir.Names();
}

TEST(QuivexCaptureProgram, WritesTheSweepsAsLogFilesThatReplayWithTheConfiguration) {
    // The sweeps get a folder of their own; the configuration and the run's captured output go to
    // the other one. That lets the file set below be compared exactly.
    TempDir out, scratch;
    WriteConfiguration(scratch / "fast.cfg", kRecord);
    const ProgramResult run = RunProgram(
        WithArgs({"--config", scratch / "fast.cfg", "--sweeps", "3", "--out", out.path()}),
        scratch.path());
    // The exit status means something just when the program ended by itself, so this is checked
    // first and stops the test.
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no progress line when stderr is not a terminal";
    // The elapsed time differs from run to run, so the summary is compared at its beginning and
    // its end.
    EXPECT_TRUE(run.out.starts_with("3 sweeps in ")) << run.out;
    EXPECT_TRUE(run.out.ends_with(" s, last file " + (out / "log00000.002") + "\n")) << run.out;
    EXPECT_EQ(Files(out), (std::set<std::string>{"log00000.000", "log00000.001", "log00000.002"}));
    std::set<std::vector<int16_t>>
        sines; // each file a sweep of its own: the free sine's phase differs
    for (const std::string& name : Files(out)) {
        ExpectCapturedSweep(out / name, kRecord);
        // A file that does not replay was already reported by ExpectCapturedSweep, so it is merely
        // skipped here.
        if (const auto replay = ReplayLog(out / name)) {
            const std::vector<int16_t>& ch2 = replay->document.sampleBuffers[1];
            sines.emplace(ch2.begin(), ch2.begin() + kRecord);
        }
    }
    // A set drops equal entries, so 3 means that no two files hold the same trace; one sweep
    // written twice would give 2.
    EXPECT_EQ(sines.size(), 3u);
}

// Without a configuration the new document's settings go to the digitiser at start-up: 500
// samples at 10 ms/div, 10 V/div and AC coupling on both channels.
TEST(QuivexCaptureProgram, CapturesWithTheNewDocumentsSettingsWithoutAConfiguration) {
    TempDir out, scratch;
    ProgramRun request = WithArgs({"--sweeps", "2", "--out", out.path()});
    // The signals are chosen for the slower sweep: five periods of 50 Hz take 100 ms, which spread
    // over 500 samples is 0.2 ms per sample, far too coarse for a 10 kHz sine.
    request.env = {{"QVAPORT_EMULATOR", "ch1=dc:2.5,ch2=sine:50:8"}};
    const ProgramResult run = RunProgram(request, scratch.path());
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    // Stops the test when files are missing, since the loop below would otherwise pass over an
    // empty folder without checking anything.
    ASSERT_EQ(Files(out), (std::set<std::string>{"log00000.000", "log00000.001"}));
    for (const std::string& name : Files(out)) {
        SCOPED_TRACE(name);
        const auto replay = ReplayLog(out / name);
        ASSERT_NE(replay, nullptr);
        const core::CQuivexDoc& doc = replay->document;
        EXPECT_EQ(doc.sweep.recordLength, 500);
        EXPECT_EQ(doc.sweep.rateIndex, 12);
        EXPECT_EQ(doc.channels[0].vdivIndex, 0);
        EXPECT_EQ(doc.channels[1].vdivIndex, 0);
        // AC coupling takes the 2.5 V off channel 1; channel 2 holds five periods of 50 Hz.
        EXPECT_EQ(doc.loggedMeasurements[0].vpp, 0.0f);
        EXPECT_NEAR(doc.loggedMeasurements[1].frequency, 50.0f, 1.0f);
        EXPECT_NEAR(doc.loggedMeasurements[1].vpk, 8.0f, 0.25f);
    }
}

// On a terminal the progress is one line rewritten in place, blanked before the summary.
TEST(QuivexCaptureProgram, ShowsItsProgressOnATerminal) {
    TempDir out, scratch;
    WriteConfiguration(scratch / "fast.cfg", kRecord);
    ProgramRun request =
        WithArgs({"--config", scratch / "fast.cfg", "--sweeps", "3", "--out", out.path()});
    // In this mode the progress and the summary are both looked for in run.out, and failures print
    // that stream.
    request.terminal = true;
    const ProgramResult run = RunProgram(request, scratch.path());
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.status, 0) << run.out;
    // The carriage return in front proves that a text starts at the left edge, over the one before
    // it. The two spaces after the count tell a progress line from the summary, which continues
    // with "in".
    for (const char* shown : {"\r1 sweep  ", "\r2 sweeps  ", "\r3 sweeps  ",
                              " sweeps/s  last log00000.002", "\r3 sweeps in "}) {
        EXPECT_NE(run.out.find(shown), std::string::npos) << shown << " in " << run.out;
    }
    // The terminal turns the summary's line feed into CR LF.
    EXPECT_TRUE(run.out.ends_with(", last file " + (out / "log00000.002") + "\r\n")) << run.out;
}

TEST(QuivexCaptureProgram, RunsForTheSecondsAskedAtTheStepCadence) {
    TempDir out, scratch;
    WriteConfiguration(scratch / "fast.cfg", kRecord);
    // Has to stay equal to the "1.5" passed on the command line below; the time and file limits
    // are computed from it.
    constexpr double kSeconds = 1.5;
    const ProgramResult run = RunProgram(WithArgs({"--config", scratch / "fast.cfg", "--seconds",
                                                   "1.5", "--out", out.path(), "--quiet"}),
                                         scratch.path());
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "") << "--quiet prints no summary";
    EXPECT_GE(run.seconds, kSeconds);
    // The 2 s on top allow for starting and ending the program on a busy machine.
    EXPECT_LT(run.seconds, kSeconds + 2.0);
    // At most one sweep a step, and the steps come every 55 ms from the start.
    const auto files = static_cast<double>(Files(out).size());
    EXPECT_GE(files, 3);
    // 1.5 / 0.055 is 27.3, so 27 steps follow the one at time 0 and at most 28 sweeps fit. The
    // lower limit of 3 is far looser, so that a slow machine does not fail the test.
    EXPECT_LE(files, std::floor(kSeconds / 0.055) + 1);
}

// Ctrl+C and SIGTERM end the capture after the step in progress; every file is whole, and no
// temporary file is left. A long record makes a signal during a write likely.
TEST(QuivexCaptureProgram, EndsOnASignalWithEveryFileWhole) {
    constexpr int kLongRecord = 16384;
    struct Case {
        int signal;
        int status;
        const char* summaryEnd;
    };
    for (const Case& c :
         {Case{SIGINT, 130, " (interrupted)\n"}, Case{SIGTERM, 143, " (terminated)\n"}}) {
        SCOPED_TRACE(c.signal);
        TempDir out, scratch;
        WriteConfiguration(scratch / "long.cfg", kLongRecord);
        // This is the second file of the run. Waiting for it means that one sweep is already on
        // disk and that the capture is under way when the signal comes.
        const std::string first = out / "log00000.001";
        // Neither a count nor a time is given, so the signal is what ends this run.
        ProgramRun request = WithArgs({"--config", scratch / "long.cfg", "--out", out.path()});
        // Answers false while the file is not there yet, and true once the signal has been sent.
        request.whileRunning = [&](int pid) {
            if (!std::filesystem::exists(first)) {
                return false;
            }
            ::kill(pid, c.signal);
            return true;
        };
        const ProgramResult run = RunProgram(request, scratch.path());
        ASSERT_TRUE(run.exited) << run.err;
        // The status is 128 plus the signal's number, as shells report it: 128 + 2 for SIGINT and
        // 128 + 15 for SIGTERM.
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_TRUE(run.out.ends_with(c.summaryEnd)) << run.out;
        const std::set<std::string> files = Files(out);
        EXPECT_GE(files.size(), 2u);
        for (const std::string& name : files) {
            // A temporary file would show up here under a name of another form, before it is read
            // as a log.
            ASSERT_TRUE(name.starts_with("log00000.")) << "left behind: " << name;
            ExpectCapturedSweep(out / name, kLongRecord);
        }
    }
}

// A sweep that cannot be written ends the capture: a lost sweep is never passed over.
TEST(QuivexCaptureProgram, EndsWhenASweepCannotBeWritten) {
    TempDir scratch;
    WriteConfiguration(scratch / "fast.cfg", kRecord);
    // A plain folder inside scratch, because the test deletes it while the program is running.
    const std::string out = scratch / "out";
    std::filesystem::create_directory(out);
    ProgramRun request = WithArgs({"--config", scratch / "fast.cfg", "--out", out});
    // Waits for the first file so that the folder has passed the check at start-up. A folder
    // missing from the beginning also ends with status 4, but with another message, and would not
    // test a failed write.
    request.whileRunning = [&](int) {
        if (!std::filesystem::exists(out + "/log00000.000")) {
            return false;
        }
        std::filesystem::remove_all(out);
        return true;
    };
    const ProgramResult run = RunProgram(request, scratch.path());
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.status, 4) << run.err;
    // The last digit is left open, since which sweep meets the missing folder depends on timing.
    EXPECT_NE(run.err.find("cannot write " + out + "/log00000.00"), std::string::npos) << run.err;
}

TEST(QuivexCaptureProgram, NeverOverwritesAFileThatIsThere) {
    // `there` lists the files present before the run and `written` the names it has to add.
    struct Case {
        const char* name;
        std::vector<std::string> there;
        std::vector<std::string> args;
        std::set<std::string> written;
    };
    // In the second row the run takes log00000.999, the extension then runs over to log00001.000,
    // which is taken, and so the next sweep goes to log00001.001. In the third row the numbers 1
    // and 2 are free but are not filled: numbering goes on after 3.
    const Case cases[] = {
        {"continues after the highest log file",
         {"log00000.000", "log00000.001"},
         {"--sweeps", "2"},
         {"log00000.002", "log00000.003"}},
        {"skips a taken name after the extension runs over",
         {"log00000.998", "log00001.000"},
         {"--sweeps", "2"},
         {"log00000.999", "log00001.001"}},
        {"continues after the highest exported file",
         {"sweep00000.csv", "sweep00003.csv"},
         {"--sweeps", "1", "--format", "csv"},
         {"sweep00004.csv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir out, scratch;
        WriteConfiguration(scratch / "fast.cfg", kRecord);
        for (const std::string& name : c.there) {
            // The content names its own file, so an overwritten or swapped file is noticed when it
            // is read back below.
            out.Touch(name, "kept " + name);
        }
        std::vector<std::string> args{"--config", scratch / "fast.cfg", "--out", out.path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramResult run = RunProgram(WithArgs(args), scratch.path());
        ASSERT_TRUE(run.exited) << run.err;
        EXPECT_EQ(run.status, 0) << run.err;
        std::set<std::string> expected(c.there.begin(), c.there.end());
        expected.insert(c.written.begin(), c.written.end());
        // Equality with the union of old and new names also rules out lost files and leftovers.
        EXPECT_EQ(Files(out), expected);
        for (const std::string& name : c.there) {
            EXPECT_EQ(testsupport::ReadFile(out / name), "kept " + name);
        }
        for (const std::string& name : c.written) {
            // An exported CSV file is no log and cannot be replayed, so for that row the name is
            // what counts.
            if (name.starts_with("log")) {
                ExpectCapturedSweep(out / name, kRecord);
            }
        }
    }
}

// The exported formats: CSV with the time and both channels' volts, WAV and sigrok sessions.
TEST(QuivexCaptureProgram, ExportsEachSweepInTheFormatAsked) {
    struct Case {
        const char* format;
        const char* extension;
        std::string magic;
    };
    // The magic is how a file begins: the whole header line for CSV, the RIFF tag for WAV, and the
    // ZIP signature for a sigrok session, which is a ZIP archive.
    for (const Case& c : {Case{"csv", ".csv", "time (s),CH 1 (V),CH 2 (V)\r\n"},
                          Case{"wav", ".wav", "RIFF"}, Case{"sr", ".sr", "PK\x03\x04"}}) {
        SCOPED_TRACE(c.format);
        TempDir out, scratch;
        WriteConfiguration(scratch / "fast.cfg", kRecord);
        const ProgramResult run =
            RunProgram(WithArgs({"--config", scratch / "fast.cfg", "--sweeps", "2", "--format",
                                 c.format, "--out", out.path()}),
                       scratch.path());
        ASSERT_TRUE(run.exited) << run.err;
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string names[] = {std::string("sweep00000") + c.extension,
                                     std::string("sweep00001") + c.extension};
        EXPECT_EQ(Files(out), std::set<std::string>(std::begin(names), std::end(names)));
        for (const std::string& name : names) {
            EXPECT_TRUE(testsupport::ReadFile(out / name).starts_with(c.magic)) << name;
        }
        // WAV and sigrok files are checked by their first bytes alone; the values are checked in
        // the text format.
        if (std::string(c.format) != "csv") {
            continue;
        }
        // Every line: the sample's time at 1 us per sample and channel 1 at 2.5 V.
        std::istringstream csv(testsupport::ReadFile(out / names[0]));
        std::string line;
        // Drops the header line, already compared as the magic, so that `lines` can serve as the
        // sample's index below.
        std::getline(csv, line);
        int lines = 0;
        while (std::getline(csv, line)) {
            double t = 0, v1 = 0, v2 = 0;
            char comma1 = 0, comma2 = 0;
            std::istringstream fields(line);
            // getline splits at the line feed and leaves the carriage return in the line; reading
            // v2 stops in front of it.
            fields >> t >> comma1 >> v1 >> comma2 >> v2;
            ASSERT_TRUE(fields && comma1 == ',' && comma2 == ',') << line;
            EXPECT_NEAR(t, lines * 1e-6, 1e-9) << line;
            // 0.024 V is about two counts of 3 V / 256, and the time may be off by a thousandth of
            // a sample interval.
            EXPECT_NEAR(v1, 2.5, 0.024) << line;
            ++lines;
        }
        EXPECT_EQ(lines, kRecord);
    }
}

// Fewer sweeps than asked is not done: the status of its own and a line that says so. A digitiser
// that does not answer (its handshakes come later than the driver polls) is given up on once
// the armed sweep has brought nothing for longer than it can take, whatever was asked.
TEST(QuivexCaptureProgram, EndsWithItsOwnStatusWhenFewerSweepsThanAskedAreCaptured) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* emulator; // nullptr: the test signals
        std::string says;
    };
    TempDir scratch;
    WriteConfiguration(scratch / "fast.cfg", kRecord);
    // In the first row the wait of 2.2 s runs out and the missing answer is named. In the second
    // the 0.5 s asked for end sooner, so the run reports too few sweeps instead. In the third at
    // most six steps fit into 0.3 s (0 to 275 ms), far from 1000 sweeps; how many are captured
    // varies, so the expected text starts after that number.
    const Case cases[] = {
        {"no answer, sweeps asked",
         {"--sweeps", "2"},
         "slow_handshake=4",
         "quivex-capture: the digitiser does not answer: the sweep armed brought nothing for "
         "2.2 s (is it connected and powered?); 0 of the 2 sweeps asked for were captured\n"},
        {"no answer, sweeps and a time asked",
         {"--sweeps", "2", "--seconds", "0.5"},
         "slow_handshake=4",
         "quivex-capture: fewer sweeps than asked: 0 of the 2 sweeps asked for were captured in "
         "0.5 s\n"},
        {"a time too short for the sweeps asked",
         {"--config", scratch / "fast.cfg", "--sweeps", "1000", "--seconds", "0.3"},
         nullptr,
         " of the 1000 sweeps asked for were captured in 0.3 s\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so the file checks see just that row's sweeps.
        TempDir out;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out", out.path()});
        ProgramRun request = WithArgs(args);
        if (c.emulator != nullptr) {
            request.env = {{"QVAPORT_EMULATOR", c.emulator}};
        }
        const ProgramResult run = RunProgram(request, scratch.path());
        ASSERT_TRUE(run.exited) << run.err;
        EXPECT_EQ(run.status, 5) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        if (c.emulator != nullptr) {
            EXPECT_TRUE(Files(out).empty());
            EXPECT_TRUE(run.out.starts_with("0 sweeps in ")) << run.out;
            EXPECT_NE(run.err.find("0 of the 2 sweeps asked for were captured"), std::string::npos)
                << run.err;
        } else {
            // Without a fixed count, all that can be said is that fewer files exist than were
            // asked for.
            EXPECT_LT(Files(out).size(), 1000u);
        }
    }
}

TEST(QuivexCaptureProgram, PrintsItsUsageOnHelpAndCapturesNothing) {
    TempDir scratch;
    // A valid capture option stands before --help, so help has to win over it.
    const ProgramResult run = RunProgram(WithArgs({"--sweeps", "1", "--help"}), scratch.path());
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, capture::kUsage);
    // The folder holds the run's captured output streams and nothing else.
    EXPECT_EQ(Files(scratch), (std::set<std::string>{"stderr.txt", "stdout.txt"}));
}

// A bad configuration, device, option or folder: one line on stderr that names it, the
// documented status, and no file written.
TEST(QuivexCaptureProgram, RefusesWhatItCannotUseWithAClearLine) {
    TempDir scratch;
    WriteConfiguration(scratch / "fast.cfg", kRecord);
    scratch.Touch("words.cfg", "19\r\n1000\r\nfast\r\n");
    scratch.Touch("empty.cfg", "");
    // 99999999999 is a well-formed whole number but larger than 32 bits can hold, so it must be
    // refused for its size and not as a word.
    scratch.Touch("huge.cfg", "19\r\n99999999999\r\n");
    // 400000000 ns is 0.4 s per sample, hence 2.5 samples per second. The configuration itself is
    // readable; it becomes unusable with a WAV file, whose header stores the rate as a whole
    // number.
    WriteConfiguration(scratch / "slow.cfg", kRecord, 2, 400000000); // 2.5 samples per second
    // One value outside its table, with every other value fine (file line n is index n - 1).
    const auto outside = [&](const std::string& name, int line, const std::string& value) {
        std::istringstream in(testsupport::ReadFile(scratch / "fast.cfg"));
        std::string text, each;
        for (int n = 1; std::getline(in, each); ++n) {
            text += (n == line ? value + "\r" : each) + "\n";
        }
        // Each caller passes a name of its own, because all these files are written while the
        // table is built, before the first run.
        scratch.Touch(name, text);
        return scratch / name;
    };
    // 12 and blank space past the limit of a configuration's size.
    scratch.Touch("blanks.cfg", "12" + std::string(64 * 1024, ' ') + "\r\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        int status;
        std::string says;
    };
    // A good configuration for the device rows, so that the device is the one thing wrong there.
    const std::string cfg = scratch / "fast.cfg";
    // The statuses group the causes: 1 for the device or its emulator, 2 for options, 3 for the
    // configuration and 4 for the output folder. The WAV row gives 2 although its cause lies in
    // the configuration's rate, because it is the format option that does not fit. For the rate,
    // -1 and 20 lie just outside the range 0 to 19, and 99 lies well beyond it.
    const Case cases[] = {
        {"missing configuration",
         {"--config", scratch / "none.cfg"},
         {},
         3,
         "cannot read the configuration file " + (scratch / "none.cfg") +
             ": No such file or directory"},
        {"configuration that is a folder",
         {"--config", scratch.path()},
         {},
         3,
         "it is not a regular file"},
        {"configuration with a word",
         {"--config", scratch / "words.cfg"},
         {},
         3,
         "bad configuration file " + (scratch / "words.cfg") +
             ": value 3 (sample interval) \"fast\" is not a whole number"},
        {"empty configuration",
         {"--config", scratch / "empty.cfg"},
         {},
         3,
         "value 1 (rate) is missing: the file ends after 0 of its 31 values"},
        {"number beyond its field",
         {"--config", scratch / "huge.cfg"},
         {},
         3,
         "value 2 (record length) \"99999999999\" is beyond its 32-bit field"},
        {"configuration longer than any",
         {"--config", scratch / "blanks.cfg"},
         {},
         3,
         "cannot read the configuration file " + (scratch / "blanks.cfg") +
             ": it is longer than 65536 bytes"},
        // The same check and the same words as the windowed program's Open CFG.
        {"rate -1",
         {"--config", outside("r1.cfg", 1, "-1")},
         {},
         3,
         "bad configuration file " + (scratch / "r1.cfg") +
             ": value 1 (rate) is -1; there are 0 to 19"},
        {"rate 20", {"--config", outside("r20.cfg", 1, "20")}, {}, 3, "value 1 (rate) is 20"},
        {"rate 99", {"--config", outside("r99.cfg", 1, "99")}, {}, 3, "value 1 (rate) is 99"},
        {"trigger mode 3",
         {"--config", outside("t3.cfg", 6, "3")},
         {},
         3,
         "value 6 (trigger mode) is 3; there are 0 to 2"},
        {"trigger mode 7",
         {"--config", outside("t7.cfg", 6, "7")},
         {},
         3,
         "value 6 (trigger mode) is 7"},
        {"source 3",
         {"--config", outside("s3.cfg", 7, "3")},
         {},
         3,
         "value 7 (trigger source) is 3; there are 0 to 2"},
        {"coupling 2",
         {"--config", outside("c2.cfg", 15, "2")},
         {},
         3,
         "value 15 (channel 1 coupling) is 2; there are 0 to 1"},
        {"channel mode 9",
         {"--config", outside("m9.cfg", 26, "9")},
         {},
         3,
         "value 26 (channel 2 mode) is 9; there are 0 to 3"},
        {"probe index 6",
         {"--config", outside("p6.cfg", 17, "6")},
         {},
         3,
         "value 17 (channel 1 probe) is 6; there are 0 to 5"},
        {"V/div 12",
         {"--config", outside("v12.cfg", 29, "12")},
         {},
         3,
         "value 29 (channel 2 V/div) is 12; there are 0 to 7"},
        {"device that does not exist",
         {"--config", cfg},
         {{"QVAPORT_DEVICE", "/nonexistent"}},
         1,
         "/nonexistent"},
        {"device that is no parallel port",
         {"--config", cfg},
         {{"QVAPORT_DEVICE", "/dev/null"}},
         1,
         "not a parallel-port device"},
        {"malformed emulator signals",
         {"--config", cfg},
         {{"QVAPORT_EMULATOR", "ch1=hum"}},
         1,
         "QVAPORT_EMULATOR"},
        {"unknown option", {"--sweep", "3"}, {}, 2, "unknown option \"--sweep\""},
        {"rate a WAV file cannot hold",
         {"--config", scratch / "slow.cfg", "--format", "wav"},
         {},
         2,
         "--format wav holds a whole number of samples per second"},
        {"bad count", {"--sweeps", "-1"}, {}, 2, "--sweeps \"-1\""},
        {"missing output folder",
         {"--out", scratch / "none"},
         {},
         4,
         "cannot write into the folder " + (scratch / "none") + ": it does not exist"},
        {"output folder that is a file", {"--out", cfg}, {}, 4, "it is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir out, logs;
        std::vector<std::string> args = c.args;
        // Rows about the output folder bring their own --out; the others get an empty folder, in
        // which any file written would be seen.
        if (std::find(args.begin(), args.end(), "--out") == args.end()) {
            args.insert(args.end(), {"--out", out.path()});
        }
        // Ends a run after one sweep if it is accepted by mistake, so the test does not hang. In
        // the "bad count" row this valid --sweeps follows the bad one and must not cover it up.
        args.insert(args.end(), {"--sweeps", "1"});
        ProgramRun request = WithArgs(args);
        request.env = c.env;
        const ProgramResult run = RunProgram(request, logs.path());
        ASSERT_TRUE(run.exited) << run.err;
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Exactly one line feed, so the reason comes as a single line with no usage text or second
        // message after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(Files(out).empty());
    }
}

} // namespace
} // namespace capturetest

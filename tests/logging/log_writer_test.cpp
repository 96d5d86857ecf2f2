// The log writer: successive files, the Log button and Log Save commands, the acquisition
// step's call, and what a failing write leaves behind.

#include "core/acquisition_cycle.h"
#include "framework/file_prompt.h"
#include "framework/replace_file.h"
#include "framework/support/stderr_capture.h"
#include "logging/log_record.h"
#include "logging/log_writer.h"
#include "support/documents.h"
#include "support/rig.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

namespace {

using logging::LogWriteResult;
using testsupport::ReadFile;
using testsupport::TempDir;

// Only text ended by a newline counts as a line: "a\nb" gives just "a", and an empty text gives an
// empty list. A message printed without its newline would therefore be missing from the counts the
// tests check.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Stands in for the user at the file dialog: every call gets the same answer, and an unset answer
// means cancel. The requests are copied, so a test can inspect them after OnLogSave has returned.
class ScriptedPrompt : public framework::FilePrompt {
public:
    std::optional<std::string> answer;
    std::vector<framework::FilePromptRequest> requests;
    std::optional<std::string> Ask(const framework::FilePromptRequest& request) override {
        requests.push_back(request);
        return answer;
    }
};

struct WriterFixture : testing::Test {
    TempDir dir;
    loggingtest::LiveDocument live;
    // Built from live.state, so it has to stay declared after live: members are constructed in
    // order of declaration.
    logging::LogWriter writer{live.state};

    WriterFixture() {
        writer.logFileName = dir / "log00000";
        live->sweep.recordLength = 64;
        live.FillSine(100, 16);
        for (core::ChannelSettings& channel : live->channels) {
            channel.gain = 1; // a gain of 0 is changed by the first record; see below
        }
    }
    // Formats the live document as it is at the moment of the call, so compare before changing a
    // sample or setting again. A gain of 0 would break the comparison, since writing turns it into
    // 1 and the header would then differ.
    std::string ExpectedRecord() {
        std::string out;
        logging::FormatLogRecord(*live, live.state.liveMeasurements, live.state.fullScaleCounts,
                                 out);
        return out;
    }
    // Goes through the Log Save command instead of setting logFileName, because the command also
    // sets logNameStep to 0, which makes the next record try the chosen name itself before
    // counting on.
    void Save(const std::string& name) {
        ScriptedPrompt prompt;
        prompt.answer = dir / name;
        writer.OnLogSave(prompt);
    }
};

TEST_F(WriterFixture, WritesEachRecordToTheNextNumberedFile) {
    for (const char* name : {"log00000.000", "log00000.001", "log00000.002"}) {
        // Makes the three records differ, so a file that held a neighbour's record would fail the
        // comparison.
        live->sampleBuffers[0][0] = static_cast<int16_t>(live->sampleBuffers[0][0] + 1);
        EXPECT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
        EXPECT_EQ(writer.logFileName, dir / name);
        EXPECT_EQ(ReadFile(dir / name), ExpectedRecord()) << name;
    }
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"log00000.000", "log00000.001", "log00000.002"}));

    // A new run starts from log00000 again and continues after the files already there.
    logging::LogWriter nextRun(live.state);
    nextRun.logFileName = dir / "log00000";
    EXPECT_EQ(nextRun.WriteRecord(), LogWriteResult::kWritten);
    EXPECT_EQ(nextRun.logFileName, dir / "log00000.003");
}

TEST_F(WriterFixture, SavedNameIsUsedFirstThenCountsOn) {
    Save("run.005");
    EXPECT_EQ(writer.logNameStep, 0);
    writer.WriteRecord();
    EXPECT_EQ(writer.logFileName, dir / "run.005");
    // The step returns to 1 only through a written record; from then on each record takes the next
    // number, here 005 to 006.
    EXPECT_EQ(writer.logNameStep, 1);
    writer.WriteRecord();
    EXPECT_EQ(writer.logFileName, dir / "run.006");
}

// Step 0 would reuse run.003, the highest; it is taken, so numbering goes on after it.
TEST_F(WriterFixture, SavedBaseNameContinuesAfterItsHighestFile) {
    for (const char* name : {"run.000", "run.001", "run.002", "run.003"}) {
        dir.Touch(name, "old");
    }
    Save("run");
    writer.WriteRecord();
    EXPECT_EQ(writer.logFileName, dir / "run.004");
    EXPECT_EQ(ReadFile(dir / "run.004"), ExpectedRecord());
    writer.WriteRecord();
    EXPECT_EQ(writer.logFileName, dir / "run.005");
    // The file that was already there must keep its content; numbering past it is what protects
    // it.
    EXPECT_EQ(ReadFile(dir / "run.003"), "old");
}

TEST_F(WriterFixture, GainZeroIsWrittenAsOneAndBecomesOne) {
    live->channels[0].gain = 0;
    live->channels[1].gain = 2;
    live->sampleBuffers[0][0] = 4;
    live->sampleBuffers[1][0] = 4;
    ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    const std::string text = ReadFile(writer.logFileName);
    // The header shows the gain as it was set; the samples are scaled with 1 (and 2).
    EXPECT_NE(text.find(" Vref,     0.000000,     2.000000\r\n"), std::string::npos);
    // At 10 V/div a count is 0.234375 V, so 4 counts are 0.9375 V. Channel 1 is scaled by 1 in
    // place of its 0, and channel 2 by 2, which gives 1.875 V.
    EXPECT_NE(text.find("\r\n     0.000000,     0.937500,     1.875000\r\n"), std::string::npos);
    EXPECT_EQ(live->channels[0].gain, 1.0f);
    EXPECT_EQ(live->channels[1].gain, 2.0f);
}

TEST_F(WriterFixture, WithoutALiveDocumentWritesNothing) {
    live.state.liveDocument = nullptr;
    live.state.nextDocumentIsLive = 1;
    EXPECT_EQ(writer.WriteRecord(), LogWriteResult::kNoLiveDocument);
    // The name would read log00000.000 had a number been taken; it may only advance together with
    // a written record.
    EXPECT_EQ(writer.logFileName, dir / "log00000");
    EXPECT_TRUE(dir.Names().empty());
}

// Numbering follows the highest file present, not the first gap: run.000 to run.998 are free here,
// yet .999 ends the series. It neither wraps round nor overwrites.
TEST_F(WriterFixture, ExhaustedNumberingWritesNothingAndKeepsLoggingOn) {
    dir.Touch("run.999", "old");
    writer.logFileName = dir / "run";
    writer.loggingOn = 1;
    // The second attempt shows that a refusal leaves no state behind that would let a later record
    // through.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(writer.WriteRecord(), LogWriteResult::kNumberingExhausted);
    }
    EXPECT_EQ(writer.logFileName, dir / "run");
    EXPECT_EQ(writer.loggingOn, 1);
    EXPECT_EQ(dir.Names(), std::set<std::string>{"run.999"});
    EXPECT_EQ(ReadFile(dir / "run.999"), "old");
}

TEST_F(WriterFixture, ExhaustedNumberingIsSaidOnceOnStderr) {
    dir.Touch("run.999", "old");
    writer.logFileName = dir / "run";
    frameworktest::StderrCapture capture;
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(writer.WriteRecord(), LogWriteResult::kNumberingExhausted);
    }
    // The whole output is compared, so any additional line from the three attempts fails the test.
    // The expected line starts with glibc's short program name.
    EXPECT_EQ(Lines(capture.Text()),
              std::vector<std::string>{std::string(program_invocation_short_name) +
                                       ": no log record is written: the numbering after " +
                                       dir / "run" + " is exhausted"});
}

// Write failures, injected through the write call: part of the record goes out, then the disk
// is full; or no byte goes out at all.
int writeCalls = 0;
// Lets at most 1000 bytes out, then reports a full disk. The fixture's 64 sample lines of 43 bytes
// come to 2752 bytes, so a record cannot fit into the first call and the failure strikes with part
// of it already written.
ssize_t FullAfterFirstWrite(int fd, const void* data, std::size_t size) {
    if (writeCalls++ == 0) {
        return ::write(fd, data, std::min<std::size_t>(size, 1000));
    }
    errno = ENOSPC;
    return -1;
}
// A return of 0 is no error and sets no errno. A caller that simply repeated until all bytes were
// out would loop forever, so the writer has to treat it as a failure.
ssize_t NoProgress(int, const void*, std::size_t) {
    return 0;
}

class FailingWrite : public WriterFixture,
                     public testing::WithParamInterface<framework::WriteCall> {};

TEST_P(FailingWrite, LeavesTheOldFileAndNoTemporaryFile) {
    // The counter outlives a single test. Without the reset, a repeated run in the same process
    // would fail on its first write and no longer cover the half-written record.
    writeCalls = 0;
    dir.Touch("data.txt", "the previous record\r\n");
    logging::LogWriter failing(live.state, {.syncBeforeRename = false, .write = GetParam()});
    failing.logFileName = dir / "data.txt";
    failing.loggingOn = 1;
    // Step 0 aims the record at data.txt itself, so the existing file is what a failed write could
    // damage.
    failing.logNameStep = 0;
    EXPECT_EQ(failing.WriteRecord(), LogWriteResult::kFileNotWritten);
    EXPECT_EQ(ReadFile(dir / "data.txt"), "the previous record\r\n");
    EXPECT_EQ(dir.Names(), std::set<std::string>{"data.txt"});
    EXPECT_EQ(failing.loggingOn, 1);
    EXPECT_EQ(failing.logNameStep, 0) << "a record that was not written is not counted";
}

INSTANTIATE_TEST_SUITE_P(Injected, FailingWrite,
                         testing::Values(&FullAfterFirstWrite, &NoProgress));

TEST_F(WriterFixture, TargetThatIsADirectoryIsLeftAlone) {
    std::filesystem::create_directory(dir / "log00000.000");
    // The file inside would be lost if the directory were removed to make room for the record.
    // Although step 0 asks for this very name, a directory counts as taken and numbering moves on
    // to .001.
    dir.Touch("log00000.000/inside", "kept");
    writer.logFileName = dir / "log00000.000";
    writer.logNameStep = 0;
    EXPECT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    EXPECT_EQ(writer.logFileName, dir / "log00000.001");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "log00000.000"));
    EXPECT_EQ(ReadFile(dir / "log00000.000/inside"), "kept");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"log00000.000", "log00000.001"}));
}

TEST_F(WriterFixture, MissingDirectoryWritesNothingAndTheNameStays) {
    writer.logFileName = dir / "absent/log00000";
    EXPECT_EQ(writer.WriteRecord(), LogWriteResult::kFileNotWritten);
    // Keeping the name unnumbered after a failure means the next attempt tries the same number
    // again, so failures leave no gaps in the series.
    EXPECT_EQ(writer.logFileName, dir / "absent/log00000");
    EXPECT_TRUE(dir.Names().empty());
}

// stderr gets the reason: one line per run of failures with the same reason, so that logging
// into a missing directory does not print a line per sweep.
TEST_F(WriterFixture, AFailedRecordIsOneLineOnStderrUntilARecordIsWritten) {
    writer.logFileName = dir / "absent/log00000";
    frameworktest::StderrCapture capture;
    EXPECT_EQ(writer.WriteRecord(), LogWriteResult::kFileNotWritten);
    EXPECT_EQ(writer.WriteRecord(), LogWriteResult::kFileNotWritten);
    std::filesystem::create_directory(dir / "absent");
    EXPECT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    // This removes log00000.000 as well, yet the next message names .001: numbering also goes on
    // from logFileName, which the successful record had advanced, and not just from the files
    // found.
    std::filesystem::remove_all(dir / "absent");
    EXPECT_EQ(writer.WriteRecord(), LogWriteResult::kFileNotWritten);

    const std::vector<std::string> lines = Lines(capture.Text());
    // Four calls give two lines: the first two failures share one, and the written record in
    // between makes the following failure worth a new line.
    ASSERT_EQ(lines.size(), 2u) << capture.Text();
    for (const auto& [line, name] :
         {std::pair{lines[0], "log00000.000"}, std::pair{lines[1], "log00000.001"}}) {
        EXPECT_NE(line.find(": cannot write " + dir / "absent/" + name + ": its directory "),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find("(No such file or directory)"), std::string::npos) << line;
    }
}

// A name that names no file is refused both when it is chosen and when a record is due;
// otherwise it would number hidden files ".000", ".001", ... in that directory.
TEST_F(WriterFixture, ANameThatNamesNoFileIsRefused) {
    frameworktest::StderrCapture capture;
    for (const std::string& answer :
         {std::string(), dir / "", dir / ".", dir / "..", std::string("/")}) {
        SCOPED_TRACE(answer);
        ScriptedPrompt prompt;
        prompt.answer = answer;
        writer.OnLogSave(prompt);
        EXPECT_EQ(writer.logFileName, dir / "log00000");
        // An accepted name would have set the step to 0. It stays at 1, so after a refusal the
        // next record still counts on from the old name.
        EXPECT_EQ(writer.logNameStep, 1);
    }
    const std::vector<std::string> refusals = Lines(capture.Text());
    ASSERT_EQ(refusals.size(), 5u) << capture.Text();
    EXPECT_NE(refusals[1].find("Log Save: \"" + dir / "" + "\" names no file"), std::string::npos)
        << refusals[1];

    // Assigning logFileName directly bypasses the check in OnLogSave, so WriteRecord has to refuse
    // such names by itself.
    for (const std::string& name : {dir / "", dir / "."}) {
        writer.logFileName = name;
        EXPECT_EQ(writer.WriteRecord(), LogWriteResult::kNoFileName);
        EXPECT_EQ(writer.logFileName, name);
    }
    EXPECT_TRUE(dir.Names().empty());
    // The capture still holds the five Log Save refusals, one for each answer. The two refused
    // records add a single line between them, even though their names differ.
    EXPECT_EQ(Lines(capture.Text()).size(), 6u) << "the same reason twice is said once";
}

// The Log button writes the sweep on screen at once only while acquisition is stopped or
// stopping without a pause; it always switches logging over.
struct ToggleCase {
    uint16_t runState;
    bool writes;
};

class ToggleLogging : public WriterFixture, public testing::WithParamInterface<ToggleCase> {};

// The second press also writes where the first did, although it switches logging off: the
// immediate record depends on the run state, not on the new value of loggingOn. Hence two files or
// none.
TEST_P(ToggleLogging, WritesAtOnceWhenTheRunStateSaysSo) {
    live.state.runState = GetParam().runState;
    writer.ToggleLogging();
    EXPECT_EQ(writer.loggingOn, 1);
    const std::set<std::string> once =
        GetParam().writes ? std::set<std::string>{"log00000.000"} : std::set<std::string>{};
    EXPECT_EQ(dir.Names(), once);
    EXPECT_EQ(live.state.statusText, GetParam().writes ? "Log      " : "");

    writer.ToggleLogging();
    EXPECT_EQ(writer.loggingOn, 0);
    EXPECT_EQ(dir.Names().size(), GetParam().writes ? 2u : 0u);
}

// The run states are bit masks, and a pause outweighs the rest: RS_STOPPED combined with RS_SINGLE
// writes at once, but combined with RS_PAUSE it does not.
INSTANTIATE_TEST_SUITE_P(
    RunStates, ToggleLogging,
    testing::Values(ToggleCase{0, false}, // free run: the next completed sweep is logged
                    ToggleCase{core::RS_SINGLE | core::RS_STOPPED, true},
                    ToggleCase{core::RS_SINGLE, true}, ToggleCase{core::RS_PRINTING, true},
                    ToggleCase{core::RS_PAUSE, false},
                    ToggleCase{core::RS_PAUSE | core::RS_STOPPED, false}));

TEST_F(WriterFixture, LogSaveAsksForTheNameAndCancelChangesNothing) {
    writer.loggingOn = 1;
    ScriptedPrompt prompt; // answers nothing: the user cancels
    writer.OnLogSave(prompt);
    ASSERT_EQ(prompt.requests.size(), 1u);
    const framework::FilePromptRequest& r = prompt.requests[0];
    EXPECT_EQ(r.kind, framework::FilePromptRequest::Kind::Save);
    EXPECT_EQ(r.title, "Log Output File");
    EXPECT_EQ(r.initialName, dir / "log00000");
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0].displayName, "All Files (*.*)");
    EXPECT_EQ(r.filters[0].pattern, "*.*");
    EXPECT_EQ(r.defaultExtension, "");
    EXPECT_FALSE(r.confirmOverwrite);
    EXPECT_EQ(writer.logFileName, dir / "log00000");
    EXPECT_EQ(writer.logNameStep, 1);

    // Choosing a name only stores it and resets the step. Nothing is written until a record is
    // due, so the path need not exist, and logging stays on or off as it was.
    prompt.answer = "/data/run.005";
    writer.OnLogSave(prompt);
    EXPECT_EQ(writer.logFileName, "/data/run.005");
    EXPECT_EQ(writer.logNameStep, 0);
    EXPECT_EQ(writer.loggingOn, 1);
}

// The acquisition step logs each completed sweep once, between "Log" and "Hold" status.
TEST(AcquisitionLogging, CompletedSweepIsLoggedOnce) {
    TempDir dir;
    coretest::Rig rig;
    logging::LogWriter writer(rig.state);
    writer.logFileName = dir / "log00000";
    writer.loggingOn = 1;
    core::AcquisitionCycle cycle(rig.state, rig.api, &writer, [] { return std::time_t{1000}; });
    // Channel 1 is a ramp from -10 to 9 counts that repeats every 20 samples, channel 2 a constant
    // 5. Sample 3 is thus 3 - 10 = -7 counts, or -7 × 0.234375 = -1.640625 V.
    rig.driver.signal = [](int channel, uint32_t i) {
        return static_cast<int16_t>(channel == 0 ? static_cast<int>(i % 20) - 10 : 5);
    };
    rig.driver.chkTraceResults = {2};
    for (core::ChannelSettings& channel : rig.live->channels) {
        channel.gain = 1;
    }
    cycle.AcquisitionStep();
    ASSERT_EQ(rig.state.sweepComplete, 1);
    cycle.AcquisitionStep(); // restarts; nothing new is complete
    // A second file here would mean that the same sweep was logged again by the step that restarts
    // acquisition.
    EXPECT_EQ(dir.Names(), std::set<std::string>{"log00000.000"});

    const std::string text = ReadFile(dir / "log00000.000");
    std::string expected;
    logging::FormatLogRecord(*rig.live, rig.state.liveMeasurements, 256, expected);
    EXPECT_EQ(text, expected);
    // Sample 3: channel 1 at -7 counts, channel 2 at 5 counts of 0.234375 V (10 V/div).
    EXPECT_NE(text.find("\r\n     0.006000,    -1.640625,     1.171875\r\n"), std::string::npos);

    const std::vector<std::string>& shown = rig.pane.shown;
    const auto log = std::find(shown.begin(), shown.end(), "Log      ");
    // Both checks must be fatal, because the comparison below dereferences the entry after "Log";
    // it must be the very next text shown, with nothing in between.
    ASSERT_NE(log, shown.end());
    ASSERT_NE(log + 1, shown.end());
    EXPECT_EQ(*(log + 1), "Hold     ");
}

} // namespace

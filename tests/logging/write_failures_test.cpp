// A log record that cannot be written: the reason is the writer's notice for the window until a
// record is written again, the name does not count on past the record that was not written,
// and logging goes on trying.

#include "framework/support/stderr_capture.h"
#include "logging/log_writer.h"
#include "support/documents.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

namespace {

using logging::LogWriteResult;
using testsupport::TempDir;

// The disk as the injected write call sees it.
bool diskFull = false;
ssize_t WriteUnlessFull(int fd, const void* data, std::size_t size) {
    if (diskFull) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, size);
}

struct WriteFailures : testing::Test {
    TempDir dir;
    loggingtest::LiveDocument live;
    logging::LogWriter writer{live.state, {.syncBeforeRename = false, .write = &WriteUnlessFull}};

    WriteFailures() {
        diskFull = false;
        writer.logFileName = dir / "log00000";
        writer.loggingOn = 1;
        live->sweep.recordLength = 16;
        live.FillSine(60, 8);
    }
    ~WriteFailures() override { diskFull = false; }
};

TEST_F(WriteFailures, AFullDiskIsSaidUntilARecordIsWrittenAndNoNameIsSkipped) {
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    }
    ASSERT_EQ(writer.logFileName, dir / "log00000.007");
    diskFull = true;
    frameworktest::StderrCapture capture;
    const std::string said = "cannot write " + dir / "log00000.008" +
                             ": writing failed (No space left on device)";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(writer.WriteRecord(), LogWriteResult::kFileNotWritten);
        EXPECT_EQ(writer.logFileName, dir / "log00000.007") << "the readout names the last file";
        EXPECT_EQ(writer.Notice(), "Log: " + said);
        EXPECT_EQ(writer.loggingOn, 1);
    }
    EXPECT_EQ(capture.Text(), std::string(program_invocation_short_name) + ": " + said + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "log00000.008"));

    diskFull = false;
    ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    EXPECT_EQ(writer.logFileName, dir / "log00000.008");
    EXPECT_EQ(writer.Notice(), "");
}

// Folders that go away or never were: the record is not written, the notice names the reason,
// and once the folder is there again logging goes on at the name that was due.
struct BrokenFolder {
    const char* name;
    std::function<void(const TempDir&)> breakIt;
    std::function<void(const TempDir&)> mend;
    const char* reason; // part of the notice
};

void PrintTo(const BrokenFolder& folder, std::ostream* os) {
    *os << folder.name;
}

class FolderFailure : public WriteFailures, public testing::WithParamInterface<BrokenFolder> {};

TEST_P(FolderFailure, IsSaidAndTheNameWaits) {
    std::filesystem::create_directory(dir / "logs");
    writer.logFileName = dir / "logs/log00000";
    ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    GetParam().breakIt(dir);
    frameworktest::StderrCapture capture;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(writer.WriteRecord(), LogWriteResult::kFileNotWritten);
        EXPECT_EQ(writer.logFileName, dir / "logs/log00000.000");
        EXPECT_EQ(writer.Notice().rfind("Log: cannot write " + dir / "logs/log00000.001: ", 0), 0u)
            << writer.Notice();
        EXPECT_NE(writer.Notice().find(GetParam().reason), std::string::npos) << writer.Notice();
    }
    GetParam().mend(dir);
    ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    EXPECT_EQ(writer.logFileName, dir / "logs/log00000.001");
    EXPECT_EQ(writer.Notice(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FolderFailure,
    testing::Values(
        BrokenFolder{"Removed",
                     [](const TempDir& d) { std::filesystem::remove_all(d / "logs"); },
                     [](const TempDir& d) { std::filesystem::create_directory(d / "logs"); },
                     "(No such file or directory)"},
        BrokenFolder{"AFileInItsPlace",
                     [](const TempDir& d) {
                         std::filesystem::remove_all(d / "logs");
                         d.Touch("logs", "a plain file");
                     },
                     [](const TempDir& d) {
                         std::filesystem::remove(d / "logs");
                         std::filesystem::create_directory(d / "logs");
                     },
                     "(Not a directory)"}),
    [](const testing::TestParamInfo<BrokenFolder>& param) { return std::string(param.param.name); });

// Failures before any file is tried are said in the window as well.
TEST_F(WriteFailures, ExhaustedNumberingIsSaid) {
    dir.Touch("run.999", "old");
    writer.logFileName = dir / "run";
    EXPECT_EQ(writer.WriteRecord(), LogWriteResult::kNumberingExhausted);
    EXPECT_EQ(writer.Notice(),
              "Log: no log record is written: the numbering after " + dir / "run" +
                  " is exhausted");
}

} // namespace

// The log writer never writes over a file that has the name it is about to use: files of an
// earlier run and files another program (such as the unattended capture) writes into the
// same folder stay as they were, and the writer goes on at the next free name.

#include "framework/support/stderr_capture.h"
#include "logging/log_writer.h"
#include "support/documents.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

using logging::LogWriteResult;
using testsupport::ReadFile;
using testsupport::TempDir;

// FNV-1a of a file's bytes.
uint64_t Checksum(const std::string& path) {
    uint64_t hash = 14695981039346656037u;
    for (const char c : ReadFile(path)) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    }
    return hash;
}

std::string Numbered(const char* base, int extension) {
    char name[32];
    std::snprintf(name, sizeof name, "%s.%03d", base, extension);
    return name;
}

struct TakenNames : testing::Test {
    TempDir dir;
    loggingtest::LiveDocument live;
    logging::LogWriter writer{live.state};
    std::map<std::string, uint64_t> earlier; // name -> checksum

    TakenNames() {
        writer.logFileName = dir / "log00000";
        writer.loggingOn = 1;
        live->sweep.recordLength = 16;
        live.FillSine(60, 8);
    }
    // A file of another writer, with contents of its own.
    void Earlier(const std::string& name) {
        dir.Touch(name, "earlier file " + name + "\r\n");
        earlier[name] = Checksum(dir / name);
    }
    void ExpectEarlierFilesIntact() {
        for (const auto& [name, sum] : earlier) {
            ASSERT_EQ(Checksum(dir / name), sum) << name << " was written over";
        }
    }
    std::set<std::string> Written() const {
        std::set<std::string> names;
        for (const std::string& name : dir.Names()) {
            if (earlier.count(name) == 0) {
                names.insert(name);
            }
        }
        return names;
    }
};

// An earlier run left log00000.000 - .996 and log00001.000 - .002: the rollover after .999
// reaches names that are taken.
TEST_F(TakenNames, TheRolloverPassesTheFilesOfAnEarlierRun) {
    for (int e = 0; e <= 996; ++e) {
        Earlier(Numbered("log00000", e));
    }
    for (int e = 0; e <= 2; ++e) {
        Earlier(Numbered("log00001", e));
    }
    frameworktest::StderrCapture capture;
    for (const char* name :
         {"log00000.997", "log00000.998", "log00000.999", "log00001.003", "log00001.004"}) {
        ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten) << name;
        EXPECT_EQ(writer.logFileName, dir / name);
    }
    ExpectEarlierFilesIntact();
    EXPECT_EQ(Written(), (std::set<std::string>{"log00000.997", "log00000.998", "log00000.999",
                                                "log00001.003", "log00001.004"}));
    // Said once, in the window and on stderr; later records write nothing more.
    const std::string said = "logging goes on at " + dir / "log00001.003" + ": " +
                             dir / "log00001.000" + " exists and is not written over";
    EXPECT_EQ(writer.Notice(), "Log: " + said);
    EXPECT_EQ(capture.Text(), std::string(program_invocation_short_name) + ": " + said + "\n");
}

// The capture program started in the same folder after log00000.002 and wrote the next ten
// names; the program's next record must pass all of them.
TEST_F(TakenNames, FilesAnotherProgramWroteMeanwhileArePassed) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    }
    ASSERT_EQ(writer.logFileName, dir / "log00000.002");
    EXPECT_EQ(writer.Notice(), "");
    for (int e = 3; e <= 12; ++e) {
        Earlier(Numbered("log00000", e));
    }
    ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    EXPECT_EQ(writer.logFileName, dir / "log00000.013");
    ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    EXPECT_EQ(writer.logFileName, dir / "log00000.014");
    ExpectEarlierFilesIntact();
    EXPECT_NE(writer.Notice().find("log00000.003 exists and is not written over"),
              std::string::npos)
        << writer.Notice();

    // Said once while logging is on: a later taken name is passed without a new word, and
    // switching logging off takes the word away.
    Earlier("log00000.015");
    frameworktest::StderrCapture capture;
    ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    EXPECT_EQ(writer.logFileName, dir / "log00000.016");
    EXPECT_EQ(capture.Text(), "");
    EXPECT_NE(writer.Notice().find("log00000.003"), std::string::npos);
    writer.ToggleLogging();
    EXPECT_EQ(writer.Notice(), "");
    ExpectEarlierFilesIntact();
}

// A file that appears after the name was found free, while the record is being written: the
// check and the creation are one step, so it is not replaced either.
TEST_F(TakenNames, AFileThatAppearsWhileTheRecordIsWrittenIsKept) {
    static std::string racer; // the hook takes no state
    racer = dir / "log00000.000";
    logging::LogWriter racing(live.state, {.syncBeforeRename = false, .beforeRename = [] {
                                               if (!racer.empty()) {
                                                   std::ofstream(racer) << "racer\n";
                                                   racer.clear();
                                               }
                                           }});
    racing.logFileName = dir / "log00000";
    ASSERT_EQ(racing.WriteRecord(), LogWriteResult::kWritten);
    EXPECT_EQ(racing.logFileName, dir / "log00000.001");
    EXPECT_EQ(ReadFile(dir / "log00000.000"), "racer\n");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"log00000.000", "log00000.001"}));
}

// A long run of taken names is passed in one step, after the highest of them.
TEST_F(TakenNames, ALongRunOfTakenNamesIsPassedAtOnce) {
    for (int e = 0; e < 300; ++e) {
        Earlier(Numbered("log00000", e));
    }
    writer.logFileName = dir / "log00000.000";
    writer.logNameStep = 0;
    ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    EXPECT_EQ(writer.logFileName, dir / "log00000.300");
    ExpectEarlierFilesIntact();
}

// Another program that takes every name the writer finds free, just before it is written:
// the writer gives up on the record after a bounded number of names, and says so.
std::string racingFolder;
void TakeTheNextName() {
    int highest = -1;
    for (const auto& entry : std::filesystem::directory_iterator(racingFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("log00000.", 0) == 0) {
            highest = std::max(highest, std::stoi(name.substr(9)));
        }
    }
    std::ofstream(racingFolder + "/" + Numbered("log00000", highest + 1)) << "racer\n";
}

TEST_F(TakenNames, AWriterThatTakesEveryFreeNameFirstStopsTheRecord) {
    racingFolder = dir.path().string();
    logging::LogWriter racing(live.state,
                              {.syncBeforeRename = false, .beforeRename = &TakeTheNextName});
    racing.logFileName = dir / "log00000";
    frameworktest::StderrCapture capture;
    EXPECT_EQ(racing.WriteRecord(), LogWriteResult::kNumberingExhausted);
    EXPECT_EQ(racing.logFileName, dir / "log00000");
    EXPECT_EQ(racing.Notice(), "Log: no log record is written: " + dir / "log00000.000" +
                                   " and the names after it are taken");
    for (const std::string& name : dir.Names()) {
        ASSERT_EQ(ReadFile(dir / name), "racer\n") << name;
    }
    EXPECT_LT(dir.Names().size(), 1000u);
}

// Names the user chose with Log Save. A numbered name is the start of a series and is never
// written over, even when it is the one chosen (the prompt offers the last file written).
// A name that never changes (data.txt) is the user's single file: each record replaces it.
TEST_F(TakenNames, ChosenNamesAreNumberedOnPastTakenOnesButAFixedNameIsReplaced) {
    Earlier("run.005");
    Earlier("run.006");
    writer.logFileName = dir / "run.005";
    writer.logNameStep = 0;
    ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    EXPECT_EQ(writer.logFileName, dir / "run.007");

    for (const char* name : {"base.000", "base.001", "base.002", "base.003"}) {
        Earlier(name);
    }
    writer.logFileName = dir / "base";
    writer.logNameStep = 0; // would reuse base.003, the highest
    ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    EXPECT_EQ(writer.logFileName, dir / "base.004");
    ExpectEarlierFilesIntact();

    dir.Touch("data.txt", "the user's file\r\n");
    writer.logFileName = dir / "data.txt";
    writer.logNameStep = 0;
    for (int i = 0; i < 2; ++i) {
        live->sampleBuffers[0][0] = static_cast<int16_t>(i + 1);
        ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
        EXPECT_EQ(writer.logFileName, dir / "data.txt");
    }
    EXPECT_EQ(ReadFile(dir / "data.txt").substr(0, 5), "SWP0,");
    EXPECT_EQ(ReadFile(dir / "data.txt").find("the user's file"), std::string::npos);
}

// Other things that hold a name are taken too: a folder, and a link, even one that leads
// nowhere (writing through it would create a file elsewhere).
TEST_F(TakenNames, FoldersAndLinksAreTaken) {
    std::filesystem::create_directory(dir / "log00000.000");
    std::filesystem::create_symlink(dir / "nowhere", dir / "log00000.001");
    Earlier("target");
    std::filesystem::create_symlink(dir / "target", dir / "log00000.002");
    writer.logFileName = dir / "log00000.000";
    writer.logNameStep = 0;
    ASSERT_EQ(writer.WriteRecord(), LogWriteResult::kWritten);
    EXPECT_EQ(writer.logFileName, dir / "log00000.003");
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    ExpectEarlierFilesIntact();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "log00000.000"));
}

} // namespace

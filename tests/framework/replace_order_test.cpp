// What a replacement does in what order, seen through a table of calls that records them: the
// new file's data reach the disk before it gets any name, the directory after the target's name
// is the new file's; a flush that fails; and a file that appears or takes the target's place
// while the new one is written is never replaced.

#include "framework/replace_file.h"
#include "framework/support/replace_outcome.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using frameworktest::Outcome;
using frameworktest::Replace;
using testsupport::ReadFile;
using testsupport::TempDir;

// One recorded call: what was flushed (by inode) or which name was given.
struct Call {
    enum class Kind { kDataSync, kSync, kLink, kRename };
    Kind kind;
    ino_t inode = 0;        // of the flushed file
    bool directory = false; // the flushed file is a directory
    std::string to;         // the name a link or rename gives
    unsigned flags = 0;
    std::string from; // what a link names
};

// The recording table. Plain function pointers cannot capture, so what they record and how
// they fail lives here, reset by each test.
struct Recorder {
    std::vector<Call> calls;
    int dataSyncError = 0;
    int syncError = 0;
    bool noReplaceUnsupported = false; // renameat2 knows no RENAME_NOREPLACE, as on some NFS
    bool noEmptyPathLinks = false;     // linkat refuses AT_EMPTY_PATH, as for most users
    std::function<void()> meanwhile;   // run just before the new file takes the target's place
};
Recorder recorder;

Call Flushed(Call::Kind kind, int fd) {
    struct stat info {};
    ::fstat(fd, &info);
    return {kind, info.st_ino, S_ISDIR(info.st_mode), {}, 0, {}};
}

int Fail(int error) {
    errno = error;
    return -1;
}

int RecordDataSync(int fd) {
    recorder.calls.push_back(Flushed(Call::Kind::kDataSync, fd));
    return recorder.dataSyncError != 0 ? Fail(recorder.dataSyncError) : ::fdatasync(fd);
}

int RecordSync(int fd) {
    recorder.calls.push_back(Flushed(Call::Kind::kSync, fd));
    return recorder.syncError != 0 ? Fail(recorder.syncError) : ::fsync(fd);
}

int RecordLink(int fromDirectory, const char* from, int toDirectory, const char* to, int flags) {
    recorder.calls.push_back({Call::Kind::kLink, 0, false, to, static_cast<unsigned>(flags), from});
    if (recorder.noEmptyPathLinks && (flags & AT_EMPTY_PATH) != 0) {
        return Fail(ENOENT);
    }
    return ::linkat(fromDirectory, from, toDirectory, to, flags);
}

int RecordRename(int fromDirectory, const char* from, int toDirectory, const char* to,
                 unsigned flags) {
    recorder.calls.push_back({Call::Kind::kRename, 0, false, to, flags, from});
    if (recorder.noReplaceUnsupported && (flags & RENAME_NOREPLACE) != 0) {
        return Fail(EINVAL);
    }
    return ::renameat2(fromDirectory, from, toDirectory, to, flags);
}

void RunMeanwhile() {
    if (recorder.meanwhile) {
        recorder.meanwhile();
    }
}

const framework::FileCalls kRecording{RecordDataSync, RecordSync, RecordLink, RecordRename};

framework::ReplaceOptions Recorded(bool unnamed, bool sync = true) {
    framework::ReplaceOptions options;
    options.syncBeforeRename = sync;
    options.unnamedTemporary = unnamed;
    options.calls = &kRecording;
    options.beforeRename = &RunMeanwhile;
    return options;
}

ino_t InodeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

bool GivesAName(const Call& c) {
    return c.kind == Call::Kind::kLink || c.kind == Call::Kind::kRename;
}

class ReplaceOrder : public testing::Test {
protected:
    void SetUp() override { recorder = Recorder{}; }
    void TearDown() override { recorder = Recorder{}; }
};

// Every way a file is written: over an old file or as a new one, through an unnamed or a named
// new file. A synced save flushes the new file's data before any name is given to it and flushes
// the target's directory once, after the target's name is the new file's; an unsynced one
// flushes nothing.
TEST_F(ReplaceOrder, DataReachTheDiskBeforeTheNameAndTheDirectoryAfterIt) {
    for (const bool exists : {true, false}) {
        for (const bool unnamed : {true, false}) {
            for (const bool sync : {true, false}) {
                SCOPED_TRACE(testing::Message() << (exists ? "over an old file" : "a new file")
                                                << (unnamed ? ", unnamed" : ", named")
                                                << (sync ? ", synced" : ", unsynced"));
                recorder = Recorder{};
                TempDir dir;
                if (exists) {
                    dir.Touch("f", "old");
                }
                const Outcome o = Replace(dir / "f", "new bytes", Recorded(unnamed, sync));
                ASSERT_TRUE(o.ok) << std::strerror(o.error);
                EXPECT_TRUE(o.lines.empty());
                EXPECT_EQ(ReadFile(dir / "f"), "new bytes");
                EXPECT_EQ(dir.Names(), std::set<std::string>{"f"});
                const std::vector<Call>& calls = recorder.calls;

                // The last name given is the target's.
                std::size_t named = calls.size();
                for (std::size_t i = 0; i < calls.size(); ++i) {
                    if (GivesAName(calls[i])) {
                        named = i;
                    }
                }
                ASSERT_LT(named, calls.size()) << "no name was given through the table";
                EXPECT_EQ(calls[named].to, "f");
                if (!exists) {
                    // Only while no file of that name exists.
                    EXPECT_TRUE(calls[named].kind == Call::Kind::kLink ||
                                (calls[named].flags & RENAME_NOREPLACE) != 0);
                }

                std::vector<std::size_t> dataSyncs;
                std::vector<std::size_t> syncs;
                for (std::size_t i = 0; i < calls.size(); ++i) {
                    if (calls[i].kind == Call::Kind::kDataSync) {
                        dataSyncs.push_back(i);
                    } else if (calls[i].kind == Call::Kind::kSync) {
                        syncs.push_back(i);
                    }
                }
                if (!sync) {
                    EXPECT_TRUE(dataSyncs.empty());
                    EXPECT_TRUE(syncs.empty());
                    continue;
                }
                ASSERT_EQ(dataSyncs.size(), 1u);
                EXPECT_EQ(calls[dataSyncs[0]].inode, InodeOf(dir / "f")) << "not the new file";
                for (std::size_t i = 0; i < dataSyncs[0]; ++i) {
                    EXPECT_FALSE(GivesAName(calls[i])) << "a name before the data: call " << i;
                }
                ASSERT_EQ(syncs.size(), 1u);
                EXPECT_TRUE(calls[syncs[0]].directory);
                EXPECT_EQ(calls[syncs[0]].inode, InodeOf(dir.path()));
                EXPECT_GT(syncs[0], named) << "the directory was flushed before the rename";
            }
        }
    }
}

// A flush of the data that fails leaves the old file and no other, and gives the target no
// name. The rename has happened when the directory flush fails: the save stands, with a note.
TEST_F(ReplaceOrder, AFailedFlushOfTheDataIsAFailureAndOfTheDirectoryANote) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        recorder = Recorder{};
        TempDir dir;
        dir.Touch("f", "old");
        recorder.dataSyncError = EIO;
        const Outcome failed = Replace(dir / "f", "new", Recorded(unnamed));
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.error, EIO);
        EXPECT_EQ(failed.lines, std::vector<std::string>{
                                    "cannot write " + dir / "f" +
                                    ": flushing it to the disk failed (Input/output error)"});
        EXPECT_EQ(ReadFile(dir / "f"), "old");
        EXPECT_EQ(dir.Names(), std::set<std::string>{"f"});
        for (const Call& c : recorder.calls) {
            EXPECT_FALSE(GivesAName(c) && c.to == "f");
        }

        recorder = Recorder{};
        recorder.syncError = EIO;
        const Outcome noted = Replace(dir / "f", "new", Recorded(unnamed));
        EXPECT_TRUE(noted.ok);
        EXPECT_EQ(noted.lines,
                  std::vector<std::string>{
                      dir / "f" +
                      " was written, but its directory could not be flushed to the disk "
                      "(Input/output error)"});
        EXPECT_EQ(ReadFile(dir / "f"), "new");
        EXPECT_EQ(dir.Names(), std::set<std::string>{"f"});
    }
}

// While the new file is written, someone else makes a file of the target's name or puts one in
// its place: theirs stays, the save fails and leaves nothing of its own. Where the file system
// has no RENAME_NOREPLACE the named file goes in by a hard link, which refuses the same way.
TEST_F(ReplaceOrder, AFileThatAppearsOrTakesThePlaceMeanwhileIsNeverReplaced) {
    struct Case {
        const char* name;
        bool oldFile;
        bool unnamed;
        bool noReplaceUnsupported;
        bool theirs; // someone else's file appears or takes the place
        int error;
        const char* why;
    };
    const char* const appeared = "another file of that name appeared while it was being written";
    const char* const tookPlace = "another file took its place while it was being written";
    const Case cases[] = {
        {"appears, unnamed", false, true, false, true, EEXIST, appeared},
        {"appears, named", false, false, false, true, EEXIST, appeared},
        {"appears, named, no RENAME_NOREPLACE", false, false, true, true, EEXIST, appeared},
        {"none appears, named, no RENAME_NOREPLACE", false, false, true, false, 0, ""},
        {"takes the old file's place, unnamed", true, true, false, true, EAGAIN, tookPlace},
        {"takes the old file's place, named", true, false, false, true, EAGAIN, tookPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder = Recorder{};
        TempDir dir;
        const std::string f = dir / "f";
        if (c.oldFile) {
            dir.Touch("f", "old");
        }
        recorder.noReplaceUnsupported = c.noReplaceUnsupported;
        if (c.theirs) {
            recorder.meanwhile = [&] {
                dir.Touch("theirs", "theirs");
                ASSERT_EQ(::rename((dir / "theirs").c_str(), f.c_str()), 0);
            };
        }
        const Outcome o = Replace(f, "ours", Recorded(c.unnamed));
        EXPECT_EQ(o.ok, !c.theirs);
        EXPECT_EQ(o.error, c.error) << std::strerror(o.error);
        EXPECT_EQ(ReadFile(f), c.theirs ? "theirs" : "ours");
        EXPECT_EQ(dir.Names(), std::set<std::string>{"f"});
        if (c.theirs) {
            EXPECT_EQ(o.lines, std::vector<std::string>{"cannot write " + f + ": " + c.why});
        } else {
            EXPECT_TRUE(o.lines.empty());
        }
    }
}

// Who may not link a descriptor itself (AT_EMPTY_PATH wants a capability) names the unnamed
// file through its entry in /proc, rather than fall back on a named file that a crash leaves.
TEST_F(ReplaceOrder, AnUnnamedFileIsNamedThroughProcWhereADescriptorCannotBeLinked) {
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "over an old file" : "a new file");
        recorder = Recorder{};
        recorder.noEmptyPathLinks = true;
        TempDir dir;
        if (exists) {
            dir.Touch("f", "old");
        }
        const Outcome o = Replace(dir / "f", "new", Recorded(true));
        ASSERT_TRUE(o.ok) << std::strerror(o.error);
        EXPECT_EQ(ReadFile(dir / "f"), "new");
        EXPECT_EQ(dir.Names(), std::set<std::string>{"f"});
        bool throughProc = false;
        for (const Call& c : recorder.calls) {
            throughProc = throughProc || (c.kind == Call::Kind::kLink &&
                                          c.from.rfind("/proc/self/fd/", 0) == 0 &&
                                          (c.flags & AT_SYMLINK_FOLLOW) != 0);
        }
        EXPECT_TRUE(throughProc);
    }
}

// Until the new file has the old one's owner and mode, nobody else may read it: it is written
// with mode 0600 and gets the old file's mode only after. A new target gets 0666 less the umask.
mode_t modeWhileWritten = 0;
ssize_t WriteRecordingMode(int fd, const void* data, std::size_t size) {
    struct stat info {};
    ::fstat(fd, &info);
    modeWhileWritten = info.st_mode & 07777;
    return ::write(fd, data, size);
}

TEST_F(ReplaceOrder, TheNewFileIsPrivateUntilItHasTheOldOnesMode) {
    const mode_t umask = ::umask(022);
    TempDir dir;
    dir.Touch("old", "old");
    ASSERT_EQ(::chmod((dir / "old").c_str(), 0664), 0);
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        framework::ReplaceOptions options = Recorded(unnamed);
        options.write = &WriteRecordingMode;
        modeWhileWritten = 0;
        ASSERT_TRUE(Replace(dir / "old", "new", options).ok);
        EXPECT_EQ(modeWhileWritten, 0600u);
        struct stat info {};
        ASSERT_EQ(::stat((dir / "old").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0664u);

        fs::remove(dir / "new");
        modeWhileWritten = 0;
        ASSERT_TRUE(Replace(dir / "new", "new", options).ok);
        EXPECT_EQ(modeWhileWritten, 0644u);
        ASSERT_EQ(::stat((dir / "new").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0644u);
    }
    ::umask(umask);
}

} // namespace

// Replacing a file all at once: what a replacement honours (permissions as an open for writing
// applies them, links as the kernel follows them, the old file's owner, group and mode), what it
// says when it cannot, and what a crash leaves behind.

#include "framework/replace_file.h"
#include "framework/support/replace_outcome.h"
#include "framework/support/stderr_capture.h"
#include "framework/support/unprivileged.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using frameworktest::Outcome;
using frameworktest::Replace;
using frameworktest::RunningAsRoot;
using frameworktest::UnprivilegedUser;
using testsupport::ReadFile;
using testsupport::TempDir;

constexpr const char* kMarker = ".quivex-tmp-";

std::set<std::string> NamesIn(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

void WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

std::string Serialize(const Outcome& o) {
    std::string text = std::to_string(o.ok) + " " + std::to_string(o.error) + "\n";
    for (const std::string& line : o.lines) {
        text += line + "\n";
    }
    return text;
}

Outcome Parse(const std::string& text) {
    Outcome o;
    std::istringstream in(text);
    in >> o.ok >> o.error;
    in.ignore();
    for (std::string line; std::getline(in, line);) {
        o.lines.push_back(line);
    }
    return o;
}

// The replacement done by a forked child without privileges.
std::optional<Outcome> ReplaceUnprivileged(const std::string& path, const std::string& bytes) {
    const std::optional<std::string> text =
        frameworktest::RunUnprivileged([&] { return Serialize(Replace(path, bytes)); });
    if (!text) {
        return std::nullopt;
    }
    return Parse(*text);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ReplaceFile, SyncedReplaceWritesTheBytesAndLeavesNothingElse) {
    TempDir dir;
    dir.Touch("f", "old");
    const Outcome o = Replace(dir / "f", "new\r\n", {.syncBeforeRename = true});
    ASSERT_TRUE(o.ok);
    EXPECT_TRUE(o.lines.empty());
    EXPECT_EQ(ReadFile(dir / "f"), "new\r\n");
    EXPECT_EQ(dir.Names(), std::set<std::string>{"f"});
}

// Each case is set up in a directory "d" that the unprivileged user owns, and its file "f" is
// replaced by that user. A refusal leaves the old file and no other file, and says why.
struct PermissionCase {
    const char* name;
    mode_t fileMode;
    mode_t directoryMode;
    bool linkIntoUnsearchable; // "f" links to a file in a directory the user may not search
    bool replaced;
    int error;
    const char* why;
};

void PrintTo(const PermissionCase& c, std::ostream* out) {
    *out << c.name;
}

class Permissions : public testing::TestWithParam<PermissionCase> {};

TEST_P(Permissions, AreHonouredAsAnOpenForWritingWould) {
    const PermissionCase& c = GetParam();
    const frameworktest::User user = UnprivilegedUser();
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string d = dir / "d";
    const std::string f = d + "/f";
    const std::string secret = dir / "secret";
    fs::create_directory(d);
    ASSERT_EQ(::chown(d.c_str(), user.uid, user.gid), 0);
    std::string real = f;
    if (c.linkIntoUnsearchable) {
        fs::create_directory(secret);
        real = secret + "/f";
        fs::create_symlink(real, f);
        ASSERT_EQ(::lchown(f.c_str(), user.uid, user.gid), 0);
        ASSERT_EQ(::chown(secret.c_str(), user.uid, user.gid), 0);
    }
    WriteFile(real, "old");
    ASSERT_EQ(::chown(real.c_str(), user.uid, user.gid), 0);
    ASSERT_EQ(::chmod(real.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(d.c_str(), c.directoryMode), 0);
    if (c.linkIntoUnsearchable) {
        ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
    }

    const std::optional<Outcome> o = ReplaceUnprivileged(f, "new");
    ::chmod(d.c_str(), 0755);
    ::chmod(secret.c_str(), 0755);
    if (!o) {
        GTEST_SKIP() << "no child without privileges can be run here";
    }
    EXPECT_EQ(o->ok, c.replaced);
    EXPECT_EQ(o->error, c.error) << std::strerror(o->error);
    EXPECT_EQ(ReadFile(real), c.replaced ? "new" : "old");
    EXPECT_EQ(NamesIn(d), std::set<std::string>{"f"});
    EXPECT_EQ(StatOf(real).st_mode & 07777, c.fileMode);
    if (c.linkIntoUnsearchable) {
        EXPECT_TRUE(fs::is_symlink(f));
    }
    if (c.replaced) {
        EXPECT_TRUE(o->lines.empty());
    } else {
        ASSERT_EQ(o->lines.size(), 1u);
        EXPECT_TRUE(Contains(o->lines[0], "cannot write " + f + ": ")) << o->lines[0];
        EXPECT_TRUE(Contains(o->lines[0], c.why)) << o->lines[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Permissions,
    testing::Values(PermissionCase{"writable", 0644, 0755, false, true, 0, ""},
                    PermissionCase{"write_protected", 0444, 0755, false, false, EACCES,
                                   "it may not be opened for writing (Permission denied)"},
                    // No safe replacement is possible: the old file stays, and the reason is said.
                    PermissionCase{"directory_not_writable", 0644, 0555, false, false, EACCES,
                                   "no new file can be made in its directory"},
                    PermissionCase{"link_into_unsearchable_directory", 0644, 0755, true, false,
                                   EACCES, "it cannot be reached (Permission denied)"}),
    [](const testing::TestParamInfo<PermissionCase>& param) { return param.param.name; });

// Root may give the new file to anyone: the old file's owner, group and mode are all kept,
// set-id bits too (they are set after the owner, whose change would clear them).
TEST(ReplaceFile, KeepsTheOwnerGroupAndMode) {
    if (!RunningAsRoot()) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    struct Case {
        uid_t uid;
        gid_t gid;
        mode_t mode;
    };
    for (const Case c : {Case{65534, 65534, 0640}, Case{65534, 0, 04750}, Case{0, 65534, 02604}}) {
        SCOPED_TRACE(testing::Message() << c.uid << ":" << c.gid << " " << std::oct << c.mode);
        TempDir dir;
        const std::string f = dir / "f";
        WriteFile(f, "old");
        ASSERT_EQ(::chown(f.c_str(), c.uid, c.gid), 0);
        ASSERT_EQ(::chmod(f.c_str(), c.mode), 0);
        const Outcome o = Replace(f, "new");
        ASSERT_TRUE(o.ok);
        EXPECT_TRUE(o.lines.empty()) << o.lines.front();
        const struct stat info = StatOf(f);
        EXPECT_EQ(info.st_uid, c.uid);
        EXPECT_EQ(info.st_gid, c.gid);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(ReadFile(f), "new");
    }
}

// A user who may write another user's file (through its group) cannot give the new file to
// that user: the file is written, keeps its group and mode, and a note says the owner changed.
TEST(ReplaceFile, AnOwnerThatCannotBeKeptIsNoted) {
    if (!RunningAsRoot()) {
        GTEST_SKIP() << "a file of another user is made by root";
    }
    const frameworktest::User user = UnprivilegedUser();
    TempDir dir;
    ASSERT_EQ(::chown(dir.path().c_str(), user.uid, user.gid), 0);
    const std::string f = dir / "f";
    WriteFile(f, "old");
    ASSERT_EQ(::chown(f.c_str(), 0, user.gid), 0);
    ASSERT_EQ(::chmod(f.c_str(), 0664), 0);

    const std::optional<Outcome> o = ReplaceUnprivileged(f, "new");
    ASSERT_TRUE(o) << "no child without privileges can be run here";
    EXPECT_TRUE(o->ok) << std::strerror(o->error);
    EXPECT_EQ(ReadFile(f), "new");
    const struct stat info = StatOf(f);
    EXPECT_EQ(info.st_uid, user.uid);
    EXPECT_EQ(info.st_gid, user.gid);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    ASSERT_EQ(o->lines.size(), 1u);
    EXPECT_EQ(o->lines[0], f + " was written, but its owner changed from uid 0 to " +
                               std::to_string(user.uid) + " (Operation not permitted)");
}

// Links are followed as the kernel follows them for an open with O_CREAT: the file at their end
// is replaced or created, the links stay, and a link that cannot be followed is refused.
TEST(ReplaceFile, FollowsLinksAsAnOpenWould) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // link, what it names
        bool oldFile;                                           // "real" exists beforehand
        bool replaced;
        int error;
    };
    const std::vector<Case> cases = {
        {"a link to a file", {{"f", "real"}}, true, true, 0},
        {"a dangling link", {{"f", "real"}}, false, true, 0},
        {"a chain of relative links", {{"f", "sub/g"}, {"sub/g", "../real"}}, false, true, 0},
        {"a looping link", {{"f", "f"}}, false, false, ELOOP},
        {"a link to a directory's name with a slash", {{"f", "real/"}}, false, false, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directory(dir / "sub");
        for (const auto& [link, to] : c.links) {
            fs::create_symlink(to, dir / link);
        }
        if (c.oldFile) {
            dir.Touch("real", "old");
        }
        const Outcome o = Replace(dir / "f", "new");
        EXPECT_EQ(o.ok, c.replaced);
        EXPECT_EQ(o.error, c.error) << std::strerror(o.error);
        EXPECT_EQ(o.lines.size(), c.replaced ? 0u : 1u);
        for (const auto& link : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir / link.first)) << link.first;
        }
        std::set<std::string> names{"sub", "f"};
        if (c.replaced || c.oldFile) {
            names.insert("real");
            EXPECT_EQ(ReadFile(dir / "real"), c.replaced ? "new" : "old");
        }
        EXPECT_EQ(dir.Names(), names);
    }
}

// With protected symlinks on, nobody follows a link in a sticky world-writable directory that
// belongs to another user, root included: such a link is not replaced through.
TEST(ReplaceFile, RefusesALinkTheSystemWillNotFollow) {
    std::ifstream setting("/proc/sys/fs/protected_symlinks");
    int protectedSymlinks = 0;
    if (!(setting >> protectedSymlinks) || protectedSymlinks != 1 || !RunningAsRoot()) {
        GTEST_SKIP() << "needs fs.protected_symlinks = 1 and root to make another user's link";
    }
    TempDir dir;
    const std::string sticky = dir / "sticky";
    fs::create_directory(sticky);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    dir.Touch("victim", "old");
    const std::string link = sticky + "/link";
    fs::create_symlink(dir / "victim", link);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);

    const Outcome o = Replace(link, "new");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, EACCES);
    EXPECT_EQ(ReadFile(dir / "victim"), "old");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(NamesIn(sticky), std::set<std::string>{"link"});
}

// A pipe or device is refused even when an open for writing would reach it (a pipe with a
// reader, a device that takes writes): swapping it for a plain file would break what uses it.
TEST(ReplaceFile, RefusesAPipeOrDeviceThatCouldBeOpened) {
    TempDir dir;
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::vector<std::string> targets{pipe};
    if (RunningAsRoot()) {
        const std::string device = dir / "null";
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0); // as /dev/null
        targets.push_back(device);
    }
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const mode_t kind = StatOf(target).st_mode & S_IFMT;
        const Outcome o = Replace(target, "new");
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.error, EINVAL);
        EXPECT_EQ(o.lines, std::vector<std::string>{"cannot write " + target +
                                                    ": it is not a regular file"});
        EXPECT_EQ(StatOf(target).st_mode & S_IFMT, kind);
    }
    ::close(reader);
    EXPECT_EQ(dir.Names().size(), targets.size());
}

// Names up to the file systems' 255 bytes are replaced and created, whatever the temporary
// file's name adds to them.
TEST(ReplaceFile, TheLongestNamesAreWritten) {
    const std::string name(255, 'n');
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        TempDir dir;
        framework::ReplaceOptions options;
        options.unnamedTemporary = unnamed;
        const Outcome created = Replace(dir / name, "first", options);
        EXPECT_TRUE(created.ok) << std::strerror(created.error);
        const Outcome replaced = Replace(dir / name, "second", options);
        EXPECT_TRUE(replaced.ok) << std::strerror(replaced.error);
        EXPECT_EQ(ReadFile(dir / name), "second");
        EXPECT_EQ(dir.Names(), std::set<std::string>{name});
    }
}

// The default report is one line on stderr that names the file and says why.
TEST(ReplaceFile, AFailureIsOneLineOnStderr) {
    TempDir dir;
    const std::string path = dir / "missing/setup.cfg";
    std::string text;
    {
        frameworktest::StderrCapture capture;
        EXPECT_FALSE(framework::ReplaceFileContents(path, "1\r\n"));
        text = capture.Text();
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_TRUE(Contains(text, ": cannot write " + path + ": its directory ")) << text;
    EXPECT_TRUE(Contains(text, "(No such file or directory)\n")) << text;
    EXPECT_TRUE(dir.Names().empty());
}

// Crashes. The test hook kills (or stops) the writer when its new file is complete and about to
// take the target's place; the unnamed and the named temporary file both.
void KillSelf() {
    ::raise(SIGKILL);
}
void StopSelf() {
    ::raise(SIGSTOP);
}

// Forks a writer that saves `bytes` to `path` with the hook; returns its pid.
pid_t StartWriter(const std::string& path, const std::string& bytes, void (*hook)(), bool unnamed) {
    const pid_t child = ::fork();
    if (child == 0) {
        framework::ReplaceOptions options;
        options.beforeRename = hook;
        options.unnamedTemporary = unnamed;
        ::_exit(framework::ReplaceFileContents(path, bytes, options) ? 0 : 1);
    }
    return child;
}

int Wait(pid_t child, int flags = 0) {
    int status = 0;
    while (::waitpid(child, &status, flags) < 0 && errno == EINTR) {
    }
    return status;
}

class Crash : public testing::TestWithParam<bool> {};

TEST_P(Crash, TheNextSaveInTheDirectoryLeavesNoTemporaryFile) {
    const bool unnamed = GetParam();
    TempDir dir;
    const std::string path = dir / "setup.cfg";
    ASSERT_TRUE(Replace(path, "first").ok); // this process has saved here before the crash

    const pid_t writer = StartWriter(path, "second", &KillSelf, unnamed);
    ASSERT_GT(writer, 0);
    const int status = Wait(writer);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the hook did not run";
    EXPECT_EQ(ReadFile(path), "first");
    const std::set<std::string> left = dir.Names();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(
        left.begin()->rfind(std::string(".setup.cfg") + kMarker + std::to_string(writer) + "-", 0),
        0u)
        << *left.begin();

    // The next writer, itself killed before it creates new.cfg, has removed the first one's
    // file. Its own new file, unnamed, leaves nothing at all; named, it is left.
    const pid_t creator = StartWriter(dir / "new.cfg", "new", &KillSelf, unnamed);
    ASSERT_GT(creator, 0);
    Wait(creator);
    const std::set<std::string> second = dir.Names();
    EXPECT_EQ(second.size(), unnamed ? 1u : 2u);
    EXPECT_EQ(second.count(*left.begin()), 0u);

    const Outcome o = Replace(path, "third");
    ASSERT_TRUE(o.ok);
    EXPECT_TRUE(o.lines.empty());
    EXPECT_EQ(ReadFile(path), "third");
    EXPECT_EQ(dir.Names(), std::set<std::string>{"setup.cfg"});
}

// A writer that is still alive keeps its temporary file: stopped just before its rename while
// another save runs in the same directory, it still completes afterwards. Its lock tells, even
// when the file is older than the minute after which an unlocked one counts as stale.
TEST_P(Crash, ALiveWritersTemporaryFileIsLeftAlone) {
    TempDir dir;
    const std::string path = dir / "setup.cfg";
    dir.Touch("setup.cfg", "first");
    const pid_t writer = StartWriter(path, "second", &StopSelf, GetParam());
    ASSERT_GT(writer, 0);
    int status = Wait(writer, WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status));
    const std::set<std::string> names = dir.Names();
    ASSERT_EQ(names.size(), 2u);
    const std::string temporary = dir / *names.begin(); // ".setup.cfg..." sorts first
    const timespec twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, temporary.c_str(), twoMinutesAgo, AT_SYMLINK_NOFOLLOW), 0);

    EXPECT_TRUE(Replace(dir / "other.cfg", "other").ok);
    EXPECT_EQ(dir.Names().size(), 3u);
    ::kill(writer, SIGCONT);
    status = Wait(writer);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(path), "second");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"other.cfg", "setup.cfg"}));
}

INSTANTIATE_TEST_SUITE_P(TemporaryFiles, Crash, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "Unnamed" : "Named";
                         });

// Writers killed at random moments of a synced save (most of its time is the flush): the file
// is always one whole version, and the next save leaves nothing else in the directory.
TEST(ReplaceFile, RandomKillsLeaveAWholeFileAndNoTemporaryFileAfterTheNextSave) {
    TempDir dir;
    const std::string path = dir / "setup.cfg";
    const std::vector<std::string> versions = {std::string(1 << 18, 'a'), std::string(1 << 18, 'b'),
                                               "initial"};
    dir.Touch("setup.cfg", versions[2]);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(100, 4000);
    for (int run = 0; run < 30; ++run) {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            for (unsigned i = 0;; ++i) {
                framework::ReplaceFileContents(path, versions[i % 2]);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(writer, SIGKILL);
        Wait(writer);
        const std::string now = ReadFile(path);
        EXPECT_TRUE(now == versions[0] || now == versions[1] || now == versions[2])
            << "run " << run << ": " << now.size() << " bytes";
    }
    ASSERT_TRUE(Replace(path, "last").ok);
    EXPECT_EQ(dir.Names(), std::set<std::string>{"setup.cfg"});
}

// Which leftovers count as stale: the lock says whether a writer still works on the file; the
// pid, or an age over a minute, whether its writer is gone. Others are left alone.
TEST(ReplaceFile, RemovesOnlyStaleTemporaryFilesOfItsOwnPattern) {
    TempDir dir;
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    Wait(gone);
    const std::string self = std::to_string(::getpid());
    const std::string dead = std::to_string(gone);
    const std::string hex = "-0123456789abcdef";
    const std::string deadWriter = std::string(".a") + kMarker + dead + hex;
    const std::string oldFile = std::string(".b") + kMarker + self + hex;
    const std::string freshFile = std::string(".c") + kMarker + self + hex;
    const std::string locked = std::string(".d") + kMarker + dead + hex;
    const std::string otherPattern = std::string(".e") + kMarker + dead + "-0123";
    const std::string aDirectory = std::string(".f") + kMarker + dead + hex;
    const std::string aLink = std::string(".g") + kMarker + dead + hex;
    const std::string notHex = std::string(".h") + kMarker + dead + "-0123456789abcdeg";
    const std::string noDot = std::string("i") + kMarker + dead + hex;
    for (const std::string& name :
         {deadWriter, oldFile, freshFile, locked, otherPattern, notHex, noDot}) {
        dir.Touch(name, "x");
    }
    fs::create_directory(dir / aDirectory);
    fs::create_symlink("setup.cfg", dir / aLink);
    const timespec twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / oldFile).c_str(), twoMinutesAgo, 0), 0);
    const int held = ::open((dir / locked).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(Replace(dir / "setup.cfg", "1").ok);
    ::close(held);
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"setup.cfg", freshFile, locked, otherPattern,
                                                  aDirectory, aLink, notHex, noDot}));
}

} // namespace

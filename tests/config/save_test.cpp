// Saving replaces the file through a temporary one beside it: a failed save leaves the old
// file as it was and nothing behind.

#include "framework/replace_file.h"
#include "support/config_rig.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using configtest::ConfigRig;

// A save writes only numbers, so this text can be found afterwards only if the file was left
// alone.
const std::string kOldContents = "the previous configuration\r\n";

TEST(SaveConfigurationTest, AFailedSaveLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* name;
        const char* target; // inside the scratch directory
    };
    for (const Case c :
         {Case{"missing directory", "missing/setup.cfg"}, Case{"a directory's name", "folder"},
          Case{"a directory's name with a slash", "folder/"}, Case{"a pipe", "pipe"}}) {
        SCOPED_TRACE(c.name);
        ConfigRig t;
        std::filesystem::create_directory(t.dir / "folder");
        ASSERT_EQ(::mkfifo((t.dir / "pipe").c_str(), 0600), 0);
        configtest::WriteBytes(t.dir / "setup.cfg", kOldContents);
        const std::string target = t.dir / c.target;

        EXPECT_FALSE(t.commands.file().SaveConfiguration(target));
        // The name is taken over even though the save fails, as it is when a load fails.
        EXPECT_EQ(t.rig.state.configFileName, target);
        // A temporary left beside the target would show up as an extra name; for the target
        // "folder/" it could lie inside the folder, which is why that is checked too.
        EXPECT_EQ(t.dir.Names(), (std::set<std::string>{"folder", "pipe", "setup.cfg"}));
        EXPECT_TRUE(std::filesystem::is_empty(t.dir.path() / "folder"));
        EXPECT_TRUE(std::filesystem::is_fifo(t.dir.path() / "pipe"));
        EXPECT_EQ(testsupport::ReadFile(t.dir / "setup.cfg"), kOldContents);
    }
}

// A write that fails part way, as on a full disk: the file size limit cuts it short.
TEST(SaveConfigurationTest, AWriteThatFailsPartWayLeavesTheOldFile) {
    ConfigRig t;
    const std::string path = t.dir / "setup.cfg";
    configtest::WriteBytes(path, kOldContents);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. Ignored, it lets the write past the limit return an
    // error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // 31 values with their line ends take at least 93 bytes, so 10 cut any configuration short.
    // Only the soft limit is lowered, so it can be raised again afterwards.
    tight.rlim_cur = 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The result is kept and checked later: the limit and the handler hold for the whole process
    // and must be restored before an assertion reports or returns.
    const bool saved_ok = static_cast<bool>(t.commands.file().SaveConfiguration(path));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(testsupport::ReadFile(path), kOldContents);
    EXPECT_EQ(t.dir.Names(), std::set<std::string>{"setup.cfg"});
}

TEST(SaveConfigurationTest, ReplacingKeepsPermissionsAndFollowsLinks) {
    ConfigRig t;
    const std::string real = t.dir / "real.cfg";
    configtest::WriteBytes(real, kOldContents);
    // 0640 differs from the 0644 a new file gets under the usual mask, so a match below means the
    // mode was carried over.
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    std::filesystem::create_symlink(real, t.dir / "link.cfg");

    ASSERT_TRUE(t.commands.file().SaveConfiguration(t.dir / "link.cfg"));
    // Renaming a temporary onto the link itself would leave a regular file here and the old
    // contents in real.cfg.
    EXPECT_TRUE(std::filesystem::is_symlink(t.dir / "link.cfg"));
    EXPECT_EQ(configtest::SplitLines(testsupport::ReadFile(real)), configtest::kFreshValues);
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // With the mask fixed, a new file's mode is known: 0666 without 022 is 0644.
    const mode_t previousMask = ::umask(022);
    const bool created = framework::ReplaceFileContents(t.dir / "new.cfg", "1\r\n");
    ::umask(previousMask);
    ASSERT_TRUE(created);
    ASSERT_EQ(::stat((t.dir / "new.cfg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(t.dir.Names(), (std::set<std::string>{"link.cfg", "new.cfg", "real.cfg"}));
}

TEST(SaveConfigurationTest, ARelativeNameIsWrittenInTheWorkingDirectory) {
    ConfigRig t;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(t.dir.path());
    // The bare name has no directory part. The working directory belongs to the whole process, so
    // it is put back before the assertion can leave the test.
    const bool saved = framework::ReplaceFileContents("oscope.cfg", "12\r\n");
    std::filesystem::current_path(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(testsupport::ReadFile(t.dir / "oscope.cfg"), "12\r\n");
    EXPECT_EQ(t.dir.Names(), std::set<std::string>{"oscope.cfg"});
}

} // namespace

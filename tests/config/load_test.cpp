// Reading a configuration file into the live document: a complete file, and files that end
// early, hold garbage, or hold values outside their fields or tables.

#include "core/quivex_doc.h"
#include "support/config_rig.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <pthread.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using configtest::ConfigRig;
using configtest::kCustomValues;
using configtest::kFreshValues;
using Lines = std::vector<std::string>;

// Every driver call stays within the device's tables, whatever the file held.
void ExpectCallsWithinTables(const Lines& calls) {
    for (const std::string& call : calls) {
        int a = 0;
        int b = 0;
        int c = 0;
        if (std::sscanf(call.c_str(), "set_sweep(%d)", &a) == 1) {
            EXPECT_TRUE(a >= 0 && a < 20) << call;
        } else if (std::sscanf(call.c_str(), "set_vport(%d,%d)", &a, &b) == 2) {
            EXPECT_TRUE(a >= 0 && a <= 1 && b >= 0 && b < 8) << call;
        } else if (std::sscanf(call.c_str(), "set_acdc(%d,%d)", &a, &b) == 2) {
            EXPECT_TRUE(a >= 0 && a <= 1 && b >= 0 && b <= 1) << call;
        } else if (std::sscanf(call.c_str(), "set_trig(%d,%d,%d)", &a, &b, &c) == 3) {
            EXPECT_TRUE(a >= 0 && a <= 2 && b >= -100 && b <= 100 && c >= 0 && c <= 2) << call;
        } else if (std::sscanf(call.c_str(), "set_count(%d)", &a) == 1) {
            EXPECT_TRUE(a >= 500 && a <= 16384) << call;
        }
    }
}

// kCustomValues with some lines replaced (1-based line -> text), cut after `lines` lines.
void WriteCustomValuesWith(const std::string& path, const std::map<int, std::string>& replace,
                           int lines = 31) {
    Lines file = kCustomValues;
    for (const auto& [line, text] : replace) {
        file[line - 1] = text;
    }
    file.resize(lines);
    configtest::WriteBytes(path, configtest::JoinLines(file));
}

// A file with any value that cannot be used is refused whole: nothing of it is applied, nothing
// reaches the digitiser, and the failure names the first such value.
TEST(LoadConfigurationTest, AFileWithAValueItCannotUseIsRefusedWholeAndNamesTheValue) {
    struct Case {
        const char* name;
        std::map<int, std::string> replace; // 1-based line -> text in the file
        std::string why;
        int truncateAfter = 31; // lines written to the file
    };
    const Case cases[] = {
        {"empty file", {}, "value 1 (rate) is missing: the file ends after 0 of its 31 values", 0},
        {"ends after line 1", {}, "value 2 (record length) is missing: the file ends after 1", 1},
        {"ends after line 30", {}, "value 31 (channel 2 offset correction) is missing", 30},
        {"a word instead of the trigger source",
         {{7, "EXT"}},
         "value 7 (trigger source) \"EXT\" is not a whole number"},
        {"a number run into letters", {{1, "15x"}}, "value 1 (rate) \"15x\" is not a whole number"},
        {"a fraction in a whole-number field",
         {{2, "1000.5"}},
         "value 2 (record length) \"1000.5\""},
        {"not a float",
         {{20, "1,02"}},
         "value 20 (channel 1 gain) \"1,02\" is not a number a float"},
        {"a float that is not finite", {{30, "nan"}}, "value 30 (channel 2 gain) \"nan\""},
        {"a token far too long",
         {{5, std::string(400, '7')}},
         "value 5 (spare value) \"777777777777777777777777...\" is not a whole number"},
        {"a 16-bit location beyond its type",
         {{10, "40000"}},
         "value 10 (location) \"40000\" is beyond its 16-bit field"},
        {"a 16-bit trigger level beyond its type",
         {{8, "-99999"}},
         "value 8 (trigger level) \"-99999\" is beyond its 16-bit field"},
        {"a negative hold time", {{9, "-5"}}, "value 9 (hold time) \"-5\" is beyond its unsigned"},
        // Outside a table: the device's, or the program's own.
        {"rate index past the device's table",
         {{1, "20"}},
         "value 1 (rate) is 20; there are 0 to 19"},
        {"negative rate index", {{1, "-1"}}, "value 1 (rate) is -1; there are 0 to 19"},
        {"trigger mode 3", {{6, "3"}}, "value 6 (trigger mode) is 3; there are 0 to 2"},
        {"trigger source 3", {{7, "3"}}, "value 7 (trigger source) is 3; there are 0 to 2"},
        {"channel number 5",
         {{22, "5"}},
         "value 22 (channel 2 channel number) is 5; there are 0 to 1"},
        {"coupling 2", {{15, "2"}}, "value 15 (channel 1 coupling) is 2; there are 0 to 1"},
        {"mode 9", {{26, "9"}}, "value 26 (channel 2 mode) is 9; there are 0 to 3"},
        {"probe index past the factors",
         {{27, "6"}},
         "value 27 (channel 2 probe) is 6; there are 0 to 5"},
        {"negative probe index",
         {{17, "-1"}},
         "value 17 (channel 1 probe) is -1; there are 0 to 5"},
        {"V/div step past the device's ranges",
         {{19, "12"}},
         "value 19 (channel 1 V/div) is 12; there are 0 to 7"},
        // The first problem is named, wherever the later ones are.
        {"two values outside their tables", {{29, "8"}, {6, "7"}}, "value 6 (trigger mode) is 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigRig t;
        const std::string path = t.dir / "in.cfg";
        WriteCustomValuesWith(path, c.replace, c.truncateAfter);

        const config::ConfigurationOutcome loaded = t.commands.file().LoadConfiguration(path);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.failure->kind, config::ConfigurationFailure::Kind::kContent);
        EXPECT_TRUE(
            loaded.failure->Line().starts_with("bad configuration file " + path + ": " + c.why))
            << loaded.failure->Line();
        EXPECT_EQ(t.LiveValues(), kFreshValues);
        EXPECT_TRUE(t.rig.driver.calls.empty());
        EXPECT_EQ(t.rig.state.configFileName, path);
    }
}

// Values that are no table's index are limited, as the setting operations limit them, and the
// rest comes in.
TEST(LoadConfigurationTest, ValuesBeyondTheirRangesAreLimited) {
    struct Case {
        const char* name;
        std::map<int, std::string> replace; // 1-based line -> text in the file
        std::map<int, std::string> expect;  // 1-based line -> value that differs from the file
    };
    const Case cases[] = {
        {"complete", {}, {}},
        {"sample interval 0", {{3, "0"}}, {{3, "20000"}}},
        {"trigger level beyond 100 percent", {{8, "150"}}, {{8, "100"}}},
        {"position beyond 100", {{23, "-300"}}, {{23, "-100"}}},
        {"record length below 500", {{2, "100"}}, {{2, "500"}, {10, "0"}}},
        {"record length beyond the device", {{2, "50000"}}, {{2, "16384"}}},
        {"delay of 13.1 s", {{4, "13.1"}}, {{4, "0"}}},
        {"negative delay", {{4, "-1"}}, {{4, "0"}}},
        {"location beyond the record", {{10, "50"}}, {{10, "10"}}},
        {"negative location", {{10, "-3"}}, {{10, "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigRig t;
        WriteCustomValuesWith(t.dir / "in.cfg", c.replace);

        EXPECT_TRUE(t.commands.file().LoadConfiguration(t.dir / "in.cfg"));
        Lines expected = kCustomValues;
        for (const auto& [line, value] : c.expect) {
            expected[line - 1] = value;
        }
        EXPECT_EQ(t.LiveValues(), expected);
        ExpectCallsWithinTables(t.rig.driver.calls);
    }
}

// No configuration is longer than a few hundred bytes: a file past the limit is refused once
// that much is read, however it goes on (blank space, here, which the reader would skip).
TEST(LoadConfigurationTest, AFileLongerThanTheLimitIsRefused) {
    for (const std::size_t extra : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(extra == 0 ? "at the limit" : "one byte past it");
        ConfigRig t;
        std::string text = configtest::JoinLines(kCustomValues);
        text.insert(2, config::kLongestConfiguration - text.size() + extra, ' '); // after "15"
        ASSERT_EQ(text.size(), config::kLongestConfiguration + extra);
        configtest::WriteBytes(t.dir / "in.cfg", text);

        const config::ConfigurationOutcome loaded =
            t.commands.file().LoadConfiguration(t.dir / "in.cfg");
        if (extra == 0) {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(t.LiveValues(), kCustomValues);
            continue;
        }
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.failure->Line(), "cannot read the configuration file " +
                                              (t.dir / "in.cfg") +
                                              ": it is longer than 65536 bytes");
        EXPECT_EQ(t.LiveValues(), kFreshValues);
        EXPECT_TRUE(t.rig.driver.calls.empty());
    }
}

TEST(LoadConfigurationTest, AnyWhiteSpaceAndAMissingLastLineEndAreAccepted) {
    ConfigRig t;
    std::string text;
    for (std::size_t i = 0; i < kCustomValues.size(); ++i) {
        text += kCustomValues[i] + (i % 3 == 0 ? " \t" : i % 3 == 1 ? "\n\n" : "");
        if (i % 3 == 2 && i + 1 < kCustomValues.size()) {
            text += "\r\n";
        }
    }
    configtest::WriteBytes(t.dir / "in.cfg", text);
    EXPECT_TRUE(t.commands.file().LoadConfiguration(t.dir / "in.cfg"));
    EXPECT_EQ(t.LiveValues(), kCustomValues);
}

TEST(LoadConfigurationTest, ChannelNumbersAreTakenAsTheyStandAndAddressTheDigitiser) {
    ConfigRig t;
    Lines file = kCustomValues;
    file[11] = "1"; // channel 1's settings now go to digitiser channel 1 as well
    configtest::WriteBytes(t.dir / "in.cfg", configtest::JoinLines(file));
    ASSERT_TRUE(t.commands.file().LoadConfiguration(t.dir / "in.cfg"));
    EXPECT_EQ(t.rig.live->channels[0].channel, 1);
    EXPECT_EQ(t.rig.driver.CallsStartingWith({"set_acdc", "set_vport"}),
              (Lines{"set_acdc(1,1)", "set_vport(1,3)", "set_acdc(1,1)", "set_vport(1,7)"}));
}

// A document not yet told the device's range count still allows all 15 array entries; the
// device's own count is the limit.
TEST(LoadConfigurationTest, AVdivStepBeyondTheDeviceIsRefusedWhateverTheDocumentAllows) {
    ConfigRig t;
    t.rig.live->channels[1].rangeCount = core::kFullScaleSteps;
    Lines file = kCustomValues;
    file[28] = "12";
    configtest::WriteBytes(t.dir / "in.cfg", configtest::JoinLines(file));
    const config::ConfigurationOutcome loaded =
        t.commands.file().LoadConfiguration(t.dir / "in.cfg");
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.failure->why.find("value 29 (channel 2 V/div) is 12; there are 0 to 7"),
              std::string::npos);
    EXPECT_EQ(t.rig.driver.Count("set_vport"), 0);
}

TEST(LoadConfigurationTest, ReadsIntoTheLiveDocumentWhicheverDocumentIsActive) {
    ConfigRig t;
    core::CQuivexDoc logDocument(t.rig.state);
    logDocument.OnNewDocument(); // there is a live document: this one is not live
    const std::string before = config::FormatConfiguration(logDocument);
    t.rig.state.activeDocument = &logDocument;
    configtest::WriteBytes(t.dir / "in.cfg", configtest::JoinLines(kCustomValues));

    EXPECT_TRUE(t.commands.file().LoadConfiguration(t.dir / "in.cfg"));
    EXPECT_EQ(t.LiveValues(), kCustomValues);
    EXPECT_EQ(t.rig.driver.calls, configtest::kCustomLoadCalls);
    EXPECT_EQ(config::FormatConfiguration(logDocument), before);
    EXPECT_EQ(t.rig.state.activeDocument, &logDocument);
}

// A named pipe in the scratch directory: idle (nobody writes to it), fed blanks without end by
// a writer that comes as soon as a reader opens it, or holding a whole configuration that its
// writer has put in before.
class NamedPipe {
public:
    enum class Writer { None, EndlessBlanks, Holding };

    NamedPipe(const std::string& path, Writer writer, const std::string& held = {}) : path_(path) {
        if (::mkfifo(path.c_str(), 0600) != 0) {
            throw std::runtime_error("mkfifo failed");
        }
        if (writer == Writer::EndlessBlanks) {
            writer_ = std::thread([this] { Feed(); });
        } else if (writer == Writer::Holding) {
            // Read and write ends at once: opening never waits, and the bytes stay in the pipe.
            holder_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
            if (holder_ < 0 ||
                ::write(holder_, held.data(), held.size()) != static_cast<ssize_t>(held.size())) {
                throw std::runtime_error("cannot fill the pipe");
            }
        }
    }
    ~NamedPipe() { Release(); }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    // Gives a reader that waits for a writer, or reads without end, its end of file.
    void Release() {
        stop_ = true;
        if (writer_.joinable()) {
            writer_.join();
        }
        if (holder_ >= 0) {
            ::close(holder_);
            holder_ = -1;
        }
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
        }
    }

private:
    void Feed() {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr); // a reader that leaves gives EPIPE
        const std::string blanks(4096, ' ');
        int fd = -1;
        while (!stop_ && fd < 0) {
            fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK); // fails until a reader opens it
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        while (!stop_ && fd >= 0) {
            if (::write(fd, blanks.data(), blanks.size()) < 0) {
                if (errno != EAGAIN) {
                    break; // the reader has closed the pipe
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }

    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread writer_;
    int holder_ = -1;
};

// Only a regular file is read. Anything else is refused at once, as a file that does not
// exist: a pipe would make the load wait for a writer, or read for ever.
TEST(LoadConfigurationTest, AFileThatCannotBeReadChangesNothingButTheFileName) {
    for (const char* name : {"missing.cfg", "folder", "idle pipe", "fed pipe", "holding pipe"}) {
        SCOPED_TRACE(name);
        ConfigRig t;
        std::filesystem::create_directory(t.dir / "folder");
        NamedPipe idle(t.dir / "idle pipe", NamedPipe::Writer::None);
        NamedPipe fed(t.dir / "fed pipe", NamedPipe::Writer::EndlessBlanks);
        NamedPipe holding(t.dir / "holding pipe", NamedPipe::Writer::Holding,
                          configtest::JoinLines(kCustomValues));

        // The load runs on a thread of its own only so that a hang ends as a failure: a
        // reader still waiting after 10 s is released and the test goes on.
        auto load = std::async(std::launch::async,
                               [&] { return t.commands.file().LoadConfiguration(t.dir / name); });
        if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the load waits for the pipe";
            idle.Release();
            fed.Release();
        }
        EXPECT_FALSE(load.get());
        EXPECT_EQ(t.rig.state.configFileName, t.dir / name);
        EXPECT_EQ(t.LiveValues(), kFreshValues);
        EXPECT_TRUE(t.rig.driver.calls.empty());
        EXPECT_EQ(t.rig.state.activeDocument, t.rig.live.get());
    }
}

} // namespace

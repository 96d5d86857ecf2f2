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

TEST(LoadConfigurationTest, MalformedFilesKeepTheSettingsFromTheFirstUnreadableValueOn) {
    struct Case {
        const char* name;
        std::map<int, std::string> replace; // 1-based line -> text in the file
        int keepFrom;                       // lines from here on keep the fresh values (32: none)
        std::map<int, std::string> expect;  // 1-based line -> value that differs from that rule
        bool complete;
        int truncateAfter = 31; // lines written to the file
    };
    const Case cases[] = {
        {"complete", {}, 32, {}, true},
        {"empty file", {}, 1, {}, false, 0},
        // The rate's interval comes with the rate, before line 3 would store it.
        {"ends after line 1", {}, 2, {{3, "20000"}}, false, 1},
        {"ends after the location", {}, 11, {}, false, 10},
        {"ends after line 30", {}, 31, {}, false, 30},
        {"a word instead of the trigger source", {{7, "EXT"}}, 7, {}, false},
        {"a number run into letters", {{1, "15x"}}, 1, {}, false},
        {"a fraction in a whole-number field", {{2, "1000.5"}}, 2, {{3, "20000"}}, false},
        {"not a float", {{20, "1,02"}}, 20, {}, false},
        {"a float that is not finite", {{30, "nan"}}, 30, {}, false},
        {"a token far too long", {{5, std::string(400, '7')}}, 5, {}, false},
        // Limited to 32767, then to the record: applied, and the reading stops behind it.
        {"a 16-bit location beyond its type", {{10, "40000"}}, 11, {{10, "10"}}, false},
        {"a 16-bit trigger level beyond its type", {{8, "-99999"}}, 9, {{8, "-100"}}, false},
        {"a negative hold time", {{9, "-5"}}, 10, {{9, "0"}}, false},
        // Readable but outside the table: ignored, the rest still comes in.
        {"rate index past the device's table", {{1, "20"}}, 32, {{1, "12"}}, true},
        {"negative rate index", {{1, "-1"}}, 32, {{1, "12"}}, true},
        {"V/div step past the device's ranges", {{19, "8"}}, 32, {{19, "0"}}, true},
        {"probe index past the factors", {{27, "6"}}, 32, {{27, "0"}}, true},
        {"negative probe index", {{17, "-1"}}, 32, {{17, "0"}}, true},
        {"trigger mode 3", {{6, "3"}}, 32, {{6, "0"}}, true},
        {"trigger source 3", {{7, "3"}}, 32, {{7, "0"}}, true},
        {"coupling 2", {{15, "2"}}, 32, {{15, "0"}}, true},
        {"mode 4", {{26, "4"}}, 32, {{26, "1"}}, true},
        {"channel number 5", {{22, "5"}}, 32, {{22, "1"}}, true},
        {"sample interval 0", {{3, "0"}}, 32, {}, true},
        {"trigger level beyond 100 percent", {{8, "150"}}, 32, {{8, "100"}}, true},
        {"position beyond 100", {{23, "-300"}}, 32, {{23, "-100"}}, true},
        // Limits of the setting operations.
        {"record length below 500", {{2, "100"}}, 32, {{2, "500"}, {10, "0"}}, true},
        {"record length beyond the device", {{2, "50000"}}, 32, {{2, "16384"}}, true},
        {"delay of 13.1 s", {{4, "13.1"}}, 32, {{4, "0"}}, true},
        {"negative delay", {{4, "-1"}}, 32, {{4, "0"}}, true},
        {"location beyond the record", {{10, "50"}}, 32, {{10, "10"}}, true},
        {"negative location", {{10, "-3"}}, 32, {{10, "0"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigRig t;
        Lines file = kCustomValues;
        for (const auto& [line, text] : c.replace) {
            file[line - 1] = text;
        }
        file.resize(c.truncateAfter);
        configtest::WriteBytes(t.dir / "in.cfg", configtest::JoinLines(file));

        EXPECT_EQ(t.commands.file().LoadConfiguration(t.dir / "in.cfg"), c.complete);

        Lines expected;
        for (int line = 1; line <= 31; ++line) {
            const auto special = c.expect.find(line);
            expected.push_back(special != c.expect.end() ? special->second
                               : line < c.keepFrom       ? kCustomValues[line - 1]
                                                         : kFreshValues[line - 1]);
        }
        EXPECT_EQ(t.LiveValues(), expected);
        ExpectCallsWithinTables(t.rig.driver.calls);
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
TEST(LoadConfigurationTest, AVdivStepBeyondTheDeviceIsIgnoredWhateverTheDocumentAllows) {
    ConfigRig t;
    t.rig.live->channels[1].rangeCount = core::kFullScaleSteps;
    Lines file = kCustomValues;
    file[28] = "12";
    configtest::WriteBytes(t.dir / "in.cfg", configtest::JoinLines(file));
    ASSERT_TRUE(t.commands.file().LoadConfiguration(t.dir / "in.cfg"));
    EXPECT_EQ(t.rig.live->channels[1].vdivIndex, 0);
    EXPECT_EQ(t.rig.driver.Count("set_vport(1,"), 0);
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

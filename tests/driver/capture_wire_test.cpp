// What the capture exports and the timer path put on the wire, in order, against the recording
// port answering from a script. Results and the capture state are written into the transcript
// where they happen, so each case reads as one sequence. Script pair 0 reads as (-128, 122).

#include "driver_fixture.h"

#include <functional>
#include <ostream>

namespace qvaport::test {
namespace {

class CaptureSteps;

struct StepCase {
    const char* name;
    std::function<void(CaptureSteps&)> setup;  // settings and script, before recording
    std::function<void(CaptureSteps&)> action; // recorded
    std::vector<std::string> steps;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptureSteps : public DriverFixture, public ::testing::WithParamInterface<StepCase> {
public:
    using DriverFixture::lib;
    using DriverFixture::script;

    // Library settings: a streamed rate (0.4 ms a pair) or a block rate, no trigger.
    void streamed(uint32_t count) {
        set_count(count);
        set_sweep(11);
        set_trig(0, 0, 0);
    }
    void block(uint32_t count) {
        set_count(count);
        set_sweep(19);
        set_trig(0, 0, 0);
    }
    // The capture state as it stands before an action, set to what the action must change.
    void preset(int32_t status, int32_t enabled, int32_t recheck, uint32_t count) {
        lib().capture_status = status;
        lib().stream_enabled = enabled;
        lib().status_recheck = recheck;
        lib().captured_count = count;
    }

    // Recorded actions that write what they return.
    void tick() {
        note("tick");
        Timerclk(0, 0, 0, 0, 0);
    }
    void chk() { note("chk=" + std::to_string(chk_trace())); }
    void read(uint32_t max = 16384) {
        const uint32_t n = read_samples(ch1_.data(), ch2_.data(), max);
        std::string text = "read=" + std::to_string(n);
        if (n > 0) {
            text += " (" + std::to_string(ch1_[0]) + "," + std::to_string(ch2_[0]) + ")";
        }
        note(text);
    }
    void flags() {
        note("st=" + std::to_string(lib().capture_status.load()) +
             " en=" + std::to_string(lib().stream_enabled.load()) +
             " re=" + std::to_string(lib().status_recheck.load()) +
             " n=" + std::to_string(lib().captured_count.load()));
    }

private:
    std::vector<int16_t> ch1_ = std::vector<int16_t>(16384);
    std::vector<int16_t> ch2_ = std::vector<int16_t>(16384);
};

TEST_P(CaptureSteps, OnTheWire) {
    startScripted();
    tick(); // the five ticks that only advance the delay counter
    tick();
    tick();
    tick();
    tick();
    GetParam().setup(*this);
    takeSteps();
    GetParam().action(*this);
    EXPECT_EQ(takeSteps(), GetParam().steps);
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}
const std::vector<std::string> kFetch = {"F(25 00)>5", "delay", "delay", "delay", "delay"};
const std::vector<std::string> kSyncs = {"D=1", "C=7", "C=15", "C=7", "C=15", "C=7"};
const std::vector<std::string> kClose = {"C=5", "C=4"};

using F = CaptureSteps;

const StepCase kArmCases[] = {
    {"ArmStreamed",
     [](F& f) {
         f.streamed(100);
         f.preset(-1, 0, 0, 250);
     },
     [](F& f) {
         trigcapdly(0x0102);
         f.flags();
     },
     {"F(27 02 02 01)>5", "st=0 en=1 re=1 n=0"}},
    {"ArmStreamedTriggered",
     [](F& f) {
         f.streamed(100);
         set_trig(2, 0, 1);
         f.preset(-1, 0, 0, 250);
     },
     [](F& f) {
         trigcapdly(3);
         f.flags();
     },
     {"F(27 12 03 00)>5", "st=0 en=1 re=1 n=0"}},
    {"ArmBlock",
     [](F& f) {
         f.block(100);
         f.preset(-1, 1, 0, 250);
     },
     [](F& f) {
         trigcapdly(5);
         f.flags();
     },
     {"F(27 02 05 00)>4", "st=0 en=0 re=0 n=0"}},
    // Pairs still in the stores are gone after the arm; the next poll writes from position 0.
    {"ArmWithPairsStored",
     [](F& f) {
         f.streamed(100);
         trigcapdly(0);
         f.script.waiting = {0, 30};
         f.tick();
         f.tick();
     },
     [](F& f) {
         trigcapdly(0);
         f.read();
         f.script.waiting = {10};
         f.tick();
         f.read();
     },
     {"F(27 02 00 00)>5", "read=0", "tick", "B:0", "B:0", "N1:10", "R10:10", "C=5",
      "read=10 (-98,92)"}}, // script pair 30 at position 0
};
INSTANTIATE_TEST_SUITE_P(Arm, CaptureSteps, ::testing::ValuesIn(kArmCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A streamed capture of 100 pairs, armed: the timer path on each tick.
void armedStream(F& f) {
    f.streamed(100);
    trigcapdly(0);
}

const StepCase kStreamCases[] = {
    // The first status check after the arm asks twice; a 0 ends the rechecks.
    {"PollDrainsWhatIsWaiting",
     [](F& f) {
         armedStream(f);
         f.script.waiting = {10, 0};
     },
     [](F& f) {
         f.tick();
         f.tick();
         f.flags();
     },
     {"tick", "B:0", "B:0", "N1:10", "R10:10", "C=5", "tick", "B:0", "N1:0", "CP=5",
      "st=0 en=1 re=0 n=10"}},
    {"RecheckStaysWhileTheFirstAnswerIsBusy",
     [](F& f) {
         armedStream(f);
         f.script.busy = {16, 0, 16, 0, 0, 0};
         f.script.waiting = {3, 4, 0, 0};
     },
     [](F& f) {
         f.tick();
         f.tick();
         f.tick();
         f.tick();
     },
     {"tick", "B:16", "B:0", "N1:3", "R3:3", "C=5",  "tick", "B:16", "B:0",  "N1:4", "R4:4",
      "C=5",  "tick", "B:0", "B:0",  "N1:0", "CP=5", "tick", "B:0",  "N1:0", "CP=5"}},
    {"BusyAnswerPollsNothing",
     [](F& f) {
         armedStream(f);
         f.script.busy = {16, 16};
     },
     [](F& f) {
         f.tick();
         f.flags();
     },
     {"tick", "B:16", "B:16", "st=0 en=1 re=1 n=0"}},
    {"SixtyPairsAreRead",
     [](F& f) {
         armedStream(f);
         f.script.waiting = {60};
     },
     [](F& f) {
         f.tick();
         f.flags();
     },
     {"tick", "B:0", "B:0", "N1:60", "R60:60", "C=5", "st=0 en=1 re=0 n=60"}},
    {"SixtyOnePairsAreAnOverrun",
     [](F& f) {
         armedStream(f);
         f.script.waiting = {61};
     },
     [](F& f) {
         f.tick();
         f.flags();
     },
     {"tick", "B:0", "B:0", "N1:61", "CP=5", "st=-2 en=1 re=0 n=0"}},
    // The overrun re-arm: the stream is stopped first, then armed with the delay kept.
    {"OverrunStopsAndReArms",
     [](F& f) {
         f.streamed(100);
         trigcapdly(7);
         f.script.waiting = {61};
         f.tick();
     },
     [](F& f) {
         f.chk();
         f.flags();
         f.chk();
     },
     {"CP=4", "F(27 02 07 00)>5", "chk=0", "st=0 en=1 re=1 n=0", "chk=0"}},
    {"WaitingClampedToTheSampleCount",
     [](F& f) {
         f.streamed(40);
         trigcapdly(0);
         f.script.waiting = {50};
     },
     [](F& f) {
         f.tick();
         f.flags();
     },
     {"tick", "B:0", "B:0", "N1:50", "R40:40", "C=5", "st=0 en=1 re=0 n=40"}},
    {"ShortReadsGoOnAndAnEmptyOneEnds",
     [](F& f) {
         armedStream(f);
         f.script.waiting = {45, 45};
         f.script.deliver = {20, 0, 20, 20, 5};
     },
     [](F& f) {
         f.tick();
         f.tick();
         f.flags();
     },
     {"tick", "B:0", "B:0", "N1:45", "R45:20", "R25:0", "C=5", "tick", "B:0", "N1:45", "R45:20",
      "R25:20", "R5:5", "C=5", "st=0 en=1 re=0 n=65"}},
    // Once the count is reached every tick stops the stream until the stores are emptied.
    {"CompletionStopsTheStreamEachTick",
     [](F& f) {
         f.streamed(50);
         trigcapdly(0);
         f.script.waiting = {50};
     },
     [](F& f) {
         f.tick();
         f.tick();
         f.tick();
         f.chk();
         f.read(100);
         f.tick();
         f.chk();
     },
     {"tick", "B:0", "B:0", "N1:50", "R50:50", "C=5", "tick", "CP=4", "tick", "CP=4", "chk=1",
      "read=50 (-128,122)", "tick", "B:0", "N1:0", "CP=5", "chk=1"}},
    {"NoPollWhileBusyOrAlreadyPolling",
     [](F& f) { armedStream(f); },
     [](F& f) {
         f.lib().busy_mark = 1;
         f.tick();
         f.lib().busy_mark = 0;
         f.lib().poll_guard = 1;
         f.tick();
         f.lib().poll_guard = 0;
         f.tick();
     },
     {"tick", "tick", "tick", "B:0", "B:0", "N1:0", "CP=5"}},
    {"SettingFrameEndsTheStream",
     [](F& f) { armedStream(f); },
     [](F& f) {
         set_trig(1, 0, 0);
         f.flags();
         f.tick();
         f.chk();
     },
     {"F(23 01 84)>4", "st=-1 en=0 re=1 n=0", "tick", "chk=-1"}},
    // A streamed capture never writes past the end of the stores.
    {"StoresNeverOverflow",
     [](F& f) {
         f.streamed(16384);
         trigcapdly(0);
         f.lib().captured_count = 16370;
         f.script.waiting = {50};
     },
     [](F& f) {
         f.tick();
         f.flags();
     },
     {"tick", "B:0", "B:0", "N1:50", "R50:50", "C=5", "st=0 en=1 re=0 n=16384"}},
    // An arm that no digitiser acknowledged: nothing is polled, and the capture stays armed.
    {"UnansweredArmPollsNothing",
     [](F& f) {
         f.streamed(100);
         f.script.status = 0xFF;
     },
     [](F& f) {
         trigcapdly(0);
         f.tick();
         f.chk();
         f.read();
     },
     {"F!", "tick", "chk=0", "read=0"}},
    {"StreamedCheckSendsNothing",
     [](F& f) { armedStream(f); },
     [](F& f) {
         f.chk();
         f.read();
     },
     {"chk=0", "read=0"}},
};
INSTANTIATE_TEST_SUITE_P(Stream, CaptureSteps, ::testing::ValuesIn(kStreamCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A block capture of 100 pairs, armed.
void armedBlock(F& f) {
    f.block(100);
    trigcapdly(0);
}

const StepCase kBlockCases[] = {
    {"BusyBlockIsNotFetched",
     [](F& f) {
         armedBlock(f);
         f.script.busy = {16};
     },
     [](F& f) { f.chk(); },
     {"B:16", "chk=0"}},
    // The upload: data := 1, control := 7, two sync pulses, the pairs, the closing writes.
    // Fetched once: a later check finds the capture complete and fetches nothing.
    {"IdleBlockIsFetchedOnce",
     [](F& f) {
         armedBlock(f);
         f.script.waiting = {100};
     },
     [](F& f) {
         f.chk();
         f.read();
         f.chk();
         f.read();
     },
     concat({{"B:0", "B:0"},
             kFetch,
             {"N0:100"},
             kSyncs,
             {"R100:100"},
             kClose,
             {"chk=2", "read=100 (-128,122)", "B:0", "B:0", "chk=2", "read=0"}})},
    {"BusyAgainAtTheSecondCheckFetchesLater",
     [](F& f) {
         armedBlock(f);
         f.script.busy = {0, 16};
         f.script.waiting = {100};
     },
     [](F& f) {
         f.chk();
         f.chk();
     },
     concat({{"B:0", "B:16", "chk=2", "B:0", "B:0"},
             kFetch,
             {"N0:100"},
             kSyncs,
             {"R100:100"},
             kClose,
             {"chk=2"}})},
    {"ReadyPairsClampedToTheSampleCount",
     [](F& f) {
         f.block(1000);
         trigcapdly(0);
         f.script.waiting = {5000};
     },
     [](F& f) {
         f.chk();
         f.flags();
     },
     concat({{"B:0", "B:0"},
             kFetch,
             {"N0:5000"},
             kSyncs,
             {"R500:500", "R500:500"},
             kClose,
             {"chk=2", "st=1 en=0 re=0 n=1000"}})},
    {"NothingReadyIsNotUploaded", [](F& f) { armedBlock(f); },
     [](F& f) {
         f.chk();
         f.flags();
     },
     concat({{"B:0", "B:0"}, kFetch, {"N0:0", "chk=2", "st=1 en=0 re=0 n=0"}})},
    {"SettingFrameUnderAnArmedBlockFetchesNothing",
     [](F& f) { armedBlock(f); },
     [](F& f) {
         set_vport(0, 3);
         f.chk();
     },
     {"F(24 01 03)>4", "B:0", "B:0", "chk=2"}},
    // A block armed after a streamed arm still rechecks until a 0 is read.
    {"RecheckLeftFromAStreamedArm",
     [](F& f) {
         f.streamed(100);
         trigcapdly(0);
         f.block(100);
         trigcapdly(0);
         f.script.busy = {16, 0, 0, 0};
     },
     [](F& f) {
         f.chk();
         f.flags();
     },
     concat({{"B:16", "B:0", "B:0", "B:0"}, kFetch, {"N0:0", "chk=2", "st=1 en=0 re=0 n=0"}})},
    {"UnansweredArmFetchesNothing",
     [](F& f) {
         f.block(100);
         f.script.status = 0xFF;
         f.script.waiting = {100};
     },
     [](F& f) {
         trigcapdly(0);
         f.chk();
         f.read();
     },
     {"F!", "chk=0", "read=0"}},
    // The digitiser took the arm but not the fetch: nothing is uploaded, and the next check
    // fetches again.
    {"UnansweredFetchIsTriedAgain",
     [](F& f) {
         armedBlock(f);
         f.script.status = 0xFF;
         f.script.waiting = {100};
     },
     [](F& f) {
         f.chk();
         f.read();
         f.script.status = 0x90;
         f.chk();
         f.read();
     },
     concat({{"B:0", "B:0", "F!", "chk=0", "read=0", "B:0", "B:0"},
             kFetch,
             {"N0:100"},
             kSyncs,
             {"R100:100"},
             kClose,
             {"chk=2", "read=100 (-128,122)"}})},
    {"TimerPathLeavesABlockAlone",
     [](F& f) { armedBlock(f); },
     [](F& f) {
         f.tick();
         f.tick();
     },
     {"tick", "tick"}},
};
INSTANTIATE_TEST_SUITE_P(Block, CaptureSteps, ::testing::ValuesIn(kBlockCases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace qvaport::test

/*
 * Drives the library's exports with operations drawn from the fuzz input and checks after each
 * call that the result keeps to its contract and that the port requests made stay within a bound
 * worked out beforehand. RunDriver installs an opener that wraps each device from the hooks in a
 * CountingDevice; these add to one counter in Run, and Counted compares it before and after an
 * export. Since the library's state outlives a single input, RunDriver resets it first and takes
 * its opener out again at the end.
 */
#include "driver_harness.h"

#include "check.h"
#include "internal.h"
#include "library_state.h"
#include "qvaport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <vector>

namespace fuzz {

namespace {

using qvaport::kAckAttempts;
using qvaport::kDelayReads;
using qvaport::kHandshakePolls;
using qvaport::kOverrunPairs;
using qvaport::kStoreSize;
using qvaport::port::kMaxBlockPairs;

// The requests of one frame of `length` bytes, acknowledged at its last attempt.
constexpr uint64_t Frame(int length) {
    // The terms are an opening pair, the acknowledge attempts at their full number, the data bits
    // and the closing handshake, each handshake at its full poll count. With A attempts and P
    // polls, Frame(3) is 2 + A * (18 + P) + 24 * (3 + P) + 1 + P. A lower figure would fail runs
    // in which the device is merely slow.
    return 2 + kAckAttempts * (8 * 2 + 2 + kHandshakePolls) + length * 8 * (3 + kHandshakePolls) +
           1 + kHandshakePolls;
}
constexpr uint64_t Blocks(uint64_t pairs) {
    // Rounds up: 0 pairs need no block, kMaxBlockPairs need one, and one pair more needs two.
    return (pairs + kMaxBlockPairs - 1) / kMaxBlockPairs;
}
constexpr uint64_t kSetSweep = 1 + 4 * Frame(4); // a stream stop and four frames
// Streamed: a stream stop and the arm frame again. Block: four busy reads, the fetch frame, four
// delays, the count, the upload's opening writes and sync pulses, its blocks and closing writes.
constexpr uint64_t kChkTrace = std::max<uint64_t>(1 + Frame(4), 4 + Frame(2) + 4 * kDelayReads + 1 +
                                                                    2 + 4 + Blocks(65535) + 2);
// Two busy reads, the count, at most one block (an overrun reads none) and the gate's write.
constexpr uint64_t kTick = 2 + 1 + Blocks(kOverrunPairs) + 1;

// Counts the requests that reach the device.
class CountingDevice final : public qvaport::port::PortDevice {
public:
    // `count` belongs to the Run and must outlive the device; it is kept outside so that the total
    // carries on when a restart opens a new device.
    CountingDevice(std::unique_ptr<PortDevice> inner, uint64_t* count)
        : inner_(std::move(inner)), count_(count) {}

    bool control(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                 size_t* returned) override {
        // Counted before it is passed on, so a request that fails counts as well.
        ++*count_;
        return inner_->control(code, in, inSize, out, outSize, returned);
    }

private:
    std::unique_ptr<PortDevice> inner_;
    uint64_t* count_;
};

// Mostly the values a caller means (small ones, around the tables), sometimes any at all.
int32_t Argument(FuzzedDataProvider& in, int32_t low, int32_t high) {
    // Seven draws in eight stay in low..high. When the input has run out the first draw gives 0,
    // so the argument becomes the lowest int32_t.
    return in.ConsumeIntegralInRange<int>(0, 7) != 0 ? in.ConsumeIntegralInRange<int32_t>(low, high)
                                                     : in.ConsumeIntegral<int32_t>();
}

class Run {
public:
    // Only a reference is kept: the hooks must live as long as the Run.
    explicit Run(const DriverHooks& hooks) : hooks_(hooks) {}

    // Runs one export and checks that it stayed within `most` requests.
    template <typename Call> auto Counted(const char* name, uint64_t most, Call call) {
        // The counter is never reset within a run, so an export's share is the difference: 120
        // before and 150 after means 30 requests.
        const uint64_t before = requests_;
        auto result = call();
        const uint64_t used = requests_ - before;
        // Printed before the check, so that an export that breaks its bound is still the last one
        // listed.
        if (trace_) {
            long long shown = 0;
            if constexpr (std::is_pointer_v<decltype(result)>) {
                shown = result != nullptr ? result->dev_type : 0;
            } else {
                shown = static_cast<long long>(result);
            }
            std::fprintf(stderr, "%-18s %6llu requests, gives %lld\n", name,
                         static_cast<unsigned long long>(used), shown);
        }
        FUZZ_CHECK(used <= most, "%s made %llu port requests, at most %llu are its work", name,
                   static_cast<unsigned long long>(used), static_cast<unsigned long long>(most));
        return result;
    }

    void Start(int32_t port) {
        // A bound of 0 means that the export may not touch the port at all. The lambda returns 0
        // because Counted has to store a result, which a void export does not give.
        Counted("startqva", 0, [&] {
            startqva(port);
            return 0;
        });
    }

    void Stop() {
        Counted("endqva", 0, [] {
            endqva();
            return 0;
        });
    }

    qvaport::internal::DeviceOpener Opener() {
        // Captures `this`, so the opener must be taken out of the library before the Run is
        // destroyed.
        return [this](std::string*) -> std::unique_ptr<qvaport::port::PortDevice> {
            return std::make_unique<CountingDevice>(hooks_.makeDevice(), &requests_);
        };
    }

    void Operation(FuzzedDataProvider& in) {
        // Arguments are drawn into locals before the call, which fixes the order in which they use
        // up the input; changing that order or the case numbers gives saved inputs another
        // meaning.
        switch (in.ConsumeIntegralInRange<int>(0, 13)) {
        case 0: {
            const int32_t channel = Argument(in, 0, 1);
            const int32_t range = Argument(in, -1, 8);
            Setter("set_vport", Frame(3), [&] { return set_vport(channel, range); });
            break;
        }
        case 1: {
            const int32_t channel = Argument(in, 0, 1);
            const int32_t coupling = Argument(in, 0, 1);
            Setter("set_acdc", Frame(3), [&] { return set_acdc(channel, coupling); });
            break;
        }
        case 2: {
            const int32_t mask = Argument(in, 0, 3);
            Setter("set_chans", 0, [&] { return set_chans(mask); });
            break;
        }
        case 3: {
            // The cast turns negative draws into huge counts, -1 into 4294967295, and the setter
            // must still give 0.
            const auto samples = static_cast<uint32_t>(Argument(in, 0, 20000));
            Setter("set_count", Frame(4), [&] { return set_count(samples); });
            break;
        }
        case 4: {
            const int32_t rate = Argument(in, -1, 20);
            Setter("set_sweep", kSetSweep, [&] { return set_sweep(rate); });
            break;
        }
        case 5: {
            const int32_t mode = Argument(in, 0, 2);
            const int32_t level = Argument(in, -100, 100);
            const int32_t source = Argument(in, 0, 2);
            Setter("set_trig", Frame(3), [&] { return set_trig(mode, level, source); });
            break;
        }
        case 6: {
            const int32_t delay = Argument(in, 0, 4000);
            Setter("trigcapdly", Frame(4), [&] { return trigcapdly(delay); });
            break;
        }
        case 7: {
            const int32_t status = Counted("chk_trace", kChkTrace, [] { return chk_trace(); });
            FUZZ_CHECK(status >= -2 && status <= 2, "chk_trace gave %d", static_cast<int>(status));
            break;
        }
        case 8:
            // Half of the draws lie around the store's size, up to 10 pairs beyond it, where the
            // limit takes effect; the others are any 32-bit count.
            ReadSamples(in.ConsumeBool() ? in.ConsumeIntegralInRange<uint32_t>(0, kStoreSize + 10)
                                         : in.ConsumeIntegral<uint32_t>());
            break;
        case 9:
            Ticks(in.ConsumeIntegralInRange<int>(1, 64));
            break;
        case 10:
            hooks_.pass(in.ConsumeIntegralInRange<int64_t>(0, 200000000)); // up to 200 ms
            break;
        case 11:
            DelayCounter(in.ConsumeIntegral<uint32_t>());
            break;
        case 12: {
            const int32_t port = Argument(in, -1, 3);
            const DeviceInfo* info = Counted("qvaconfig", 0, [&] { return qvaconfig(port); });
            // Whatever the port number, even one out of range, the record must have the same
            // tables and sizes; only dev_type may differ.
            FUZZ_CHECK(info != nullptr && (info->dev_type == 1 || info->dev_type == -1) &&
                           info->range_count == 8 && info->rate_count == 20 &&
                           info->full_scale_mv != nullptr && info->sample_period_ns != nullptr &&
                           info->max_samples == static_cast<int32_t>(kStoreSize),
                       "qvaconfig(%d) gave another record", static_cast<int>(port));
            break;
        }
        case 13:
            // Restarts in the middle of a run, so that later operations meet whatever state the
            // earlier ones left.
            Stop();
            Start(Argument(in, 0, 2));
            break;
        }
    }

private:
    template <typename Call> void Setter(const char* name, uint64_t most, Call call) {
        // Setters must give 0 for any argument, also for those outside the tables that Argument
        // sometimes draws.
        const int32_t result = Counted(name, most, call);
        FUZZ_CHECK(result == 0, "%s gave %d", name, static_cast<int>(result));
    }

    void ReadSamples(uint32_t most) {
        // As a number 23130, far outside the sample range of -128 to 127, so a pair that was not
        // written cannot pass for a sample.
        constexpr int16_t kUntouched = 0x5A5A;
        // Both buffers hold the whole store whatever `most` says, so a count above kStoreSize must
        // be cut down by the export itself.
        std::vector<int16_t> ch1(kStoreSize, kUntouched);
        std::vector<int16_t> ch2(kStoreSize, kUntouched);
        const uint32_t pairs =
            Counted("read_samples", 0, [&] { return read_samples(ch1.data(), ch2.data(), most); });
        FUZZ_CHECK(pairs <= most && pairs <= kStoreSize, "read_samples(%u) gave %u pairs", most,
                   pairs);
        // Goes through the whole buffer, not just the pairs reported: if 5 are reported, pairs 0
        // to 4 must be samples and everything from pair 5 on must be untouched.
        for (uint32_t i = 0; i < kStoreSize; ++i) {
            const bool written = i < pairs;
            FUZZ_CHECK(written ? ch1[i] >= -128 && ch1[i] <= 127 && ch2[i] >= -128 && ch2[i] <= 127
                               : ch1[i] == kUntouched && ch2[i] == kUntouched,
                       "read_samples(%u) gave %u pairs; pair %u is %d, %d", most, pairs, i, ch1[i],
                       ch2[i]);
        }
    }

    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            // One millisecond of the device's time passes before each tick.
            hooks_.pass(1000000);
            const uint32_t before = read_delay();
            Counted("Timerclk", kTick, [] {
                Timerclk(0, 0, 0, 0, 0);
                return 0;
            });
            // Each tick must add exactly 2, whatever the port did. The sum is unsigned, so from
            // 4294967295 the expected value wraps to 1.
            FUZZ_CHECK(read_delay() == before + 2, "a tick moved the delay counter from %u to %u",
                       before, read_delay());
        }
    }

    void DelayCounter(uint32_t limit) {
        Counted("the delay counter", 0, [&] {
            // Reads that follow each other can be compared because no tick comes between them: the
            // library's timer is off and only Ticks calls Timerclk.
            FUZZ_CHECK(chkstatus() == read_delay(), "chkstatus %u, read_delay %u", chkstatus(),
                       read_delay());
            // The limit itself counts as reached: with the counter at 4, test_delay(5) gives 1 and
            // test_delay(4) gives 0.
            FUZZ_CHECK(test_delay(limit) == (read_delay() < limit ? 1 : 0), "test_delay(%u) at %u",
                       limit, read_delay());
            start_delay();
            FUZZ_CHECK(read_delay() == 0 && test_delay(0) == 0, "start_delay left %u",
                       read_delay());
            return 0;
        });
    }

    const DriverHooks& hooks_;
    uint64_t requests_ = 0;
    // QUIVEX_FUZZ_TRACE=1 lists every export called, for reading what an input does.
    const bool trace_ = std::getenv("QUIVEX_FUZZ_TRACE") != nullptr;
};

} // namespace

void RunDriver(FuzzedDataProvider& in, const DriverHooks& hooks, int maxOperations) {
    namespace internal = qvaport::internal;
    Run run(hooks);
    internal::resetState();
    // The library says once a process that the digitiser does not answer; not on every run.
    qvaport::state().no_ack_reported = true;
    // A tick from the library's own timer would add to the request counts and upset the exact
    // steps of the delay counter.
    internal::setTimerEnabled(false);
    // Must come before Start, so that the library opens the counted device.
    internal::setDeviceOpener(run.Opener());
    qvaconfig(1);
    run.Start(1);
    // Stops early when the input is used up, as further draws would only repeat the lowest values.
    for (int i = 0; i < maxOperations && in.remaining_bytes() > 0; ++i) {
        run.Operation(in);
    }
    // Stop is still counted, so it comes while the Run exists; then the opener that points into
    // the Run is dropped.
    run.Stop();
    internal::setDeviceOpener({});
}

} // namespace fuzz

#include "digitiser.h"

#include "sampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

namespace digitiser {
namespace {

// Control register lines.
constexpr uint8_t kSdata = 0x01;
constexpr uint8_t kSclk = 0x02;
constexpr uint8_t kRstrobe = 0x08;
// Data register lines.
constexpr uint8_t kHalf = 0x01;

// Status values.
constexpr uint8_t kStatusIdle = 0x40;
constexpr uint8_t kStatusDone = 0x10;
constexpr uint8_t kStatusAck = 0x80;
constexpr uint8_t kStatusClock = 0xC0;

constexpr int kPreamblePulses = 8;
constexpr int kMaxFrameBytes = 2 + 15;
constexpr size_t kFifoPairs = 4096;
constexpr uint8_t kNoData = 0x80; // a byte strobed when nothing is there to read: zero volts

constexpr int64_t kDelayTickNs = 250'000;
constexpr int64_t kStreamUnitNs = 200'000;
constexpr int64_t kMaxTriggerStepNs = 10'000;
constexpr int64_t kMaxTriggerScanNs = 1'000'000'000; // a longer gap searches only its last second

// A 4-bit half as the status register shows it: bit 7 = NOT n3, bit 6 = n2, bit 5 = n1,
// bit 3 = n0.
constexpr std::array<uint8_t, 16> kHalfStatus = [] {
    std::array<uint8_t, 16> t{};
    for (unsigned n = 0; n < 16; ++n) {
        t[n] = static_cast<uint8_t>(((n & 8) == 0 ? 0x80 : 0) | ((n & 4) != 0 ? 0x40 : 0) |
                                    ((n & 2) != 0 ? 0x20 : 0) | ((n & 1) != 0 ? 0x08 : 0));
    }
    return t;
}();

uint8_t statusOfHalf(unsigned n) {
    return kHalfStatus[n & 0x0F];
}

// A small deterministic source of Gaussian noise: splitmix64 and the Box-Muller transform.
class Noise {
public:
    // Two independent standard normal values.
    std::pair<double, double> next() {
        // Uniform in (0, 1]: never 0, so the logarithm stays finite.
        const double u1 = (static_cast<double>(nextU64() >> 11) + 1.0) * 0x1.0p-53;
        const double u2 = static_cast<double>(nextU64() >> 11) * 0x1.0p-53;
        const double r = std::sqrt(-2.0 * std::log(u1));
        const double a = 2.0 * 3.14159265358979323846 * u2;
        return {r * std::cos(a), r * std::sin(a)};
    }

private:
    uint64_t nextU64() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t state_ = 0x5155495645580001ull; // fixed seed: every run gives the same noise
};

} // namespace

struct Digitiser::Impl {
    Impl(EmulatorConfig cfg, Clock& clk)
        : config(std::move(cfg)), clock(clk), chargesAccess(clk.chargesAccess()) {
        epochNs = clock.nowNs();
    }

    EmulatorConfig config;
    Clock& clock;
    const bool chargesAccess; // the clock's onAccess does something
    int64_t epochNs = 0;      // signal time 0
    std::mutex mutex;

    // The time of the current access, read from the clock only when something needs it.
    bool haveNow = false;
    int64_t accessNs = 0;

    // Registers as the PC last wrote them.
    uint8_t data = 0;
    uint8_t control = 4;

    // Frame decoder.
    int pulses = 0;
    bool inFrame = false;
    bool clockLatched = false; // SCLK high after a latched bit: status 0xC0
    bool done = false;
    int bitCount = 0;
    int frameBytes = 0; // known after 16 bits
    std::array<uint8_t, kMaxFrameBytes> frame{};

    // A handshake not answered yet (slow_handshake): the status shows `held` for
    // `pendingReads` more reads, then the edge takes effect.
    enum class Pending { None, Start, Bit, End };
    Pending pending = Pending::None;
    int pendingReads = 0;
    uint8_t held = 0;
    uint8_t pendingBit = 0;

    Settings settings;

    // Capture.
    enum class State { Idle, WaitTrigger, Running };
    State state = State::Idle;
    bool block = false;
    int64_t periodNs = 0;
    uint32_t pairsWanted = 0; // block: N; streamed: N, 0 = endless
    int64_t startNs = 0;      // time of sample 0
    int64_t delayNs = 0;
    int64_t lastNs = 0;    // block: time of the last sample
    uint64_t nextPair = 0; // streamed: index of the next pair to fall due
    std::array<Converter, 2> channels;
    Noise noise;
    double noiseRmsV = 0;

    // Trigger search.
    Converter triggerSource;
    double triggerLevelV = 0;
    bool rising = true;
    int64_t stepNs = 0;
    int64_t scanNs = 0;
    double scanV = 0;

    // Streamed pairs waiting, as a ring of ch1/ch2 bytes.
    std::vector<std::array<uint8_t, 2>> fifo = std::vector<std::array<uint8_t, 2>>(kFifoPairs);
    size_t fifoHead = 0;
    size_t fifoSize = 0;
    int fifoByte = 0; // 1 once channel 1 of the front pair has been read

    // Block memory.
    std::vector<uint8_t> memory; // ch1, ch2 of each pair
    bool memoryValid = false;
    bool uploadFromBlock = false; // SEL 0 reads block memory (after a fetch), else the FIFO
    uint32_t readyPairs = 0;      // made ready by the fetch
    size_t uploadPos = 0;         // next byte of memory
    // The upload: begun by a sync pulse after a fetch, it gives bytes once two have come, and
    // ends only with its closing writes; frames are not decoded meanwhile.
    bool uploading = false;
    int syncPulses = 0;     // in this upload, at most 2; 0 whenever a frame can be taken
    bool closing = false;   // the first closing write (SCLK fell while SDATA stayed high) came
    bool staleBusy = false; // the next busy read gives 16 whatever the capture (stale_busy)

    // Byte readout.
    uint8_t shown = 0; // the byte taken by the current strobe
    int countByte = 0; // SEL 1, 2: 0 low byte next, 1 high byte next
    uint16_t countValue = 0;

    double seconds(int64_t ns) const { return secondsOf(ns - epochNs); }

    // --- time ---------------------------------------------------------------------------

    bool reached(double v) const { return rising ? v >= triggerLevelV : v <= triggerLevelV; }
    double triggerAt(int64_t ns) const { return triggerSource.clean(seconds(ns)); }

    // Searches the trigger source from scanNs up to now; on a crossing sets startNs.
    bool searchTrigger(int64_t now) {
        if (now - scanNs > kMaxTriggerScanNs) {
            scanNs = now - kMaxTriggerScanNs;
            scanV = triggerAt(scanNs);
        }
        while (scanNs < now) {
            const int64_t next = std::min(scanNs + stepNs, now);
            const double v = triggerAt(next);
            if (!reached(scanV) && reached(v)) {
                int64_t lo = scanNs; // not reached
                int64_t hi = next;   // reached
                while (hi - lo > 1) {
                    const int64_t mid = lo + (hi - lo) / 2;
                    (reached(triggerAt(mid)) ? hi : lo) = mid;
                }
                begin(hi + delayNs);
                return true;
            }
            scanV = v;
            scanNs = next;
        }
        return false;
    }

    std::array<uint8_t, 2> samplePair(uint64_t k) {
        const double t = seconds(startNs + static_cast<int64_t>(k) * periodNs);
        double v1 = channels[0].clean(t);
        double v2 = channels[1].clean(t);
        if (noiseRmsV > 0) {
            const auto [n1, n2] = noise.next();
            v1 += n1 * noiseRmsV;
            v2 += n2 * noiseRmsV;
        }
        return {channels[0].byteOf(v1), channels[1].byteOf(v2)};
    }

    bool gateOpen() const {
        return !inFrame && pending == Pending::None && !uploading && (control & kSdata) != 0;
    }

    void completeBlock() {
        memory.resize(2 * static_cast<size_t>(pairsWanted));
        if (noiseRmsV > 0) {
            for (uint32_t k = 0; k < pairsWanted; ++k) {
                const auto pair = samplePair(k);
                memory[2 * k] = pair[0];
                memory[2 * k + 1] = pair[1];
            }
        } else {
            // The same bytes as samplePair gives, without evaluating every sample.
            for (size_t ch = 0; ch < 2; ++ch) {
                fillSamples(channels[ch], startNs - epochNs, periodNs, pairsWanted,
                            memory.data() + ch, 2);
            }
        }
        memoryValid = true;
        state = State::Idle;
    }

    void runStream(int64_t now) {
        if (now < startNs) {
            return;
        }
        uint64_t due = static_cast<uint64_t>((now - startNs) / periodNs) + 1;
        if (pairsWanted > 0) {
            due = std::min<uint64_t>(due, pairsWanted);
        }
        if (gateOpen()) {
            while (nextPair < due && fifoSize < kFifoPairs) {
                fifo[(fifoHead + fifoSize) % kFifoPairs] = samplePair(nextPair);
                ++fifoSize;
                ++nextPair;
            }
        }
        nextPair = std::max(nextPair, due); // lost to a full FIFO or a closed gate
        if (pairsWanted > 0 && nextPair >= pairsWanted) {
            state = State::Idle;
        }
    }

    // Time is read only where it can show: at the end of a frame (a command is carried out), at
    // a strobe whose byte depends on it (the busy byte during a block capture; while a stream
    // runs, every strobe rise), and, while a stream runs, at every access that may open or close
    // the stream gate, before it does. Between two such reads nothing the PC can see depends on
    // time, and the gate stays as it was, so bringing the capture up to date only then gives
    // what bringing it up on every access gives: a block capture is independent of the lines,
    // and the pairs of a stream that fell due meanwhile meet the gate they met on the wire.
    // The strobes of a block upload and the bits of a frame therefore read no clock.
    void beginAccess() {
        if (chargesAccess) {
            clock.onAccess();
        }
        haveNow = false;
    }

    // The time of this access, with the capture brought up to it.
    int64_t now() {
        if (!haveNow) {
            accessNs = clock.nowNs();
            haveNow = true;
            advance(accessNs);
        }
        return accessNs;
    }

    bool streamActive() const { return state != State::Idle && !block; }
    bool blockActive() const { return state != State::Idle && block; }

    // Brings the capture up to the time `now`, with the lines as they were since time was last
    // read.
    void advance(int64_t now) {
        if (state == State::WaitTrigger) {
            if (!searchTrigger(now)) {
                return;
            }
        }
        if (state != State::Running) {
            return;
        }
        if (block) {
            if (now >= lastNs) {
                completeBlock();
            }
        } else {
            runStream(now);
        }
    }

    // --- commands -----------------------------------------------------------------------

    void stopCapture() { state = State::Idle; }

    // The capture runs from `start`, the time of sample 0.
    void begin(int64_t start) {
        startNs = start;
        lastNs = start + (static_cast<int64_t>(pairsWanted) - 1) * periodNs;
        state = State::Running;
    }

    void arm(int64_t now) {
        block = settings.blockRate;
        if (block) {
            const int64_t code = settings.rateValue;
            periodNs = (code <= 1 ? code + 1 : code) * 1000;
        } else {
            periodNs = std::max<int64_t>(settings.rateValue, 1) * kStreamUnitNs;
        }
        pairsWanted = settings.count;
        delayNs = static_cast<int64_t>(settings.delayTicks) * kDelayTickNs;
        noiseRmsV = config.noiseRmsV;

        const uint8_t fe = settings.frontEnd;
        channels[0] = converterFor(config.ch1, fe & 7, (fe & 0x08) != 0);
        channels[1] = converterFor(config.ch2, (fe >> 4) & 7, (fe & 0x80) != 0);

        fifoHead = fifoSize = 0;
        fifoByte = 0;
        nextPair = 0;
        memoryValid = false;
        readyPairs = 0;
        uploadPos = 0;
        uploadFromBlock = block;
        staleBusy = config.staleBusy;

        if (settings.triggered) {
            const uint8_t tb = settings.triggerByte;
            const unsigned source = tb & 3;
            if (source == 0) {
                triggerSource = channels[0];
            } else if (source == 1) {
                triggerSource = channels[1];
            } else if (config.extSource == EmulatorConfig::ExtSource::Ch1) {
                triggerSource = channels[0];
            } else if (config.extSource == EmulatorConfig::ExtSource::Ch2) {
                triggerSource = channels[1];
            } else {
                triggerSource = converterFor(config.ext, 0, true);
            }
            const int level = (tb & 0xF8) - 128;
            triggerLevelV = level / triggerSource.countsPerV;
            rising = (tb & 0x04) != 0;
            stepNs = std::min(periodNs, kMaxTriggerStepNs);
            scanNs = now;
            scanV = triggerAt(now);
            state = State::WaitTrigger;
        } else {
            begin(now + delayNs);
        }
        if (block && pairsWanted == 0) {
            completeBlock(); // nothing to take: idle at once
        }
    }

    void execute(int64_t now) {
        const uint8_t code = frame[0] & 0x1F;
        const int n = frameBytes;
        ++settings.framesTaken;
        switch (code) {
        case 1:
            if (n >= 4) {
                settings.count = static_cast<uint16_t>(frame[2] | (frame[3] << 8));
                stopCapture();
            }
            break;
        case 2:
            if (n >= 4) {
                settings.blockRate = (frame[1] & 0x10) != 0;
                settings.rateValue = settings.blockRate
                                         ? frame[3]
                                         : static_cast<uint16_t>(frame[2] | (frame[3] << 8));
                stopCapture();
            }
            break;
        case 3:
            if (n >= 3) {
                settings.triggerByte = frame[2];
                stopCapture();
            }
            break;
        case 4:
            if (n >= 3) {
                settings.frontEnd = frame[2];
                stopCapture();
            }
            break;
        case 5:
            uploadFromBlock = true;
            readyPairs = memoryValid ? pairsWanted : 0;
            uploadPos = 0;
            break;
        case 7:
            if (n >= 4) {
                settings.delayTicks = static_cast<uint16_t>(frame[2] | (frame[3] << 8));
                settings.triggered = (frame[1] & 0x10) != 0;
                arm(now);
            }
            break;
        default:
            break; // codes 0, 6 and unknown codes are ignored
        }
    }

    // --- byte readout -------------------------------------------------------------------

    uint8_t takeByte(unsigned select) {
        switch (select) {
        case 0:
            if (uploadFromBlock) {
                if (syncPulses < 2) {
                    return kNoData; // the upload was not begun with its sync pulses
                }
                if (uploadPos < 2 * static_cast<size_t>(readyPairs)) {
                    return memory[uploadPos++];
                }
                return kNoData;
            }
            if (fifoSize == 0) {
                return kNoData;
            } else {
                const uint8_t b = fifo[fifoHead][fifoByte];
                if (++fifoByte == 2) {
                    fifoByte = 0;
                    fifoHead = (fifoHead + 1) % kFifoPairs;
                    --fifoSize;
                }
                return b;
            }
        case 1:
        case 2:
            if (countByte == 0) {
                countValue = static_cast<uint16_t>(select == 1 ? fifoSize : pairsToUpload());
            }
            countByte ^= 1;
            return static_cast<uint8_t>(countByte == 1 ? countValue & 0xFF : countValue >> 8);
        default:
            if (blockActive()) {
                now(); // the capture may have ended since time was last read
            }
            if (staleBusy) {
                staleBusy = false;
                return 16;
            }
            return busy() ? 16 : 0;
        }
    }

    uint32_t pairsToUpload() const {
        if (!uploadFromBlock) {
            return 0;
        }
        return readyPairs - static_cast<uint32_t>(std::min<size_t>(uploadPos / 2, readyPairs));
    }

    bool busy() const { return block && state != State::Idle; }

    // --- registers ----------------------------------------------------------------------

    void writeData(uint8_t value) {
        if (pending != Pending::None && streamActive()) {
            now(); // dropping the handshake may open the gate
        }
        dropPending();
        if (((value ^ data) & 0x06) != 0) {
            countByte = 0; // a new SEL starts a new count
        }
        data = value;
        pulses = 0;
    }

    void writeControl(uint8_t value) {
        if (streamActive() &&
            (pending != Pending::None || ((value ^ control) & (kSdata | kSclk)) != 0)) {
            now(); // the gate may change with this write: catch up with it as it was
        }
        dropPending();
        const uint8_t old = control;
        control = value;
        const uint8_t oldLines = old & (kSdata | kSclk | kRstrobe);
        const uint8_t newLines = value & (kSdata | kSclk | kRstrobe);
        if (uploading) {
            followUploadEnd(oldLines, newLines);
        } else {
            decodeFrame(oldLines, newLines);
        }
        if ((oldLines & kRstrobe) == 0 && (newLines & kRstrobe) != 0) {
            strobe();
        }
    }

    // --- frames -------------------------------------------------------------------------

    void decodeFrame(uint8_t oldLines, uint8_t newLines) {
        const uint8_t before = frameStatus();
        // Preamble pulses and the start of a frame.
        const bool sclkRise = (oldLines & kSclk) == 0 && (newLines & kSclk) != 0;
        const bool start = sclkRise && (newLines & kSdata) != 0 && (newLines & kRstrobe) == 0 &&
                           pulses >= kPreamblePulses;
        if (oldLines == 0 && newLines == kSdata) {
            ++pulses;
        } else if (!(oldLines == kSdata && newLines == 0)) {
            pulses = 0;
        }

        if (start) {
            inFrame = false; // a new start abandons a frame that was never finished
            answer(Pending::Start, before);
        } else if (inFrame) {
            const bool complete = frameBytes > 0 && bitCount >= 8 * frameBytes;
            if (sclkRise) {
                if (complete) {
                    clockLatched = true; // further clocks latch nothing
                } else {
                    pendingBit = (newLines & kSdata) != 0 ? 0 : 1;
                    answer(Pending::Bit, before);
                }
            } else if ((newLines & kSclk) == 0) {
                clockLatched = false;
                if (complete) {
                    answer(Pending::End, before);
                }
            }
        }
    }

    // Takes the edge at once, or after the slow handshake's reads.
    void answer(Pending edge, uint8_t shownBefore) {
        if (config.slowHandshake == 0) {
            take(edge);
            return;
        }
        pending = edge;
        pendingReads = config.slowHandshake;
        held = shownBefore;
    }

    void take(Pending edge) {
        switch (edge) {
        case Pending::Start:
            inFrame = true;
            clockLatched = false;
            done = false;
            bitCount = 0;
            frameBytes = 0;
            frame.fill(0);
            break;
        case Pending::Bit:
            clockLatched = true;
            frame[bitCount / 8] |= static_cast<uint8_t>(pendingBit << (bitCount % 8));
            ++bitCount;
            if (bitCount == 16) {
                frameBytes = 2 + (frame[1] & 0x0F);
            }
            break;
        case Pending::End: {
            const int64_t t = now(); // before the gate may open again
            inFrame = false;
            done = true;
            execute(t);
            break;
        }
        case Pending::None:
            break;
        }
    }

    // The PC wrote again before it could have seen the answer: the digitiser lets go of the
    // edge it was answering. A start is not acknowledged, a bit is not latched, and a frame
    // whose end was not answered is lost.
    void dropPending() {
        if (pending == Pending::End) {
            inFrame = false;
        }
        pending = Pending::None;
    }

    // --- block upload -------------------------------------------------------------------

    // The closing writes: SCLK falls while SDATA stays high (7 -> 5), then SDATA falls (5 -> 4).
    void followUploadEnd(uint8_t oldLines, uint8_t newLines) {
        if (oldLines == (kSdata | kSclk) && newLines == kSdata) {
            closing = true;
        } else if (closing && oldLines == kSdata && newLines == 0) {
            uploading = false;
            syncPulses = 0;
            closing = false;
            pulses = 0;
        } else {
            closing = false;
        }
    }

    // RSTROBE rose.
    void strobe() {
        if (streamActive()) {
            now(); // FIFO bytes and counts follow time, and a sync pulse closes the gate
        }
        const unsigned select = (data >> 1) & 3;
        if ((data & kHalf) != 0) { // sync pulse
            if (select == 0) {
                uploadPos = 0;
                if (uploadFromBlock) {
                    uploading = true;
                    syncPulses = std::min(syncPulses + 1, 2);
                }
            } else {
                countByte = 0;
            }
            shown = 0;
        } else {
            shown = takeByte(select);
        }
    }

    // --- status -------------------------------------------------------------------------

    uint8_t frameStatus() const {
        if (inFrame) {
            return clockLatched ? kStatusClock : kStatusAck;
        }
        return static_cast<uint8_t>(kStatusIdle | (done ? kStatusDone : 0));
    }

    uint8_t readStatus() {
        if ((control & kRstrobe) != 0) {
            return statusOfHalf((data & kHalf) != 0 ? shown >> 4 : shown & 0x0F);
        }
        if (pending != Pending::None) {
            if (pendingReads > 0) {
                --pendingReads;
                return held;
            }
            if (streamActive()) {
                now(); // the answer changes the gate
            }
            const Pending edge = pending;
            pending = Pending::None;
            take(edge);
        }
        return frameStatus();
    }

    // --- the accesses of a block upload ------------------------------------------------

    // While an upload is under way with nothing else in flight (no stream, no handshake held,
    // no access cost to charge), an access reads no clock and moves only the readout: those
    // accesses are taken here with the lines and the upload position in locals, by the same
    // rules as below. A sync pulse, a strobe of another SEL and the closing write are left to
    // the general path.
    bool uploadSteady() const {
        return uploading && uploadFromBlock && pending == Pending::None && !chargesAccess &&
               !streamActive();
    }

    // Takes accesses from `i` on; returns the index of the first one it leaves untaken.
    size_t takeUploadAccesses(RegisterAccess* accesses, size_t i, size_t count) {
        constexpr uint8_t kLines = kSdata | kSclk | kRstrobe;
        uint8_t dataReg = data;
        uint8_t controlReg = control;
        uint8_t shownByte = shown;
        bool closingNow = closing;
        bool dataWritten = false;
        bool selChanged = false;
        size_t pos = uploadPos;
        const size_t end = syncPulses < 2 ? 0 : 2 * static_cast<size_t>(readyPairs);
        const uint8_t* mem = memory.data();
        const uint8_t idleStatus = frameStatus();
        for (; i < count; ++i) {
            RegisterAccess& a = accesses[i];
            const uint8_t v = a.value;
            if (a.write) {
                if (a.reg == 2) {
                    const uint8_t oldLines = controlReg & kLines;
                    const uint8_t newLines = v & kLines;
                    const bool rise = (oldLines & kRstrobe) == 0 && (newLines & kRstrobe) != 0;
                    if (rise && (dataReg & (kHalf | 0x06)) != 0) {
                        break; // a sync pulse or a strobe of a count or the busy byte
                    }
                    if (oldLines == (kSdata | kSclk) && newLines == kSdata) {
                        closingNow = true;
                    } else if (closingNow && oldLines == kSdata && newLines == 0) {
                        break; // the closing write ends the upload
                    } else {
                        closingNow = false;
                    }
                    controlReg = v;
                    if (rise) {
                        shownByte = pos < end ? mem[pos++] : kNoData;
                    }
                } else if (a.reg == 0) {
                    selChanged = selChanged || ((v ^ dataReg) & 0x06) != 0;
                    dataReg = v;
                    dataWritten = true;
                } // the status register is read-only
            } else if (a.reg == 1) {
                a.value =
                    (controlReg & kRstrobe) == 0
                        ? idleStatus
                        : kHalfStatus[((dataReg & kHalf) != 0 ? shownByte >> 4 : shownByte) & 0x0F];
            } else {
                a.value = a.reg == 0 ? dataReg : a.reg == 2 ? controlReg : 0xFF;
            }
        }
        data = dataReg;
        control = controlReg;
        shown = shownByte;
        closing = closingNow;
        uploadPos = pos;
        if (selChanged) {
            countByte = 0; // a new SEL starts a new count
        }
        if (dataWritten) {
            pulses = 0;
        }
        return i;
    }

    uint8_t read(int reg) {
        beginAccess();
        switch (reg) {
        case 0:
            return data;
        case 1:
            return readStatus();
        case 2:
            return control;
        default:
            return 0xFF;
        }
    }

    void write(int reg, uint8_t value) {
        beginAccess();
        switch (reg) {
        case 0:
            writeData(value);
            break;
        case 2:
            writeControl(value);
            break;
        default:
            break; // the status register is read-only
        }
    }
};

Digitiser::Digitiser(EmulatorConfig config, Clock& clock)
    : impl_(std::make_unique<Impl>(std::move(config), clock)) {}

Digitiser::~Digitiser() = default;

uint8_t Digitiser::readRegister(int reg) {
    std::lock_guard lock(impl_->mutex);
    return impl_->read(reg);
}

void Digitiser::writeRegister(int reg, uint8_t value) {
    std::lock_guard lock(impl_->mutex);
    impl_->write(reg, value);
}

void Digitiser::transfer(RegisterAccess* accesses, size_t count) {
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    size_t i = 0;
    while (i < count) {
        if (d.uploadSteady()) {
            i = d.takeUploadAccesses(accesses, i, count);
            if (i == count) {
                break;
            }
        }
        RegisterAccess& a = accesses[i++];
        if (a.write) {
            d.write(a.reg, a.value);
        } else {
            a.value = d.read(a.reg);
        }
    }
}

Digitiser::Settings Digitiser::settings() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->settings;
}

} // namespace digitiser

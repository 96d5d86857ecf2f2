#pragma once
// Port-access devices for the driver tests: one that records every request and answers from a
// script, one that records what passes on to a real device, and a register bus with nothing
// attached.

#include "port_device.h"
#include "register_bus.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace qvaport::test {

struct Request {
    uint32_t code;
    uint32_t reg;        // register, mode or pairs, as the request carried it
    uint8_t value;       // written value, or the answer of a read or of dev_status
    uint32_t answer = 0; // samples_waiting: the count; read_block: the pairs delivered
};

// What the recording port answers. Status reads give `statusFirst`, then `status`; dev_status and
// samples_waiting take their answers from the queues, then the defaults; read_block delivers what
// it is asked for while `deliverable` lasts, pair k as the bytes (k mod 251, 250 - k mod 251).
struct PortScript {
    std::deque<uint8_t> statusFirst; // answers of the first status reads, before `status`
    uint8_t status = 0x90;
    std::deque<uint8_t> busy;
    uint8_t busyAfter = 0;
    std::deque<uint16_t> waiting;
    uint16_t waitingAfter = 0;
    std::deque<uint32_t> deliver; // pairs each read_block delivers at most, then no limit
    uint32_t pairsSent = 0;

    static uint8_t ch1Byte(uint32_t k) { return static_cast<uint8_t>(k % 251); }
    static uint8_t ch2Byte(uint32_t k) { return static_cast<uint8_t>(250 - k % 251); }
};

class RecordingPort final : public port::PortDevice {
public:
    // 0x90 acknowledges a frame and signals its end; clock handshakes are never seen, so every
    // bit costs the full number of polls. 0xFF never acknowledges.
    explicit RecordingPort(std::vector<Request>* log, uint8_t status = 0x90, int* closed = nullptr)
        : log_(log), closed_(closed), own_{}, script_(&own_) {
        own_.status = status;
    }
    RecordingPort(std::vector<Request>* log, PortScript* script)
        : log_(log), closed_(nullptr), own_{}, script_(script) {}
    ~RecordingPort() override {
        if (closed_) {
            ++*closed_;
        }
    }

    bool control(uint32_t code, const void* in, size_t, void* out, size_t,
                 size_t* returned) override {
        uint32_t reg = 0;
        std::memcpy(&reg, in, 4);
        Request r{code, reg, 0, 0};
        *returned = 0;
        PortScript& s = *script_;
        if (code == port::kPortWrite) {
            r.value = static_cast<const uint8_t*>(in)[4];
        } else if (code == port::kPortRead) {
            r.value = (reg & 3) == 1 ? next(s.statusFirst, s.status) : 0;
            *static_cast<uint8_t*>(out) = r.value;
            *returned = 1;
        } else if (code == port::kSamplesWaiting) {
            const uint16_t n = next(s.waiting, s.waitingAfter);
            std::memcpy(out, &n, 2);
            r.answer = n;
            *returned = 2;
        } else if (code == port::kDevStatus) {
            r.value = next(s.busy, s.busyAfter);
            *static_cast<uint8_t*>(out) = r.value;
            *returned = 1;
        } else if (code == port::kReadBlock) {
            uint32_t n = std::min<uint32_t>(reg, port::kMaxBlockPairs);
            if (!s.deliver.empty()) {
                n = std::min(n, s.deliver.front());
                s.deliver.pop_front();
            }
            auto* bytes = static_cast<uint8_t*>(out);
            for (uint32_t i = 0; i < n; ++i, ++s.pairsSent) {
                bytes[2 * i] = PortScript::ch1Byte(s.pairsSent);
                bytes[2 * i + 1] = PortScript::ch2Byte(s.pairsSent);
            }
            r.answer = n;
            *returned = 2 * n;
        }
        log_->push_back(r);
        return true;
    }

private:
    template <typename T> static T next(std::deque<T>& queue, T after) {
        if (queue.empty()) {
            return after;
        }
        const T v = queue.front();
        queue.pop_front();
        return v;
    }

    std::vector<Request>* log_;
    int* closed_;
    PortScript own_;
    PortScript* script_;
};

// Passes every request on to a real device and records it with its answer.
class TeePort final : public port::PortDevice {
public:
    TeePort(std::unique_ptr<port::PortDevice> inner, std::vector<Request>* log)
        : inner_(std::move(inner)), log_(log) {}

    bool control(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                 size_t* returned) override {
        const bool ok = inner_->control(code, in, inSize, out, outSize, returned);
        uint32_t reg = 0;
        std::memcpy(&reg, in, 4);
        Request r{code, reg, 0, 0};
        if (code == port::kPortWrite) {
            r.value = static_cast<const uint8_t*>(in)[4];
        } else if (code == port::kPortRead || code == port::kDevStatus) {
            r.value = *static_cast<uint8_t*>(out);
        } else if (code == port::kSamplesWaiting) {
            uint16_t n = 0;
            std::memcpy(&n, out, 2);
            r.answer = n;
        } else if (code == port::kReadBlock) {
            r.answer = static_cast<uint32_t>(*returned / 2);
        }
        log_->push_back(r);
        return ok;
    }

private:
    std::unique_ptr<port::PortDevice> inner_;
    std::vector<Request>* log_;
};

// A port with no digitiser on it: the status lines float at a fixed value and writes go nowhere.
class FloatingBus final : public port::RegisterBus {
public:
    explicit FloatingBus(uint8_t status) : status_(status) {}
    uint8_t read(port::Register reg) override { return reg == port::kStatus ? status_ : 0; }
    void write(port::Register, uint8_t) override {}

private:
    uint8_t status_;
};

} // namespace qvaport::test

#pragma once
// A port-access device that records every request and answers status reads with a fixed value.

#include "port_device.h"

#include <cstring>
#include <memory>
#include <vector>

namespace qvaport::test {

struct Request {
    uint32_t code;
    uint32_t reg;  // register, mode or pairs, as the request carried it
    uint8_t value; // written value, or the answer of a read
};

class RecordingPort final : public port::PortDevice {
public:
    // 0x90 acknowledges a frame and signals its end; clock handshakes are never seen, so every
    // bit costs the full number of polls. 0xFF never acknowledges.
    explicit RecordingPort(std::vector<Request>* log, uint8_t status = 0x90, int* closed = nullptr)
        : log_(log), status_(status), closed_(closed) {}
    ~RecordingPort() override {
        if (closed_) {
            ++*closed_;
        }
    }

    bool control(uint32_t code, const void* in, size_t, void* out, size_t,
                 size_t* returned) override {
        uint32_t reg = 0;
        std::memcpy(&reg, in, 4);
        Request r{code, reg, 0};
        *returned = 0;
        if (code == port::kPortWrite) {
            r.value = static_cast<const uint8_t*>(in)[4];
        } else if (code == port::kPortRead) {
            r.value = (reg & 3) == 1 ? status_ : 0;
            *static_cast<uint8_t*>(out) = r.value;
            *returned = 1;
        } else if (code == port::kSamplesWaiting) {
            std::memset(out, 0, 2);
            *returned = 2;
        } else if (code == port::kDevStatus) {
            *static_cast<uint8_t*>(out) = 0;
            *returned = 1;
        }
        log_->push_back(r);
        return true;
    }

private:
    std::vector<Request>* log_;
    uint8_t status_;
    int* closed_;
};

// Passes every request on to a real device and records it.
class TeePort final : public port::PortDevice {
public:
    TeePort(std::unique_ptr<port::PortDevice> inner, std::vector<Request>* log)
        : inner_(std::move(inner)), log_(log) {}

    bool control(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                 size_t* returned) override {
        const bool ok = inner_->control(code, in, inSize, out, outSize, returned);
        uint32_t reg = 0;
        std::memcpy(&reg, in, 4);
        const uint8_t value = code == port::kPortWrite  ? static_cast<const uint8_t*>(in)[4]
                              : code == port::kPortRead ? *static_cast<uint8_t*>(out)
                                                        : 0;
        log_->push_back({code, reg, value});
        return ok;
    }

private:
    std::unique_ptr<port::PortDevice> inner_;
    std::vector<Request>* log_;
};

} // namespace qvaport::test

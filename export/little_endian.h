#pragma once
// Little-endian fields appended to a byte string, whatever the host's byte order.

#include <bit>
#include <cstdint>
#include <string>

namespace sweep_export {

inline void AppendU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

inline void AppendU32(std::string& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

inline void AppendF32(std::string& out, float v) {
    AppendU32(out, std::bit_cast<uint32_t>(v));
}

} // namespace sweep_export

/*
 * Builds a float WAV in memory, chunk by chunk: format, frame count, then interleaved samples. The
 * sizes are computed before anything is appended, so a change to a chunk's fields must also change
 * its size constant.
 */
#include "export/wav_bytes.h"

#include "export/little_endian.h"

namespace sweep_export {

namespace {
constexpr uint16_t kWaveFormatIeeeFloat = 3;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBytesPerSample = 4;
} // namespace

std::string WavBytes(const SweepVolts& sweep, uint32_t samplesPerSecond) {
    const uint32_t frames = static_cast<uint32_t>(sweep.seconds.size());
    // Eight bytes a frame; ExportSweep caps the frame count so that this fits 32 bits.
    const uint32_t dataBytes = frames * kChannels * kBytesPerSample;
    constexpr uint32_t kFmtBytes = 18; // with the (empty) extension size of a non-PCM format
    constexpr uint32_t kFactBytes = 4;
    std::string out;
    out.reserve(58 + dataBytes);
    out += "RIFF";
    // Counts everything after this field: 50 + dataBytes. 500 frames give 4000 data bytes, 4050
    // here and a 4058-byte file.
    AppendU32(out, 4 + (8 + kFmtBytes) + (8 + kFactBytes) + (8 + dataBytes));
    out += "WAVE";

    out += "fmt ";
    AppendU32(out, kFmtBytes);
    AppendU16(out, kWaveFormatIeeeFloat);
    AppendU16(out, kChannels);
    AppendU32(out, samplesPerSecond);
    AppendU32(out, samplesPerSecond * kChannels * kBytesPerSample);
    AppendU16(out, kChannels * kBytesPerSample); // block align
    AppendU16(out, 8 * kBytesPerSample);
    AppendU16(out, 0);

    // Every format other than PCM carries its frame count.
    out += "fact";
    AppendU32(out, kFactBytes);
    AppendU32(out, frames);

    out += "data";
    AppendU32(out, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        AppendF32(out, sweep.volts[0][i]);
        AppendF32(out, sweep.volts[1][i]);
    }
    return out;
}

} // namespace sweep_export

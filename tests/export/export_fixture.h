#pragma once
// A document with a known sweep for the export tests, the volts every reader must give back,
// and the helpers that run the outside readers and take their output apart.

#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "export/sweep_export.h"
#include "support/temp_dir.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace exporttest {

struct Doc {
    core::ProgramState state;
    core::CQuivexDoc doc{state};

    // `count` samples per channel: a ramp through the whole converter on channel 1, a
    // falling ramp with a different step on channel 2.
    explicit Doc(std::size_t count = 300) {
        doc.AllocateSampleBuffers(count);
        for (std::size_t i = 0; i < count; ++i) {
            doc.sampleBuffers[0][i] = static_cast<int16_t>(static_cast<int>(i % 256) - 128);
            doc.sampleBuffers[1][i] = static_cast<int16_t>(100 - static_cast<int>(i * 7 % 211));
        }
        doc.sweep.recordLength = static_cast<int32_t>(count);
    }
};

// The volts of sample `i` of channel `c`, by the conversion written out: full scale is 128
// counts, times the calibration gain (0 counting as 1), plus both offsets, times the probe.
inline float ExpectedVolts(const core::CQuivexDoc& doc, std::size_t c, std::size_t i) {
    const core::ChannelSettings& ch = doc.channels[c];
    const float gain = ch.gain == 0.0f ? 1.0f : ch.gain;
    const float scale = static_cast<float>(ch.fullScaleMv[static_cast<std::size_t>(ch.vdivIndex)]) *
                        (1.0f / 500.0f / 256.0f) * gain;
    const float v = static_cast<float>(doc.sampleBuffers[c][i]) * scale +
                    (ch.offsetVolts + ch.offsetCorrection);
    return static_cast<float>(ch.probeFactors[static_cast<std::size_t>(ch.probeIndex)]) * v;
}

struct Run {
    int status = -1;
    std::string out;
};

// Runs `command` through the shell and returns its exit status and standard output.
inline Run RunCommand(const std::string& command) {
    Run run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The tool's path as the build found it, or a message that it is missing.
inline std::optional<std::string> Tool(const char* path, const char* name) {
    if (std::strstr(path, "NOTFOUND") != nullptr || path[0] == '\0') {
        std::fprintf(stderr,
                     "%s was not found when the tests were built (Debian: apt-get "
                     "install sox sigrok-cli)\n",
                     name);
        return std::nullopt;
    }
    return std::string(path);
}

inline std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The numbers of a comma-separated line, each read in full as a double; nothing when a field
// is not exactly one number.
inline std::optional<std::vector<double>> CsvNumbers(const std::string& line) {
    std::vector<double> out;
    const char* p = line.data();
    const char* const end = p + line.size();
    while (true) {
        const char* field = p;
        while (p < end && *p != ',') {
            ++p;
        }
        double v = 0;
        const auto r = std::from_chars(field, p, v);
        if (r.ec != std::errc() || r.ptr != p) {
            return std::nullopt;
        }
        out.push_back(v);
        if (p == end) {
            return out;
        }
        ++p;
    }
}

// The interleaved 32-bit float samples of a WAV file's data chunk (a chunk size of all ones,
// as a streaming writer leaves it, runs to the end of the file).
inline std::vector<float> WavFloats(const std::string& bytes) {
    std::vector<float> out;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0) {
            const std::size_t begin = at + 8;
            const std::size_t length = size == 0xFFFFFFFFu
                                           ? bytes.size() - begin
                                           : std::min<std::size_t>(size, bytes.size() - begin);
            out.resize(length / 4);
            std::memcpy(out.data(), bytes.data() + begin, out.size() * 4);
            return out;
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace exporttest

#include "export/sigrok_session.h"

#include "export/little_endian.h"
#include "export/zip_archive.h"

namespace sweep_export {

std::string SigrokSessionBytes(const SweepVolts& sweep, uint32_t samplesPerSecond,
                               std::time_t sweepTime) {
    // The sample rate as a plain number of hertz: the reader takes it with or without a
    // unit prefix.
    std::string metadata = "[device 1]\n";
    metadata += "samplerate=" + std::to_string(samplesPerSecond) + "\n";
    metadata += "total analog=2\n";
    metadata += "analog1=CH1\n";
    metadata += "analog2=CH2\n";

    ZipArchive zip(sweepTime);
    zip.Add("version", "2");
    zip.Add("metadata", metadata);
    for (std::size_t c = 0; c < 2; ++c) {
        std::string data;
        data.reserve(sweep.volts[c].size() * 4);
        for (const float v : sweep.volts[c]) {
            AppendF32(data, v);
        }
        zip.Add("analog-1-" + std::to_string(c + 1) + "-1", data);
    }
    return zip.Finish();
}

} // namespace sweep_export

#pragma once
// A document: the settings of both channels and the sweep, the two sample arrays of the last
// sweep and its time stamp. At most one document is the live document, into which sweeps are
// captured; every other one is a log document, filled from a log file and only displayed.

#include "core/measurements.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "framework/document.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace core {

class CQuivexDoc;

// Fills a document from a log file; the log reader implements it.
class LogDocumentReader {
public:
    virtual ~LogDocumentReader() = default;
    // Returns false when the file cannot be read; the document is then discarded.
    virtual bool ReadLogDocument(CQuivexDoc& document, const std::string& path) = 0;
};

class CQuivexDoc : public framework::Document {
public:
    static constexpr std::size_t kSampleCapacity = 32766; // per channel, in a new document

    explicit CQuivexDoc(ProgramState& state);
    ~CQuivexDoc() override;

    // Hook for a new, empty document. The first one after there was no live document becomes
    // the live document. Ends the process with exit code -1 if memory runs out.
    bool OnNewDocument();

    // Hook for opening a log file. On success the document is a log document; on failure the
    // caller discards it and nothing else has changed.
    bool OnOpenDocument(const std::string& path, LogDocumentReader& reader);

    // (Re)allocates both sample arrays with `count` zero samples each (tests size them to
    // their fixtures). Ends the process with exit code -1 if they cannot be allocated.
    void AllocateSampleBuffers(std::size_t count);

    std::array<std::vector<int16_t>, 2> sampleBuffers;
    int16_t isLive = 0;
    std::array<int32_t, 2> samplesRead{0, 0};
    std::array<int32_t, 2> samplesDrawn{0, 0};
    std::string timeText; // "%H:%M:%S" of the last completed sweep
    std::string dateText; // "%m/%d/%y" of the last completed sweep
    std::time_t sweepTime;
    MeasurementPair loggedMeasurements = NewMeasurementPair();
    std::array<ChannelSettings, 2> channels;
    SweepSettings sweep;

    ProgramState& state() { return state_; }

private:
    ProgramState& state_;
};

} // namespace core

#pragma once
// The program-wide state: one instance per program, handed to every part that uses it.

#include "core/measurements.h"
#include "core/run_state.h"
#include "core/sample_to_row.h"
#include "driver/qvaport.h"

#include <cstdint>
#include <string>

namespace framework {
class StatusPane;
}

namespace core {

class CQuivexDoc;

struct ProgramState {
    // Documents. Plain pointers: a document clears them when it is destroyed.
    CQuivexDoc* liveDocument = nullptr;
    CQuivexDoc* activeDocument = nullptr; // set and cleared by the views on focus changes
    int16_t nextDocumentIsLive = 1;       // while set there is no live document

    // Acquisition.
    uint16_t runState = 0;
    int16_t sweepComplete = 0;
    int16_t restartPending = 1;
    int16_t settingsChanged = 0;
    int32_t eraseRequested = 0;
    int32_t eraseEachSweep = 0;
    uint32_t holdCount = 30;
    int32_t channelMask = 3;
    int16_t twoChannelFactor = 1;
    int32_t rateMultiplier = 1;
    MeasurementPair liveMeasurements = NewMeasurementPair();

    // Device parameters, fixed at start-up.
    const DeviceInfo* deviceInfo = nullptr;
    int32_t deviceType = 1;
    int16_t deviceFamily = 0;
    int32_t fullScaleCounts = 256;
    int32_t portIndex = 1;
    SampleToRowFn SampleToRow = SampleToRowType1;

    std::string configFileName = "oscope.cfg";
    int16_t selectedChannel = 0;

    // Status mode and the text of the first status pane.
    uint16_t statusMode = kStatusNone;
    std::string statusText;
    framework::StatusPane* statusPane = nullptr; // may be null: then nothing is redrawn

    // Shows a status mode. Repeating a mode other than 0 does nothing; mode 0 always redraws
    // so that the countdown moves.
    void SetStatusMode(uint16_t mode);
};

// The text of mode 0: "SS ", then the hold countdown right-aligned in five places when the
// live document has a hold time.
std::string SingleSweepStatusText(uint32_t holdTime, uint32_t holdCount);

} // namespace core

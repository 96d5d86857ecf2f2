#pragma once
// The members of the Channel Setup and Sweep Setup dialogs, and the runner that shows them.
// The window layer's dialogs exchange these members with their controls (with their own range
// checks); the setup commands fill them before and read them after.

#include <cstdint>

namespace core {

struct ChannelSetupValues {
    int m_channel = 0;  // 1 or 2, shown disabled
    int m_position = 0; // -100..100
    float m_offset = 0; // -100000..100000
    int m_coupling = -1;
    int m_mode = -1;
    int m_vdivIndex = 0;
    int m_probeIndex = 0;
};

struct SweepSetupValues {
    int m_recordLength = 0;  // 500..32767
    int m_triggerLevel = 0;  // -100..100
    float m_delay = 0;       // 0..13.1
    unsigned m_holdTime = 0; // 0..65530
    int m_erase = 0;
    int m_location = 0; // -320..320
    int16_t m_triggerSource = 0;
    int16_t m_triggerMode = 0;
    int16_t m_rateIndex = 0;
};

// Shows a setup dialog modally. Returns true when it ends with OK; the members then hold the
// user's values. The Sweep Setup dialog may run run-state commands while it is open.
class SetupDialogRunner {
public:
    virtual ~SetupDialogRunner() = default;
    virtual bool RunChannelSetup(ChannelSetupValues& values) = 0;
    virtual bool RunSweepSetup(SweepSetupValues& values) = 0;
};

} // namespace core

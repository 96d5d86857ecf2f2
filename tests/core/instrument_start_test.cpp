// The start-up both programs share: the live document's settings reach the digitiser even while
// another document is the active one (a log window focused when File New makes a live
// document, or no focus delivered yet).

#include "core/instrument_start.h"
#include "support/rig.h"

#include <gtest/gtest.h>

namespace {

using coretest::Rig;
using Calls = std::vector<std::string>;

const Calls kEverySetting{"set_count(500)",  "set_sweep(12)",  "set_trig(0,0,0)", "set_trig(0,0,0)",
                          "set_trig(0,0,0)", "set_sweep(12)",  "set_vport(0,0)",  "set_chans(3)",
                          "set_acdc(0,0)",   "set_vport(1,0)", "set_chans(3)",    "set_acdc(1,0)"};

TEST(InstrumentStartTest, TheLiveDocumentBecomesActiveAndAllItsSettingsGoOut) {
    for (const bool logFocused : {true, false}) {
        SCOPED_TRACE(logFocused ? "a log document active" : "no document active");
        Rig rig;
        core::CQuivexDoc logDoc(rig.state);
        rig.state.activeDocument = logFocused ? &logDoc : nullptr;
        rig.driver.configInfo = &rig.device.info;
        core::StartInstrument(rig.state, rig.api, rig.ops, 2);
        Calls expected{"qvaconfig(2)", "startqva(2)"};
        expected.insert(expected.end(), kEverySetting.begin(), kEverySetting.end());
        EXPECT_EQ(rig.driver.calls, expected);
        EXPECT_EQ(rig.state.activeDocument, rig.live.get());
    }
}

} // namespace

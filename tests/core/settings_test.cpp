// The setting operations: limits, label texts, the start-up calling order, the live guard, and
// the Setup commands.

#include "core/control_ids.h"
#include "core/setup_commands.h"
#include "support/rig.h"

#include <clocale>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using coretest::Rig;
using Calls = std::vector<std::string>;

// Every setting operation on the live document: what it sends, which bar control it brings
// into line, what it tells the views, and whether it restarts the sweep. The flags start
// lowered, so an operation that raises them, or fails to, shows.
TEST(SettingOperationsTest, EachOperationSendsSelectsAndRestartsAsItShould) {
    // Expected outcome of one operation. The driver calls and hints are compared as whole lists,
    // so an extra, missing or reordered entry fails as well as a wrong one.
    struct Effects {
        bool restarts; // raises restartPending and settingsChanged
        Calls calls;
        int combo;              // the one combo selected, -1 for none
        int selection;          // its selection
        std::vector<int> hints; // the live document's views are told
        const char* location;   // text shown in the Loc edit, nullptr when it is not written
    };
    // The operation receives the rig and the live document, so each row can pick the channel or
    // the sweep record it works on while the loop below stays the same for all of them.
    struct Case {
        const char* name;
        Effects expected;
        std::function<void(Rig&, core::CQuivexDoc&)> op;
    };
    // Trigger calls carry mode, level and source in that order. The argument of set_chans is a
    // mask with one bit per channel: both channels start on (3), and turning off channels[1]
    // clears bit 1, which leaves 1.
    const std::vector<Case> cases{
        {"SetCoupling",
         {true, {"set_acdc(1,1)"}, 136, 1, {}, nullptr},
         [](Rig& r, core::CQuivexDoc& d) { r.ops.SetCoupling(d.channels[1], 1); }},
        {"SetVdiv",
         {true, {"set_vport(0,3)"}, 134, 3, {core::kHintErase}, nullptr},
         [](Rig& r, core::CQuivexDoc& d) { r.ops.SetVdiv(d.channels[0], 3); }},
        {"SetMode",
         {true, {"set_chans(1)"}, -1, 0, {}, nullptr},
         [](Rig& r, core::CQuivexDoc& d) { r.ops.SetMode(d.channels[1], 0); }},
        {"SetPosition",
         {false, {}, -1, 0, {}, nullptr},
         [](Rig& r, core::CQuivexDoc& d) { r.ops.SetPosition(d.channels[0], -20); }},
        {"SetRecordLength",
         {true, {"set_count(1000)"}, -1, 0, {}, nullptr},
         [](Rig& r, core::CQuivexDoc& d) { r.ops.SetRecordLength(d.sweep, 1000); }},
        {"SetRate",
         {true, {"set_sweep(15)"}, 125, 15, {core::kHintRedraw}, "0"},
         [](Rig& r, core::CQuivexDoc& d) { r.ops.SetRate(d.sweep, 15); }},
        {"SetDelay",
         {false, {}, -1, 0, {core::kHintRedraw}, "0"},
         [](Rig& r, core::CQuivexDoc& d) { r.ops.SetDelay(d.sweep, 1.0f); }},
        {"SetTriggerMode",
         {true, {"set_trig(2,0,0)"}, 126, 2, {}, nullptr},
         [](Rig& r, core::CQuivexDoc& d) { r.ops.SetTriggerMode(d.sweep, 2); }},
        {"SetTriggerSource",
         {true, {"set_trig(0,0,1)"}, 127, 1, {}, nullptr},
         [](Rig& r, core::CQuivexDoc& d) { r.ops.SetTriggerSource(d.sweep, 1); }},
        // The trigger frame stops a capture under way: the sweep starts again.
        {"SetTriggerLevel",
         {true, {"set_trig(0,-40,0)"}, -1, 0, {}, nullptr},
         [](Rig& r, core::CQuivexDoc& d) { r.ops.SetTriggerLevel(d.sweep, -40); }},
        {"SetLocation",
         {false, {}, -1, 0, {core::kHintRedraw}, "7"},
         [](Rig& r, core::CQuivexDoc& d) {
             // Written straight into the record, so that no set_count call shows up in the
             // expected effects. With the default 500 samples the location would be limited to 0
             // instead of 7.
             d.sweep.recordLength = 1000;
             r.ops.SetLocation(d.sweep, 7);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Effects& e = c.expected;
        // A new rig for each row keeps calls, hints and selections of one operation out of the
        // checks of the next.
        Rig rig;
        rig.state.restartPending = 0;
        rig.state.settingsChanged = 0;
        c.op(rig, *rig.live);
        EXPECT_EQ(rig.state.restartPending, e.restarts ? 1 : 0);
        EXPECT_EQ(rig.state.settingsChanged, e.restarts ? 1 : 0);
        EXPECT_EQ(rig.driver.calls, e.calls);
        // Combos that the operation has no business with must still hold -1, the value they start
        // with, so moving a neighbouring control fails here.
        for (const auto& [id, combo] : rig.bars.combos) {
            EXPECT_EQ(combo.selection, id == e.combo ? e.selection : -1) << "combo " << id;
        }
        EXPECT_EQ(rig.view.hints, e.hints);
        if (e.location != nullptr) {
            // Comparing the whole log, not just the last text, also proves that the edit was
            // written exactly once.
            EXPECT_EQ(rig.bars.editLog, Calls{std::string("140=") + e.location});
        } else {
            EXPECT_TRUE(rig.bars.editLog.empty());
        }
    }
}

TEST(SettingLimitsTest, RecordLengthIsLimitedToTheDevice) {
    struct Case {
        int32_t asked;
        int32_t stored;
    };
    // The values sit on both sides of each limit: 499 is raised to 500 and 500 stays, 16384 stays
    // and 32767 is cut to 16384.
    for (const Case c :
         {Case{100, 500}, Case{499, 500}, Case{500, 500}, Case{16384, 16384}, Case{32767, 16384}}) {
        Rig rig;
        rig.ops.SetRecordLength(rig.live->sweep, c.asked);
        EXPECT_EQ(rig.live->sweep.recordLength, c.stored) << c.asked;
        // The driver must be given the limited length, not the one asked for, or the device and
        // the record would disagree about the size of a sweep.
        EXPECT_EQ(rig.driver.calls, Calls{"set_count(" + std::to_string(c.stored) + ")"});
    }
}

TEST(SettingLimitsTest, ADeviceReportingMoreSamplesThanTheArraysHoldIsLimitedToTheArrays) {
    Rig rig;
    // The 40000 samples asked for below are within what this device reports, so the result of
    // 32766 can come only from the second limit, the size of the arrays.
    rig.device.info.max_samples = 65536;
    rig.ops.SetRecordLength(rig.live->sweep, 40000);
    EXPECT_EQ(rig.live->sweep.recordLength, 32766);
}

// One location step is 50 samples and the screen shows 500, so the highest location is (length -
// 500) / 50. For 1000 samples that is 10; for 700 it is 200 / 50 = 4, and the stored 10 must drop
// to 4.
TEST(SettingLimitsTest, ShorterRecordPullsTheLocationBackAndShowsIt) {
    Rig rig;
    rig.ops.SetRecordLength(rig.live->sweep, 1000);
    rig.ops.SetLocation(rig.live->sweep, 10);
    // SetLocation has already sent a redraw hint. It is dropped here so that the check at the end
    // sees just the one caused by shortening the record.
    rig.view.hints.clear();
    rig.ops.SetRecordLength(rig.live->sweep, 700);
    EXPECT_EQ(rig.live->sweep.location, 4);
    EXPECT_EQ(rig.bars.edits[140], "4");
    EXPECT_EQ(rig.view.hints, std::vector<int>{core::kHintRedraw});
}

TEST(SettingLimitsTest, LocationStaysWithinTheRecord) {
    struct Case {
        int32_t asked;
        int16_t stored;
    };
    // With 1000 samples the range is 0 to 10: -3 is raised to 0, 10 is kept, 11 and 400 are cut to
    // 10. Unlike a delay or a rate out of range, a location out of range is limited, not ignored.
    for (const Case c : {Case{-3, 0}, Case{5, 5}, Case{10, 10}, Case{11, 10}, Case{400, 10}}) {
        Rig rig;
        rig.live->sweep.recordLength = 1000;
        rig.ops.SetLocation(rig.live->sweep, c.asked);
        EXPECT_EQ(rig.live->sweep.location, c.stored) << c.asked;
        // The edit shows the stored value, so a user who typed 400 sees it replaced by 10.
        EXPECT_EQ(rig.bars.edits[140], std::to_string(c.stored));
    }
    Rig rig; // the default record has exactly the ten divisions on screen
    rig.ops.SetLocation(rig.live->sweep, 1);
    EXPECT_EQ(rig.live->sweep.location, 0);
}

TEST(SettingLimitsTest, DelayInRangeBecomesTicksOtherwiseIsIgnored) {
    struct Case {
        float seconds;
        bool accepted;
        int32_t ticks;
    };
    // A tick is 1/4000 s: 0.1 s gives 400 ticks and 13.09 s gives 52360. The upper limit lies
    // between 13.09 and 13.1 s. Zero is a valid delay, but anything negative is refused.
    for (const Case c : {Case{1.0f, true, 4000}, Case{0.0f, true, 0}, Case{0.1f, true, 400},
                         Case{13.09f, true, 52360}, Case{13.1f, false, 2000},
                         Case{20.0f, false, 2000}, Case{-0.001f, false, 2000}}) {
        Rig rig;
        // The delay is kept twice, in seconds and in ticks, and the two must agree: 0.5 s is 2000
        // ticks. Starting from a value other than zero tells a refused delay, which leaves both
        // alone, from an accepted delay of zero.
        rig.live->sweep.delaySeconds = 0.5f;
        rig.live->sweep.delayTicks = 2000;
        rig.state.restartPending = 0;
        rig.ops.SetDelay(rig.live->sweep, c.seconds);
        EXPECT_EQ(rig.live->sweep.delayTicks, c.ticks) << c.seconds;
        EXPECT_EQ(rig.live->sweep.delaySeconds, c.accepted ? c.seconds : 0.5f) << c.seconds;
        EXPECT_TRUE(rig.driver.calls.empty()); // takes effect when the next sweep is armed
    }
}

TEST(SettingLimitsTest, SetRateRecomputesTheIntervalRefillsTheComboAndResetsAveraging) {
    Rig rig;
    rig.ops.SetRate(rig.live->sweep, 19);
    EXPECT_EQ(rig.live->sweep.sampleIntervalNs, 1000);
    EXPECT_EQ(rig.driver.calls, Calls{"set_sweep(19)"});
    // Changing the rate also refills the list, and the selection has to survive that: 20 labels
    // with the new rate selected.
    const auto& combo = rig.bars.combos[125];
    ASSERT_EQ(combo.items.size(), 20u);
    EXPECT_EQ(combo.selection, 19);
    EXPECT_EQ(rig.bars.edits[140], "0");
    // One rate change must reset averaging exactly once.
    EXPECT_EQ(rig.averagingResets, 1);

    rig.ops.SetRate(rig.live->sweep, 20); // past the device's table: ignored
    EXPECT_EQ(rig.live->sweep.rateIndex, 19);
    EXPECT_EQ(rig.driver.Count("set_sweep"), 1);

    // 2 s per sample with a two-channel factor of 2 does not fit 32 bits: it saturates
    // instead of turning negative.
    rig.state.twoChannelFactor = 2;
    // Set together with the factor, to match what filling the rate labels leaves behind while both
    // channels are on.
    rig.state.rateMultiplier = 2;
    rig.ops.SetRate(rig.live->sweep, 0);
    EXPECT_EQ(rig.live->sweep.sampleIntervalNs, std::numeric_limits<int32_t>::max());
    // Rate 1 is 1 s per sample. Doubled, it is 2000000000 ns, just below the 32-bit maximum of
    // 2147483647, so it must come out exact and not saturated. Rate 0 would need 4000000000.
    rig.ops.SetRate(rig.live->sweep, 1);
    EXPECT_EQ(rig.live->sweep.sampleIntervalNs, 2000000000);
}

TEST(SettingLimitsTest, TriggerSettingsAlwaysSendAllThree) {
    Rig rig;
    auto& sweep = rig.live->sweep;
    rig.ops.SetTriggerLevel(sweep, -40);
    rig.ops.SetTriggerSource(sweep, 2);
    rig.ops.SetTriggerMode(sweep, 1);
    // The values set by the earlier calls must be repeated: the last call changes the mode alone,
    // yet still carries level -40 and source 2.
    EXPECT_EQ(rig.driver.calls,
              (Calls{"set_trig(0,-40,0)", "set_trig(0,-40,2)", "set_trig(1,-40,2)"}));
    EXPECT_EQ(rig.bars.combos[126].selection, 1);
    EXPECT_EQ(rig.bars.combos[127].selection, 2);
}

TEST(SettingLimitsTest, VdivAndCouplingSelectTheirChannelsCombos) {
    Rig rig;
    rig.ops.SetVdiv(rig.live->channels[1], 5);
    rig.ops.SetCoupling(rig.live->channels[1], 1);
    rig.ops.SetVdiv(rig.live->channels[0], 3);
    rig.ops.SetCoupling(rig.live->channels[0], 1);
    EXPECT_EQ(rig.driver.calls,
              (Calls{"set_vport(1,5)", "set_acdc(1,1)", "set_vport(0,3)", "set_acdc(0,1)"}));
    // The control ids do not follow the same order for both channels: V/div is 134 and coupling
    // 133 for channels[0], but V/div is 135 and coupling 136 for channels[1]. An id computed from
    // a fixed offset would hit the wrong combo.
    EXPECT_EQ(rig.bars.combos[135].selection, 5);
    EXPECT_EQ(rig.bars.combos[136].selection, 1);
    EXPECT_EQ(rig.bars.combos[134].selection, 3);
    EXPECT_EQ(rig.bars.combos[133].selection, 1);
    // Both hints come from the two V/div changes; a coupling change gives the views no hint.
    EXPECT_EQ(rig.view.hints, (std::vector<int>{core::kHintErase, core::kHintErase}));

    rig.ops.SetVdiv(rig.live->channels[0], 15); // outside the channel's table: ignored
    EXPECT_EQ(rig.live->channels[0].vdivIndex, 3);
    // Still the four calls from above, so the refused index sent nothing.
    EXPECT_EQ(rig.driver.calls.size(), 4u);
}

TEST(LabelTest, RateLabelsOfTheType1Device) {
    Rig rig;
    auto& combo = rig.bars.combos[125];
    // Stands for a list already in use: the old label must go, while the selection must come
    // through the refill.
    combo.items = {"old"};
    combo.selection = 7;
    rig.ops.FillRateLabels(combo);
    // Labels give the time per division of 50 samples, not the sample period: rate 12 samples
    // every 200 us, which makes 10 ms, and rate 19 every 1 us, which makes 50 us. The number is
    // padded to five characters so that the column lines up.
    const std::vector<std::string> expected{
        "100.0 S",  " 50.0 S",  " 20.0 S",  " 10.0 S",  "  5.0 S",  "  2.0 S",  "  1.0 S",
        "500.0 mS", "200.0 mS", "100.0 mS", " 50.0 mS", " 20.0 mS", " 10.0 mS", "  5.0 mS",
        "  2.0 mS", "  1.0 mS", "500.0 uS", "200.0 uS", "100.0 uS", " 50.0 uS"};
    EXPECT_EQ(combo.items, expected);
    EXPECT_EQ(combo.selection, 7); // the remembered selection comes back
}

// Qt programs take LC_NUMERIC from the environment; the bar's rate list must still read
// "10.0 mS", never "10,0 mS".
TEST(LabelTest, RateLabelsIgnoreADecimalCommaLocale) {
    const char* found = nullptr;
    // The same locale goes by different names on different systems. setlocale returns null for a
    // name it does not have and leaves the current locale as it was, so the loop can simply try
    // the next.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            found = name;
            break;
        }
    }
    if (found == nullptr) {
        // Without such a locale the test could not fail, so it is reported as skipped and not as
        // passed.
        GTEST_SKIP() << "no decimal-comma locale installed";
    }
    Rig rig;
    auto& combo = rig.bars.combos[125];
    rig.ops.FillRateLabels(combo);
    // The locale belongs to the whole process. It is put back before the first assertion, because
    // a failing ASSERT leaves the function at once and would carry the decimal comma into later
    // tests.
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_EQ(combo.items.size(), 20u);
    EXPECT_EQ(combo.items[0], "100.0 S") << found;
    EXPECT_EQ(combo.items[12], " 10.0 mS") << found;
    EXPECT_EQ(combo.items[19], " 50.0 uS") << found;
}

TEST(LabelTest, TwoChannelFactorDoublesTheRateLabelsOnlyWhileBothChannelsAreOn) {
    Rig rig;
    rig.state.twoChannelFactor = 2;
    auto& combo = rig.bars.combos[125];
    rig.ops.FillRateLabels(combo);
    EXPECT_EQ(combo.items[19], "100.0 uS");
    EXPECT_EQ(combo.items[0], "200.0 S");
    EXPECT_EQ(rig.state.rateMultiplier, 2);
    // Mask 1 leaves just the first channel on. The next fill must bring the multiplier back from 2
    // to 1, and with it the fastest label from 100 us to 50 us per division.
    rig.state.channelMask = 1;
    rig.ops.FillRateLabels(combo);
    EXPECT_EQ(combo.items[19], " 50.0 uS");
    EXPECT_EQ(rig.state.rateMultiplier, 1);
}

TEST(LabelTest, VdivLabelsShowTheDeviceFullScale) {
    Rig rig;
    auto& combo = rig.bars.combos[134];
    // The old label and selection must both go. In contrast to the rate list, filling this one
    // leaves nothing selected (-1), so whoever fills it has to select the range afterwards.
    combo.items = {"10  V/Div"};
    combo.selection = 0;
    rig.ops.FillVdivLabels(combo);
    const std::vector<std::string> expected{"   30 V FS",  "   15 V FS", "    6 V FS",
                                            "    3 V FS",  "    1 V FS", "  600 mV FS",
                                            "  300 mV FS", "  150 mV FS"};
    EXPECT_EQ(combo.items, expected);
    EXPECT_EQ(combo.selection, -1);
}

TEST(StartupTest, AllSettingsReachTheDigitiserInTheDocumentedOrder) {
    Rig rig;
    rig.ApplyAll();
    // The three equal set_trig calls come from setting mode, source and level one by one, each of
    // which sends the whole trigger. The rate is sent twice, and the cases further down show that
    // the second time uses the limited index. Each channel then gets its range, the channel mask
    // and its coupling.
    const Calls expected{"set_count(500)",  "set_sweep(12)",  "set_trig(0,0,0)", "set_trig(0,0,0)",
                         "set_trig(0,0,0)", "set_sweep(12)",  "set_vport(0,0)",  "set_chans(3)",
                         "set_acdc(0,0)",   "set_vport(1,0)", "set_chans(3)",    "set_acdc(1,0)"};
    EXPECT_EQ(rig.driver.calls, expected);
    // Start-up copies the device's limits into the sweep record.
    EXPECT_EQ(rig.live->sweep.maxRecordLength, 16384);
    EXPECT_EQ(rig.live->sweep.rateLimit, 20);
    EXPECT_EQ(rig.live->sweep.triggerModeLimit, 6);
    EXPECT_EQ(rig.live->sweep.sampleIntervalNs, 200000);
    EXPECT_EQ(rig.bars.combos[125].selection, 12);
    EXPECT_EQ(rig.bars.combos[125].items[12], " 10.0 mS");
    EXPECT_EQ(rig.bars.combos[134].selection, 0);
    EXPECT_EQ(rig.bars.combos[136].selection, 0);
    EXPECT_EQ(rig.bars.edits[140], "0");
}

TEST(StartupTest, ADeviceFamilyStartsAtTheSlowestRateAndTheMostSensitiveRange) {
    Rig rig;
    rig.state.deviceFamily = 212;
    // Replaces the 3 V of the default table, so that the check on the channel's copy proves it was
    // taken from this device.
    rig.device.fullScaleMv[3] = 400;
    rig.device.info.range_count = 4;
    rig.ApplyAll();
    // Both rate calls of the start-up sequence must use rate 0 in place of the default 12, and the
    // range must be the last one, index 3 of 4.
    EXPECT_EQ(rig.driver.Count("set_sweep(0)"), 2);
    EXPECT_EQ(rig.driver.CallsStartingWith({"set_vport"}),
              (Calls{"set_vport(0,3)", "set_vport(1,3)"}));
    EXPECT_EQ(rig.live->channels[1].fullScaleMv[3], 400);
    EXPECT_EQ(rig.live->channels[1].rangeCount, 4);
}

// The start-up limits at their boundaries: a value at the device's last entry stays, one past
// it is pulled back to it.
TEST(StartupTest, SettingsBeyondTheDeviceAreLimited) {
    // The limits are not of one kind. The sample count and the trigger mode limit are themselves
    // allowed values, so mode 2 passes a limit of 2. The other two are table sizes: 13 rates allow
    // index 12 at most, and 4 ranges allow index 3.
    struct Limits {
        int32_t maxSamples;
        int16_t triggerModeLimit;
        int16_t rateCount;
        int16_t rangeCount;
    };
    struct Settings {
        int32_t recordLength;
        int16_t triggerMode;
        int16_t rateIndex;
        int16_t vdivIndex;
    };
    struct Case {
        const char* name;
        Limits device;
        Settings asked;
        Settings applied;
        Calls sent; // set_count, set_sweep, set_trig and channel 1's set_vport
    };
    const Case cases[] = {
        {"at the limits",
         {1000, 2, 13, 4},
         {1000, 2, 12, 3},
         {1000, 2, 12, 3},
         {"set_count(1000)", "set_sweep(12)", "set_trig(2,0,0)", "set_trig(2,0,0)",
          "set_trig(2,0,0)", "set_sweep(12)", "set_vport(0,3)"}},
        // The first SetRate finds rate 12 outside a 12-rate table and sends nothing.
        {"one past",
         {1000, 1, 12, 4},
         {1001, 2, 12, 4},
         {1000, 1, 11, 3},
         {"set_count(1000)", "set_trig(1,0,0)", "set_trig(1,0,0)", "set_trig(1,0,0)",
          "set_sweep(11)", "set_vport(0,3)"}},
        {"far past",
         {1000, 2, 10, 4},
         {2000, 5, 12, 6},
         {1000, 2, 9, 3},
         {"set_count(1000)", "set_trig(2,0,0)", "set_trig(2,0,0)", "set_trig(2,0,0)",
          "set_sweep(9)", "set_vport(0,3)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.device.info.max_samples = c.device.maxSamples;
        rig.device.info.trig_mode_limit = c.device.triggerModeLimit;
        rig.device.info.rate_count = c.device.rateCount;
        rig.device.info.range_count = c.device.rangeCount;
        // The wanted settings are written into the document directly, past the operations with
        // their own checks, so that start-up meets values the device cannot take.
        core::SweepSettings& sweep = rig.live->sweep;
        sweep.recordLength = c.asked.recordLength;
        sweep.triggerMode = c.asked.triggerMode;
        sweep.rateIndex = c.asked.rateIndex;
        rig.live->channels[0].vdivIndex = c.asked.vdivIndex;
        rig.ApplyAll();
        EXPECT_EQ(sweep.recordLength, c.applied.recordLength);
        EXPECT_EQ(sweep.triggerMode, c.applied.triggerMode);
        EXPECT_EQ(sweep.rateIndex, c.applied.rateIndex);
        EXPECT_EQ(rig.live->channels[0].vdivIndex, c.applied.vdivIndex);
        // The interval must belong to the limited rate. In the second case that is entry 11,
        // although the record asked for 12.
        EXPECT_EQ(sweep.sampleIntervalNs, rig.device.periodNs[c.applied.rateIndex]);
        EXPECT_EQ(sweep.rateLimit, c.device.rateCount);
        EXPECT_EQ(sweep.triggerModeLimit, c.device.triggerModeLimit);
        EXPECT_EQ(rig.live->channels[0].rangeCount, c.device.rangeCount);
        // The prefixes keep the calls the cases are about, in the order sent. Mode and coupling
        // calls and the second channel's range are left out, since no case changes them.
        EXPECT_EQ(
            rig.driver.CallsStartingWith({"set_count", "set_sweep", "set_trig(", "set_vport(0,"}),
            c.sent);
    }
}

// Each guarded operation, tried from a log document's window.
TEST(LiveGuardTest, GuardedOperationsDoNothingWhileALogDocumentIsActive) {
    using Op = std::function<void(Rig&, core::CQuivexDoc&)>;
    // SetMode, SetPosition and SetLocation are not in this list because they do change a log
    // document; the tests below cover them.
    const std::vector<std::pair<const char*, Op>> ops{
        {"SetCoupling", [](Rig& r, core::CQuivexDoc& d) { r.ops.SetCoupling(d.channels[0], 1); }},
        {"SetVdiv", [](Rig& r, core::CQuivexDoc& d) { r.ops.SetVdiv(d.channels[0], 3); }},
        {"SetRecordLength",
         [](Rig& r, core::CQuivexDoc& d) { r.ops.SetRecordLength(d.sweep, 1000); }},
        {"SetRate", [](Rig& r, core::CQuivexDoc& d) { r.ops.SetRate(d.sweep, 3); }},
        {"SetDelay", [](Rig& r, core::CQuivexDoc& d) { r.ops.SetDelay(d.sweep, 1.0f); }},
        {"SetTriggerMode", [](Rig& r, core::CQuivexDoc& d) { r.ops.SetTriggerMode(d.sweep, 1); }},
        {"SetTriggerSource",
         [](Rig& r, core::CQuivexDoc& d) { r.ops.SetTriggerSource(d.sweep, 1); }},
        {"SetTriggerLevel",
         [](Rig& r, core::CQuivexDoc& d) { r.ops.SetTriggerLevel(d.sweep, 50); }},
    };
    for (const auto& [name, op] : ops) {
        Rig rig;
        // Declared after the rig, so it is destroyed first, while the state it was built on still
        // exists.
        core::CQuivexDoc logDoc(rig.state);
        rig.state.activeDocument = &logDoc;
        rig.state.restartPending = 0;
        // Copies from before the call: the guard must protect the log document's own records as
        // well as the device, the flags and the controls.
        const core::SweepSettings sweepBefore = logDoc.sweep;
        const core::ChannelSettings channelBefore = logDoc.channels[0];
        op(rig, logDoc);
        EXPECT_TRUE(rig.driver.calls.empty()) << name;
        EXPECT_EQ(rig.state.restartPending, 0) << name;
        EXPECT_EQ(rig.state.settingsChanged, 0) << name;
        EXPECT_TRUE(rig.bars.edits.empty()) << name;
        EXPECT_TRUE(sweepBefore == logDoc.sweep) << name;
        EXPECT_TRUE(channelBefore == logDoc.channels[0]) << name;
        for (const auto& [id, combo] : rig.bars.combos) {
            EXPECT_EQ(combo.selection, -1) << name << " touched combo " << id;
        }
    }
}

TEST(LiveGuardTest, ModeChangesTheRecordButReachesTheDigitiserOnlyFromTheLiveDocument) {
    Rig rig;
    core::CQuivexDoc logDoc(rig.state);
    // SetMode is handed the channel record alone, so the number stored in it has to say which bit
    // of the mask to change.
    logDoc.channels[1].channel = 1;
    rig.state.activeDocument = &logDoc;
    rig.ops.SetMode(logDoc.channels[1], 0);
    EXPECT_EQ(logDoc.channels[1].mode, 0);
    // The mask belongs to the shared state and goes from 3 to 1 even from a log document; just the
    // driver call is held back.
    EXPECT_EQ(rig.state.channelMask, 1);
    EXPECT_TRUE(rig.driver.calls.empty());

    rig.state.activeDocument = rig.live.get();
    // A mode other than 0 counts as on. Bit 1 is added to the mask that the log document left at
    // 1, which gives 3.
    rig.ops.SetMode(rig.live->channels[1], 2);
    EXPECT_EQ(rig.state.channelMask, 3);
    EXPECT_EQ(rig.driver.calls, Calls{"set_chans(3)"});
}

TEST(LiveGuardTest, UnguardedOperationsWorkOnALogDocument) {
    Rig rig;
    core::CQuivexDoc logDoc(rig.state);
    logDoc.sweep.recordLength = 1000;
    rig.state.activeDocument = &logDoc;
    rig.ops.SetLocation(logDoc.sweep, 7);
    rig.ops.SetPosition(logDoc.channels[0], -20);
    EXPECT_EQ(logDoc.sweep.location, 7);
    EXPECT_EQ(logDoc.channels[0].position, -20);
    EXPECT_EQ(rig.bars.edits[140], "7");
    EXPECT_TRUE(rig.driver.calls.empty());
}

TEST(LiveGuardTest, WithNoDocumentAtAllNothingReachesTheDigitiser) {
    Rig rig;
    core::SweepSettings orphan;
    // Destroying the document must clear both pointers in the state, as the two assertions
    // confirm. Being both null they are also equal, so a guard that merely compared active with
    // live would let the calls below through.
    rig.live.reset();
    ASSERT_EQ(rig.state.activeDocument, nullptr);
    ASSERT_EQ(rig.state.liveDocument, nullptr);
    rig.ops.SetRate(orphan, 3);
    rig.ops.SetRecordLength(orphan, 1000);
    rig.ops.SetLocation(orphan, 0);
    EXPECT_TRUE(rig.driver.calls.empty());
}

// ---- Setup commands ----

class ScriptedDialogs : public core::SetupDialogRunner {
public:
    // These functions play the user: they edit the values and return true for OK or false for
    // Cancel. A test must set the one its command will run, because calling an empty std::function
    // throws.
    std::function<bool(core::ChannelSetupValues&)> channel;
    std::function<bool(core::SweepSetupValues&)> sweep;
    core::ChannelSetupValues channelShown;
    core::SweepSetupValues sweepShown;
    bool RunChannelSetup(core::ChannelSetupValues& v) override {
        // Copied before the script runs, so that a test can check what the dialog was given
        // separately from what the user made of it.
        channelShown = v;
        return channel(v);
    }
    bool RunSweepSetup(core::SweepSetupValues& v) override {
        sweepShown = v;
        return sweep(v);
    }
};

TEST(SetupCommandTest, ChannelSetupAppliesOnlyWhatChangedInOrder) {
    Rig rig;
    rig.state.twoChannelFactor = 2;
    // The factor takes effect on the labels only when they are filled. The assertion after it
    // makes sure the list starts out doubled, or the change back to 50 us at the end would prove
    // nothing.
    rig.ops.RefillRateCombo();
    ASSERT_EQ(rig.bars.combos[125].items[19], "100.0 uS");
    rig.live->channels[1].position = 10;
    ScriptedDialogs dialogs;
    dialogs.channel = [](core::ChannelSetupValues& v) {
        v.m_mode = 0; // channel 2 OFF
        v.m_coupling = 1;
        v.m_vdivIndex = 4;
        v.m_probeIndex = 2;
        v.m_offset = 0.5f;
        return true;
    };
    core::SetupCommands commands(rig.state, rig.ops, dialogs);
    commands.OnSetupChannel(1);

    // The dialog counts channels from 1 while the command takes an index from 0.
    EXPECT_EQ(dialogs.channelShown.m_channel, 2);
    EXPECT_EQ(dialogs.channelShown.m_position, 10);
    EXPECT_EQ(dialogs.channelShown.m_mode, 1);
    // Coupling goes out first, then the mode, then the range. Probe, offset and the unchanged
    // position cause no call.
    EXPECT_EQ(rig.driver.calls, (Calls{"set_acdc(1,1)", "set_chans(1)", "set_vport(1,4)"}));
    const auto& ch = rig.live->channels[1];
    EXPECT_EQ(ch.mode, 0);
    EXPECT_EQ(ch.probeIndex, 2);
    EXPECT_EQ(ch.offsetVolts, 0.5f);
    EXPECT_EQ(ch.position, 10);
    EXPECT_EQ(rig.state.eraseRequested, 1);
    // Turning the second channel off ends two-channel sampling, so the command must also leave the
    // rate list refilled with the single-channel labels.
    EXPECT_EQ(rig.state.rateMultiplier, 1);
    EXPECT_EQ(rig.bars.combos[125].items[19], " 50.0 uS");
}

TEST(SetupCommandTest, ChannelSetupOnALogDocumentStoresOnlyThePosition) {
    Rig rig;
    core::CQuivexDoc logDoc(rig.state);
    rig.state.activeDocument = &logDoc;
    ScriptedDialogs dialogs;
    // The script edits three values, but the range and the offset must stay at their defaults of
    // 0.
    dialogs.channel = [](core::ChannelSetupValues& v) {
        v.m_position = -50;
        v.m_vdivIndex = 3;
        v.m_offset = 2.0f;
        return true;
    };
    core::SetupCommands commands(rig.state, rig.ops, dialogs);
    commands.OnSetupChannel(0);
    EXPECT_EQ(logDoc.channels[0].position, -50);
    EXPECT_EQ(logDoc.channels[0].vdivIndex, 0);
    EXPECT_EQ(logDoc.channels[0].offsetVolts, 0.0f);
    EXPECT_TRUE(rig.driver.calls.empty());
}

TEST(SetupCommandTest, SweepSetupAppliesInOrderWithTheRecordLengthLast) {
    Rig rig;
    // Gives the dialog values other than the defaults to show. The calls made on the way are
    // cleared, so that the list checked later holds the command's own.
    rig.ops.SetRecordLength(rig.live->sweep, 1000);
    rig.ops.SetDelay(rig.live->sweep, 1.0f);
    rig.driver.calls.clear();
    ScriptedDialogs dialogs;
    dialogs.sweep = [](core::SweepSetupValues& v) {
        v.m_erase = 1;
        v.m_delay = 2.5f;
        v.m_rateIndex = 15;
        v.m_holdTime = 600;
        v.m_triggerMode = 2;
        v.m_triggerSource = 1;
        v.m_triggerLevel = 30;
        v.m_location = 8;
        v.m_recordLength = 700;
        return true;
    };
    core::SetupCommands commands(rig.state, rig.ops, dialogs);
    commands.OnSetupSweep();

    EXPECT_EQ(dialogs.sweepShown.m_delay, 1.0f); // shown from the ticks
    EXPECT_EQ(dialogs.sweepShown.m_recordLength, 1000);
    // Each trigger call adds one more of the new values: mode 2, then source 1, then level 30.
    // Delay, hold time and location send nothing, and set_count closes the sequence.
    EXPECT_EQ(rig.driver.calls, (Calls{"set_sweep(15)", "set_trig(2,0,0)", "set_trig(2,0,1)",
                                       "set_trig(2,30,1)", "set_count(700)"}));
    const auto& sweep = rig.live->sweep;
    EXPECT_EQ(rig.state.eraseEachSweep, 1);
    // 2.5 s at 4000 ticks per second.
    EXPECT_EQ(sweep.delayTicks, 10000);
    EXPECT_EQ(sweep.holdTime, 600u);
    EXPECT_EQ(sweep.location, 4); // 8 first, then limited by the 700-sample record
    EXPECT_EQ(rig.bars.edits[140], "4");
}

TEST(SetupCommandTest, SweepSetupCancelledOrUnchangedSendsNothing) {
    Rig rig;
    ScriptedDialogs dialogs;
    core::SetupCommands commands(rig.state, rig.ops, dialogs);
    // An edit followed by Cancel: rate 3 must be thrown away and the record must keep 12.
    dialogs.sweep = [](core::SweepSetupValues& v) {
        v.m_rateIndex = 3;
        return false;
    };
    commands.OnSetupSweep();
    // OK without an edit. The command keeps referring to the same dialogs object, so replacing its
    // script is enough for a second run.
    dialogs.sweep = [](core::SweepSetupValues&) { return true; };
    commands.OnSetupSweep();
    EXPECT_TRUE(rig.driver.calls.empty());
    EXPECT_EQ(rig.live->sweep.rateIndex, 12);
}

TEST(SetupCommandTest, SweepSetupOnALogDocumentAppliesOnlyTheLocation) {
    Rig rig;
    core::CQuivexDoc logDoc(rig.state);
    // 2000 samples allow locations up to (2000 - 500) / 50 = 30, so 12 is stored without being
    // limited.
    logDoc.sweep.recordLength = 2000;
    rig.state.activeDocument = &logDoc;
    ScriptedDialogs dialogs;
    dialogs.sweep = [](core::SweepSetupValues& v) {
        v.m_location = 12;
        v.m_rateIndex = 3;
        v.m_holdTime = 1000;
        return true;
    };
    core::SetupCommands commands(rig.state, rig.ops, dialogs);
    commands.OnSetupSweep();
    EXPECT_EQ(logDoc.sweep.location, 12);
    // Rate and hold time keep their defaults of 12 and 30, although the dialog returned 3 and 1000
    // with OK.
    EXPECT_EQ(logDoc.sweep.rateIndex, 12);
    EXPECT_EQ(logDoc.sweep.holdTime, 30u);
    EXPECT_TRUE(rig.driver.calls.empty());
}

} // namespace

/*
 * Checks the text export of a two-channel sweep: one line per sample with the time and both
 * voltages in columns at least ten characters wide, ended by CR LF. The fixture sets up a
 * three-sample document whose results can be worked out by hand, and the tests change the settings
 * they need before building the text. The last ones send the text to a recording clipboard and
 * hold a full-length random sweep against lines formatted by printf.
 */
#include "c_locale_printf.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "display/readout/sweep_text.h"
#include "framework/service_doubles.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using readouttest::CPrintf;

class SweepText : public ::testing::Test {
protected:
    SweepText() {
        doc.OnNewDocument();
        doc.sweep.delaySeconds = 0;
        doc.sweep.sampleIntervalNs = 1000;
        doc.sweep.recordLength = 3;
        // Channel 1: 1500 mV full scale, gain 0 (counts as 1), probe X1, no offset.
        doc.channels[0].vdivIndex = 4;
        doc.sampleBuffers[0][0] = 0;
        // Volts are count * full scale in mV / (500 * 256) * gain, so 128 * 1500 / 128000 gives
        // 1.5 V and -128 gives -1.5 V.
        doc.sampleBuffers[0][1] = 128;
        doc.sampleBuffers[0][2] = -128;
        // Channel 2: 150 mV full scale, gain 2, probe X10, offset 0.125 + correction 0.125.
        doc.channels[1].vdivIndex = 7;
        doc.channels[1].gain = 2.0f;
        doc.channels[1].probeIndex = 1;
        doc.channels[1].offsetVolts = 0.125f;
        doc.channels[1].offsetCorrection = 0.125f;
        // One count is 150 / 128000 * 2 = 0.00234375 V. The two offsets add 0.25 V, and the probe
        // factor 10 multiplies the whole sum: 0.25234375 * 10 is printed as 2.523438.
        doc.sampleBuffers[1][0] = 1;
        doc.sampleBuffers[1][1] = -3;
        doc.sampleBuffers[1][2] = 100;
    }

    // Must stay declared before doc, which is constructed from it.
    core::ProgramState state;
    core::CQuivexDoc doc{state};
};

TEST_F(SweepText, SmallSweepGivesItsExactLines) {
    EXPECT_EQ(display::BuildSweepText(doc), "  0.000000,   0.000000,   2.523438\r\n"
                                            "  0.000001,   1.500000,   2.429688\r\n"
                                            "  0.000002,  -1.500000,   4.843750\r\n");
}

TEST_F(SweepText, ZeroGainExportsAsOneAndTheDocumentKeepsOne) {
    // Building the text writes to the document: the stored gain 0 becomes 1. The second call
    // starts from that 1 and must give the same text.
    const std::string withZero = display::BuildSweepText(doc);
    EXPECT_EQ(doc.channels[0].gain, 1.0f);
    EXPECT_EQ(doc.channels[1].gain, 2.0f);
    EXPECT_EQ(display::BuildSweepText(doc), withZero);
}

TEST_F(SweepText, StartsAtTheDelay) {
    doc.sweep.delaySeconds = 0.5f;
    doc.sweep.sampleIntervalNs = 250000000;
    const std::string text = display::BuildSweepText(doc);
    EXPECT_EQ(text.substr(0, 10), "  0.500000");
    // Three columns of ten, two separators of two and CR LF make 36 characters, so the third line
    // starts at 72. Each line adds 0.25 s.
    EXPECT_EQ(text.substr(36, 10), "  0.750000");
    EXPECT_EQ(text.substr(72, 10), "  1.000000");
}

TEST_F(SweepText, EmptyRecordGivesEmptyText) {
    for (int32_t length : {0, -1}) {
        doc.sweep.recordLength = length;
        EXPECT_EQ(display::BuildSweepText(doc), "") << length;
    }
}

TEST_F(SweepText, WideNumbersWidenTheirColumn) {
    doc.sweep.recordLength = 1;
    // Ten characters are a minimum: 12345.500000 takes twelve and -500.000000 eleven, and no digit
    // is cut off.
    doc.channels[0].offsetVolts = 12345.5f;
    doc.channels[1].offsetVolts = -500.0f;
    doc.channels[1].offsetCorrection = 0;
    doc.channels[1].probeIndex = 0;
    doc.sampleBuffers[1][0] = 0;
    EXPECT_EQ(display::BuildSweepText(doc), "  0.000000, 12345.500000, -500.000000\r\n");
}

TEST_F(SweepText, ReadsOnlyWhatTheTablesAndArraysHold) {
    // A record longer than the arrays stops at their end.
    doc.AllocateSampleBuffers(2);
    doc.sweep.recordLength = 5;
    // The new arrays hold zeros, so channel 2 shows only its offsets: 0.25 * 10 = 2.5.
    EXPECT_EQ(display::BuildSweepText(doc), "  0.000000,   0.000000,   2.500000\r\n"
                                            "  0.000001,   0.000000,   2.500000\r\n");
    // Steps outside the V/div and probe tables read as 0.
    doc.sampleBuffers[0][0] = 100;
    doc.sampleBuffers[1][0] = 100;
    // This is the first index past the table. A full scale of 0 cancels the 100 counts and leaves
    // the 1 V offset, while a probe factor of 0 cancels the offset of channel 2 too.
    doc.channels[0].vdivIndex = core::kFullScaleSteps;
    doc.channels[0].offsetVolts = 1.0f;
    doc.channels[1].probeIndex = -1;
    doc.sweep.recordLength = 1;
    EXPECT_EQ(display::BuildSweepText(doc), "  0.000000,   1.000000,   0.000000\r\n");
}

TEST_F(SweepText, CopyPutsTheTextOnTheClipboard) {
    framework::RecordingClipboard clipboard;
    framework::ScriptedMessageBox messages;
    const std::string expected = display::BuildSweepText(doc);
    display::CopySweepText(doc, clipboard, messages);
    ASSERT_EQ(clipboard.texts.size(), 1u);
    EXPECT_EQ(clipboard.texts[0], expected);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SweepText, RefusingClipboardGivesTheMessageAndNothingIsCopied) {
    framework::RecordingClipboard clipboard;
    clipboard.opens = false;
    framework::ScriptedMessageBox messages;
    display::CopySweepText(doc, clipboard, messages);
    EXPECT_TRUE(clipboard.texts.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Cannot open the Clipboard");
}

// A full-length sweep with random settings against the lines built with printf.
TEST_F(SweepText, MatchesPrintfForAFullRandomSweep) {
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> samples(-32768, 32767);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    doc.sweep.recordLength = static_cast<int32_t>(core::CQuivexDoc::kSampleCapacity);
    doc.sweep.sampleIntervalNs = 20000;
    doc.sweep.delaySeconds = 0.0125f;
    for (int c = 0; c < 2; ++c) {
        core::ChannelSettings& ch = doc.channels[static_cast<std::size_t>(c)];
        ch.vdivIndex = static_cast<int16_t>(c * 3 + 1);
        ch.probeIndex = static_cast<int16_t>(c * 2 + 1);
        ch.gain = 1.0f + 0.1f * unit(random);
        ch.offsetVolts = 50.0f * unit(random);
        ch.offsetCorrection = unit(random);
        for (int16_t& s : doc.sampleBuffers[static_cast<std::size_t>(c)]) {
            s = static_cast<int16_t>(samples(random));
        }
    }

    std::string expected;
    double t = doc.sweep.delaySeconds;
    const double dt = doc.sweep.sampleIntervalNs / 1e9;
    for (int32_t i = 0; i < doc.sweep.recordLength; ++i) {
        expected += CPrintf("%10f", t);
        // The time is a running sum in double; i * dt could round differently over a long record.
        t += dt;
        for (const std::size_t c : {0u, 1u}) {
            const core::ChannelSettings& ch = doc.channels[c];
            // Single precision and this order of operations matter, because another grouping can
            // change the last printed digit.
            const float scale = static_cast<float>(ch.fullScaleMv[ch.vdivIndex]) *
                                (1.0f / 500.0f / 256.0f) * ch.gain;
            const float offset = ch.offsetVolts + ch.offsetCorrection;
            float v = static_cast<float>(doc.sampleBuffers[c][i]) * scale + offset;
            v = static_cast<float>(ch.probeFactors[ch.probeIndex]) * v;
            expected += CPrintf(", %10f", static_cast<double>(v));
        }
        expected += "\r\n";
    }
    const std::string text = display::BuildSweepText(doc);
    EXPECT_EQ(text.size(), expected.size());
    // A plain truth check keeps a mismatch from printing both full-length texts.
    EXPECT_TRUE(text == expected) << "the texts differ";
}

} // namespace

// The document's initial values and lifecycle, the conversions, and the status mode.

#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/units.h"
#include "support/recorders.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using core::CQuivexDoc;
using core::ProgramState;

// Ignores the path and fills the document itself. Its 700 samples differ from both the 500-sample
// record and the 32766-sample arrays of a new document, so the test can tell that the reader's
// sizes were kept.
class StubReader : public core::LogDocumentReader {
public:
    bool succeed = true;
    bool ReadLogDocument(CQuivexDoc& document, const std::string&) override {
        if (succeed) {
            document.AllocateSampleBuffers(700);
            document.sweep.recordLength = 700;
        }
        return succeed;
    }
};

TEST(DocumentTest, NewDocumentHasTheInitialSettings) {
    ProgramState state;
    CQuivexDoc doc(state);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.sweep.location, 0);
    EXPECT_EQ(doc.sweep.recordLength, 500);
    EXPECT_EQ(doc.sweep.rateIndex, 12);
    EXPECT_EQ(doc.sweep.sampleIntervalNs, 2000000);
    EXPECT_EQ(doc.sweep.triggerMode, 0);
    EXPECT_EQ(doc.sweep.holdTime, 30u);
    for (const auto& ch : doc.channels) {
        EXPECT_EQ(ch.mode, 1);
        EXPECT_EQ(ch.vdivIndex, 0);
        EXPECT_EQ(ch.coupling, 0);
        EXPECT_EQ(ch.probeIndex, 0);
    }
    // The arrays are far longer than the initial 500-sample record; their size does not follow
    // recordLength.
    EXPECT_EQ(doc.sampleBuffers[0].size(), 32766u);
    EXPECT_EQ(doc.sampleBuffers[1].size(), 32766u);
    EXPECT_EQ(doc.loggedMeasurements[0].channel, 0);
    EXPECT_EQ(doc.loggedMeasurements[1].channel, 1);
    EXPECT_EQ(state.liveMeasurements[1].channel, 1);
}

// Becoming live leaves nextDocumentIsLive at 0, and the second document must then leave
// liveDocument pointing at the first.
TEST(DocumentTest, FirstNewDocumentIsLiveAndASecondIsNot) {
    ProgramState state;
    auto first = std::make_unique<CQuivexDoc>(state);
    first->OnNewDocument();
    EXPECT_EQ(first->isLive, 1);
    EXPECT_EQ(state.liveDocument, first.get());
    EXPECT_EQ(state.nextDocumentIsLive, 0);

    CQuivexDoc second(state);
    second.OnNewDocument();
    EXPECT_EQ(second.isLive, 0);
    EXPECT_EQ(state.liveDocument, first.get());
}

TEST(DocumentTest, ClosingTheLiveDocumentLetsTheNextNewOneBecomeLive) {
    ProgramState state;
    auto live = std::make_unique<CQuivexDoc>(state);
    live->OnNewDocument();
    state.activeDocument = live.get();
    // Destroying the document must clear both pointers in the shared state, which would otherwise
    // dangle, and set nextDocumentIsLive again. The state therefore has to outlive its documents.
    live.reset();
    EXPECT_EQ(state.liveDocument, nullptr);
    EXPECT_EQ(state.activeDocument, nullptr);
    EXPECT_EQ(state.nextDocumentIsLive, 1);

    CQuivexDoc next(state);
    next.OnNewDocument();
    EXPECT_EQ(next.isLive, 1);
    EXPECT_EQ(state.liveDocument, &next);
}

TEST(DocumentTest, OpeningALogFile) {
    ProgramState state;
    CQuivexDoc live(state);
    live.OnNewDocument();
    StubReader reader;

    auto log = std::make_unique<CQuivexDoc>(state);
    ASSERT_TRUE(log->OnOpenDocument("run.000", reader));
    EXPECT_EQ(log->isLive, 0);
    EXPECT_EQ(log->sampleBuffers[0].size(), 700u);
    state.activeDocument = log.get();
    log.reset(); // closing the focused log document clears activeDocument, not the live one
    EXPECT_EQ(state.activeDocument, nullptr);
    EXPECT_EQ(state.liveDocument, &live);

    reader.succeed = false;
    {
        // The inner scope runs the destructor before the checks below: discarding a document that
        // failed to open must neither drop the live one nor let the next new one become live.
        CQuivexDoc failed(state);
        EXPECT_FALSE(failed.OnOpenDocument("missing.000", reader));
    } // the caller discards it
    EXPECT_EQ(state.liveDocument, &live);
    EXPECT_EQ(state.nextDocumentIsLive, 0);
}

// Converted to size_t, -1 is the largest value there is, so the request fails whatever memory the
// machine has. The exit runs in a child process, and an exit status keeps only the low eight bits,
// which turns -1 into 255.
TEST(DocumentDeathTest, SampleArraysThatCannotBeAllocatedEndTheProcessWithMinusOne) {
    ProgramState state;
    CQuivexDoc doc(state);
    EXPECT_EXIT(doc.AllocateSampleBuffers(static_cast<std::size_t>(-1)),
                testing::ExitedWithCode(255), "");
}

TEST(UnitsTest, VoltsPerCount) {
    core::ChannelSettings ch;
    // 60 V spread over 256 counts gives 0.234375 V per count; probe index 1 multiplies that by
    // ten.
    EXPECT_FLOAT_EQ(core::VoltsPerCount(ch, 256), 0.234375f);
    ch.probeIndex = 1;
    EXPECT_FLOAT_EQ(core::VoltsPerCount(ch, 256), 2.34375f);
    ch.probeIndex = 0;
    ch.vdivIndex = 7; // 150 mV full scale
    // 0.150 / 500 * 1000 is 0.3 V, twice the full scale, spread over 4096 counts: about 73
    // microvolts each.
    EXPECT_FLOAT_EQ(core::VoltsPerCount(ch, 4096), 0.150f / 500.0f * 1000.0f / 4096.0f);
    ch.vdivIndex = 15; // past the table: no reading rather than a read past the array
    EXPECT_EQ(core::VoltsPerCount(ch, 256), 0.0f);
}

// With 50 samples to a division, 1000 ns a sample makes 50 microseconds and 2000000000 ns makes
// 100 s.
TEST(UnitsTest, SecondsPerDivisionAtTheEndsOfTheRateTable) {
    core::SweepSettings sweep;
    sweep.sampleIntervalNs = 1000;
    EXPECT_FLOAT_EQ(core::SecondsPerSample(sweep) * core::kSamplesPerDivision, 50e-6f);
    sweep.sampleIntervalNs = 2000000000;
    EXPECT_FLOAT_EQ(core::SecondsPerSample(sweep) * core::kSamplesPerDivision, 100.0f);
}

// Rows count downwards: the lowest sample lands on the base row 300 and the highest 239 rows above
// it, at 61. For type 1, (127 + 128) * 240 / 256 is 239.06, cut to 239.
TEST(SampleToRowTest, EndsOfTheConverterSpan240Rows) {
    EXPECT_EQ(core::SampleToRowType1(-128, 300), 300);
    EXPECT_EQ(core::SampleToRowType1(127, 300), 300 - 239);
    EXPECT_EQ(core::SampleToRowType212(-2048, 300), 300);
    EXPECT_EQ(core::SampleToRowType212(2047, 300), 300 - 239);
    EXPECT_EQ(core::SampleToRowType216(-32768, 300), 300);
    // The low four bits do not count here: 0x7F0 becomes 0x7F, and 255 * 120 / 128 again cuts to
    // 239.
    EXPECT_EQ(core::SampleToRowType200(0x7F0, 300), 300 - (0x7F + 128) * 120 / 128);
}

class StatusModeTest : public testing::Test {
protected:
    StatusModeTest() {
        state.statusPane = &pane;
        live.OnNewDocument();
    }
    ProgramState state;
    coretest::RecordingPane pane;
    // Declared after state because it is built from it and, being destroyed first, can still write
    // to it when it closes.
    CQuivexDoc live{state};
};

TEST_F(StatusModeTest, TextsOfTheModes) {
    // Mode 0 has no fixed text, as it is composed from holdCount, so the loop starts at 1.
    const char* texts[] = {nullptr,     "Pause    ", "TrgSWP   ", "Sweep    ",
                           "Calc     ", "Hold     ", "Log      ", "PauseSWP "};
    for (uint16_t mode = 1; mode < 8; ++mode) {
        state.SetStatusMode(mode);
        EXPECT_EQ(state.statusText, texts[mode]) << "mode " << mode;
    }
    state.holdCount = 30;
    state.SetStatusMode(0);
    // The count is right-aligned in six columns after "SS".
    EXPECT_EQ(state.statusText, "SS    30");
    state.holdCount = 4;
    state.SetStatusMode(0);
    EXPECT_EQ(pane.Last(), "SS     4");
    // With a hold time of 0 the number is left out, although holdCount is still 4.
    live.sweep.holdTime = 0;
    state.SetStatusMode(0);
    EXPECT_EQ(pane.Last(), "SS ");
}

// Mode 3 twice shows one text, while mode 0 is written each time since its number may have
// changed: 1 + 2 makes 3.
TEST_F(StatusModeTest, RepeatingAModeRedrawsOnlyForTheCountdown) {
    state.SetStatusMode(3);
    state.SetStatusMode(3);
    EXPECT_EQ(pane.shown.size(), 1u);
    state.SetStatusMode(0);
    state.SetStatusMode(0);
    EXPECT_EQ(pane.shown.size(), 3u);
    state.SetStatusMode(9); // no text: the pane keeps what it shows
    EXPECT_EQ(state.statusMode, 9);
    EXPECT_EQ(pane.shown.size(), 3u);
    // Mode 9 was stored although it showed nothing, so mode 3 counts as a change here and is
    // written again.
    state.SetStatusMode(3);
    EXPECT_EQ(pane.Last(), "Sweep    ");
}

} // namespace

// Several spectrum windows at once: each keeps its own frame, average, peak hold and readouts.
// Two windows on the live document and one on a replayed log; sweeps, clicks, keys, Copy Text
// and a new sweep rate in one window never reach another's analysis.

#include "core/setting_operations.h"
#include "spectrum/view/spectrum_commands.h"
#include "spectrum_rig.h"

#include <QtTest>

using namespace spectrumtest;

namespace {

// The bin holding the most power in the window's last spectrum.
int PeakBin(const spectrum::CWspecView& view) {
    const spectrum::SpectrumAnalyzer& a = view.Computation().analyzer();
    return static_cast<int>(std::max_element(a.power.get(), a.power.get() + a.halfSize) -
                            a.power.get());
}

const spectrum::SpectrumAnalyzer& AnalyzerOf(const spectrum::CWspecView& view) {
    return view.Computation().analyzer();
}

// A replayed log: 40 us per sample (nyquist 12.5 kHz), a sine of `amplitude` counts on bin 30
// of a 256-point frame.
std::unique_ptr<core::CQuivexDoc> LogDocument(SpectrumRig& rig, double amplitude) {
    auto doc = rig.core.NewDocument();
    doc->sweep.sampleIntervalNs = 40000;
    for (std::size_t i = 0; i < doc->sampleBuffers[0].size(); ++i) {
        doc->sampleBuffers[0][i] = static_cast<int16_t>(
            std::lround(amplitude * std::sin(2 * std::numbers::pi * 30.0 * double(i) / 256)));
    }
    return doc;
}

void Show(QWidget& view) {
    view.resize(760, 900);
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
}

} // namespace

class SpectrumWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Both windows of the live document average: each sweep counts once in each, and each
    // shows the mean of the sweeps, not of every sweep taken twice.
    void twoWindowsOnOneDocumentEachTakeASweepOnce() {
        SpectrumRig rig;
        spectrum::CWspecView second(rig.live, rig.services, rig.runSetupDialog);
        second.OnInitialUpdate();
        rig.live.UpdateAllViews(core::kHintSweepComplete); // each window holds a frame
        rig.view->RestartAveraging(1);
        second.RestartAveraging(1);
        for (int sweep = 1; sweep <= 3; ++sweep) {
            rig.FillSine(0, 256, 10, 40.0 * sweep);
            rig.live.UpdateAllViews(core::kHintNewSweep);
            rig.live.UpdateAllViews(core::kHintSweepComplete);
            QCOMPARE(AnalyzerOf(*rig.view).averageCount, sweep);
            QCOMPARE(AnalyzerOf(second).averageCount, sweep);
        }
        // Bin 10 of the mean of three frames of amplitudes 40, 80 and 120 counts equals the
        // mean of their single-frame powers, which grow as the square of the amplitude.
        spectrum::CWspecView single(rig.live, rig.services, rig.runSetupDialog);
        single.OnInitialUpdate();
        rig.FillSine(0, 256, 10, 40.0);
        single.OnUpdate(rig.live, core::kHintSweepComplete);
        const double one = AnalyzerOf(single).power[10];
        const double mean = one * (1 + 4 + 9) / 3.0;
        QVERIFY(std::fabs(AnalyzerOf(*rig.view).power[10] - mean) < 1e-3 * mean);
        QVERIFY(std::fabs(AnalyzerOf(second).power[10] - mean) < 1e-3 * mean);
    }

    // A click (a redraw) in the log window computes the log's frame in its own analysis; the
    // live window's peak hold never sees it, and the live window's redraw adds nothing.
    void aClickInOneWindowLeavesAnothersPeakHold() {
        SpectrumRig rig;
        rig.view->RestartAveraging(-1);
        rig.FillSine(0, 256, 10, 40);
        rig.Sweep();
        rig.Update(core::kHintRedraw);
        const std::vector<int16_t> own(rig.computation().traceRows(0).begin(),
                                       rig.computation().traceRows(0).end());
        const auto log = LogDocument(rig, 120);
        spectrum::CWspecView logView(*log, rig.services, rig.runSetupDialog);
        logView.OnInitialUpdate();
        logView.RestartAveraging(-1);
        logView.OnUpdate(*log, core::kHintRedraw);
        QCOMPARE(PeakBin(logView), 30);
        const int count = AnalyzerOf(*rig.view).averageCount;
        rig.Update(core::kHintRedraw);
        QCOMPARE(AnalyzerOf(*rig.view).averageCount, count);
        QCOMPARE(PeakBin(*rig.view), 10);
        const auto rows = rig.computation().traceRows(0);
        QVERIFY(std::equal(rows.begin(), rows.end(), own.begin(), own.end()));
        const spectrum::SpectrumAnalyzer& live = AnalyzerOf(*rig.view);
        QVERIFY(live.power[30] < 1e-3 * live.power[10]);
        QCOMPARE(AnalyzerOf(logView).averageMode, -1);
    }

    // B, F and P change the focused window's averaging only; the other window keeps its mode,
    // its count and its label.
    void keysActOnTheFocusedWindow() {
        SpectrumRig rig;
        spectrum::CWspecView second(rig.live, rig.services, rig.runSetupDialog);
        second.OnInitialUpdate();
        rig.FillSine(0, 256, 10, 100);
        second.RestartAveraging(1);
        rig.live.UpdateAllViews(core::kHintSweepComplete);
        rig.live.UpdateAllViews(core::kHintSweepComplete);
        Show(*rig.view);
        QTest::keyClick(rig.view.get(), Qt::Key_P);
        QCOMPARE(AnalyzerOf(*rig.view).averageMode, -1);
        QCOMPARE(AnalyzerOf(second).averageMode, 1);
        QCOMPARE(AnalyzerOf(second).averageCount, 2);
        QVERIFY(HasText(rig.Paint(), spectrum::SpectrumLabels::AverageModeText(-1)));
        RecordingSurface s;
        second.Picture().PrepareSurface({0, 0});
        second.Picture().ScreenCleared();
        second.Picture().Paint(s);
        QVERIFY(HasText(s, spectrum::SpectrumLabels::AverageModeText(1)));
        QVERIFY(!HasText(s, spectrum::SpectrumLabels::AverageModeText(-1)));
    }

    // Copy Text of the log window is the log's spectrum at the log's frequencies, even when
    // the live window computed last.
    void copyTextIsTheWindowsOwnSpectrum() {
        SpectrumRig rig;
        const auto log = LogDocument(rig, 120);
        spectrum::CWspecView logView(*log, rig.services, rig.runSetupDialog);
        logView.OnInitialUpdate();
        logView.OnUpdate(*log, core::kHintRedraw);
        rig.FillSine(0, 256, 10, 100);
        rig.Sweep();
        QVERIFY(logView.HandleCommand(spectrum::cmd::kCopyText));
        QVERIFY(rig.view->HandleCommand(spectrum::cmd::kCopyText));
        QCOMPARE(rig.clipboard.texts.size(), std::size_t{2});
        // The line of the largest power: bin 30 at 30 x 12500 / 128 Hz for the log, bin 10 at
        // 10 x 25000 / 128 Hz for the live window.
        const auto peakLine = [](const std::string& text) {
            std::istringstream lines(text);
            std::string line;
            std::string best;
            double most = -1;
            while (std::getline(lines, line)) {
                const double p = std::stod(line.substr(line.find(',') + 1));
                if (p > most) {
                    most = p;
                    best = line;
                }
            }
            return best.substr(0, best.find(','));
        };
        QCOMPARE(peakLine(rig.clipboard.texts[0]), std::string("2929.688"));
        QCOMPARE(peakLine(rig.clipboard.texts[1]), std::string("1953.125"));
    }

    // A new sweep rate restarts the averaging of every window of the live document, and of
    // no other.
    void aNewRateRestartsTheLiveDocumentsWindows() {
        SpectrumRig rig;
        core::SettingOperations ops{rig.core.state, rig.core.api, &rig.core.bars, [&rig] {
                                        spectrum::RestartLiveSpectrumAveraging(rig.core.state);
                                    }};
        spectrum::CWspecView second(rig.live, rig.services, rig.runSetupDialog);
        second.OnInitialUpdate();
        const auto log = LogDocument(rig, 120);
        spectrum::CWspecView logView(*log, rig.services, rig.runSetupDialog);
        logView.OnInitialUpdate();
        rig.view->RestartAveraging(1);
        second.RestartAveraging(-1);
        logView.RestartAveraging(1);
        rig.FillSine(0, 256, 10, 100);
        rig.live.UpdateAllViews(core::kHintSweepComplete);
        logView.OnUpdate(*log, core::kHintRedraw);
        QVERIFY(AnalyzerOf(logView).averageCount >= 1);
        const int logCount = AnalyzerOf(logView).averageCount;

        ops.SetRate(rig.live.sweep, 5);
        for (const spectrum::CWspecView* view : {rig.view.get(), &second}) {
            QCOMPARE(AnalyzerOf(*view).averageMode, 0);
            QCOMPARE(AnalyzerOf(*view).averageCount, 0);
        }
        QCOMPARE(AnalyzerOf(logView).averageMode, 1);
        QCOMPARE(AnalyzerOf(logView).averageCount, logCount);
        QVERIFY(HasText(rig.Paint(), spectrum::SpectrumLabels::AverageModeText(0)));
    }
};

QTEST_MAIN(SpectrumWindowsTest)
#include "spectrum_windows_test.moc"

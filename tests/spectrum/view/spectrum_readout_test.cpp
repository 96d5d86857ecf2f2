// The numbers a user reads off the spectrum view on known signals: a Y cursor laid on the
// plotted peak of a sine, the band power of the sine between the X cursors, the distortion
// of a square wave; and Copy Text, the spectrum as text on the clipboard.

#include "display/readout/c_locale_printf.h"
#include "framework/qt/qt_services.h"
#include "spectrum/view/spectrum_commands.h"
#include "spectrum/view/spectrum_text.h"
#include "spectrum_rig.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>
#include <complex>
#include <sstream>

using namespace spectrumtest;
using readouttest::CPrintf;

namespace {

constexpr int kLineHeight = RecordingSurface::kAscent + RecordingSurface::kDescent + 2;

// The display correction of the plot without window: 256 and 1024 points.
double CorrectionDb(int fftLog2) {
    return 10 * std::log10(fftLog2 == 8 ? 1.7288 : 1.4154);
}

// One-sided power of bin k of the first n samples of a channel, in watts into 600 ohms, by the
// plain DFT: 2 |X_k|^2 / (N^2 R). The reference for a frame without window, the rounding of
// the samples included.
double DftWatts(const std::vector<int16_t>& samples, int n, int k, double voltsPerCount) {
    std::complex<double> x = 0;
    for (int i = 0; i < n; ++i) {
        x += samples[std::size_t(i)] * voltsPerCount *
             std::polar(1.0, -2 * std::numbers::pi * k * i / n);
    }
    return 2 * std::norm(x) / (double(n) * n * 600.0);
}

double LevelInText(const std::string& text) {
    return std::stod(text);
}

std::string SidePanelText(const RecordingSurface& s, int row) {
    const DrawnPrimitive* p = TextAt(s, {55, 60 + row * kLineHeight});
    return p != nullptr ? p->text : std::string();
}

} // namespace

class SpectrumReadoutTest : public QObject {
    Q_OBJECT

private slots:
    // Without window a sine on bin k of amplitude A volts into 600 ohms has A^2 / 1200 W in
    // that bin; the trace stands higher by the display correction, and a Y cursor laid on the
    // plotted peak reads that corrected level within one row of the plot.
    void yCursorOnThePeakOfASine_data() {
        QTest::addColumn<int>("sizeChoice");
        QTest::addColumn<int>("bin");
        QTest::addColumn<int>("probeIndex");
        QTest::addColumn<double>("probe");
        QTest::addColumn<int>("db");
        QTest::newRow("256 points, dB") << 0 << 10 << 0 << 1.0 << 1;
        QTest::newRow("256 points, mW") << 0 << 10 << 0 << 1.0 << 0;
        QTest::newRow("1024 points, probe X10, dB") << 2 << 100 << 1 << 10.0 << 1;
    }
    void yCursorOnThePeakOfASine() {
        QFETCH(int, sizeChoice);
        QFETCH(int, bin);
        QFETCH(int, probeIndex);
        QFETCH(double, probe);
        QFETCH(int, db);
        SpectrumRig rig;
        rig.Setup([&](spectrum::SpectrumSetupValues& v) {
            v.sizeChoice = sizeChoice;
            v.windowChoice = 0;
            v.dbChecked = db;
        });
        const int n = 256 << sizeChoice;
        rig.live.channels[0].probeIndex = static_cast<int16_t>(probeIndex);
        rig.FillSine(0, n, bin, 100);
        const RecordingSurface s = rig.Sweep();

        const std::vector<Point> trace = TracePoints(s, kBlue);
        QCOMPARE(trace.size(), std::size_t(n / 2));
        const auto peak = std::min_element(trace.begin(), trace.end(),
                                           [](Point a, Point b) { return a.y < b.y; });
        QCOMPARE(peak - trace.begin(), std::ptrdiff_t(bin));
        rig.picture().cursors.PlaceSpectrumCursor(0, peak->x - 60, peak->y - 60);
        rig.picture().cursors.ShowSpectrumCursorStatus(0);

        // A^2 / 1200 W, but for the rounding of the samples to counts.
        const double volts = 100 * kVoltsPerCount * probe;
        const double mw =
            DftWatts(rig.live.sampleBuffers[0], n, bin, kVoltsPerCount * probe) * 1000;
        QVERIFY(std::fabs(mw - volts * volts / 1200 * 1000) < 0.01 * mw);
        const double span = rig.computation().scaleTop() - rig.computation().scaleBottom();
        const double expected = db ? 10 * std::log10(mw) + CorrectionDb(8 + sizeChoice)
                                   : mw * std::pow(10, CorrectionDb(8 + sizeChoice) / 10);
        // The row is the plotted level truncated toward the top: the cursor reads at most one
        // row's worth above it.
        const double read = rig.fields().cursorLevels[0][0];
        QVERIFY2(read >= expected - 1e-3 * std::fabs(expected) && read <= expected + span / 600,
                 qPrintable(QString("read %1, expected %2").arg(read).arg(expected)));
        // The status pane shows the level as read, in the unit of the scale.
        QCOMPARE(rig.panes[1].substr(8), std::string(db ? " dB" : " mW"));
        QVERIFY(std::fabs(LevelInText(rig.panes[1]) - read) <= 0.0005);
        // The frequency of the peak's column is the bin's.
        const double binHz = 25000.0 * bin / (n / 2);
        QVERIFY(std::fabs(rig.fields().cursorFrequencies[0][0] - binHz) < 25000.0 / n);
    }

    // Both X cursors around the sine: the band readout is the power of its bin, uncorrected,
    // and the distortion is the little power outside the band.
    void bandPowerOfASine() {
        SpectrumRig rig;
        rig.Setup([](spectrum::SpectrumSetupValues& v) { v.windowChoice = 0; });
        rig.FillSine(0, 256, 10, 100);
        rig.picture().cursors.PlaceSpectrumCursor(0, 36, -1); // bins 8 ... 11
        rig.picture().cursors.PlaceSpectrumCursor(1, 48, -1);
        const RecordingSurface s = rig.Sweep();
        double watts = 0;
        for (int k = 8; k <= 11; ++k) {
            watts += DftWatts(rig.live.sampleBuffers[0], 256, k, kVoltsPerCount);
        }
        const double dbm = 10 * std::log10(watts * 1000);
        QCOMPARE(SidePanelText(s, 6), std::string("  BW dB  "));
        QVERIFY2(
            std::fabs(std::stod(SidePanelText(s, 7)) - dbm) < 0.002,
            qPrintable(QString::fromStdString(SidePanelText(s, 7)) + " " + QString::number(dbm)));
        // Outside the band only the rounding of the samples to counts: about 0.4 %.
        double total = 0;
        for (int k = 0; k < 128; ++k) {
            total += DftWatts(rig.live.sampleBuffers[0], 256, k, kVoltsPerCount);
        }
        const double distortion = 100 * std::sqrt((total - watts) / watts);
        QVERIFY(distortion < 1.0);
        QCOMPARE(SidePanelText(s, 10), std::string("  Dist.   "));
        QVERIFY2(std::fabs(std::stod(SidePanelText(s, 11)) - distortion) < 0.01,
                 qPrintable(QString::fromStdString(SidePanelText(s, 11)) + " " +
                            QString::number(distortion)));
    }

    // The cursors around a square wave's fundamental: the power outside is the odd harmonics,
    // sqrt(pi^2 / 8 - 1) of it: 48.3 %.
    void distortionOfASquareWave() {
        SpectrumRig rig;
        rig.Setup([](spectrum::SpectrumSetupValues& v) {
            v.sizeChoice = 2; // 1024 points, 512 bins one unit apart
            v.windowChoice = 0;
        });
        rig.FillSquare(0, 128, 100); // the fundamental in bin 8
        rig.Sweep();
        rig.picture().cursors.PlaceSpectrumCursor(0, 7, -1); // bins 6 ... 8
        rig.picture().cursors.PlaceSpectrumCursor(1, 9, -1);
        const RecordingSurface s = rig.Sweep();
        QCOMPARE(rig.computation().distortionShown(), 1);
        const double percent = std::stod(SidePanelText(s, 11));
        QVERIFY2(std::fabs(percent - 48.3) < 0.05, qPrintable(QString::number(percent)));
        QCOMPARE(SidePanelText(s, 11),
                 CPrintf("         %5.3f   ", double{rig.computation().distortionValue()}));
    }

    // One line per bin: the frequency from 0 in steps of nyquist / halfSize, and the analyzer's
    // power in watts as it is, not in mW or dB and without the display correction, with seven
    // significant digits whatever its size.
    void copyTextLines() {
        SpectrumRig rig;
        rig.Setup([](spectrum::SpectrumSetupValues& v) { v.windowChoice = 0; });
        rig.FillSine(0, 256, 10, 100);
        rig.Sweep();
        QVERIFY(rig.view->HandleCommand(spectrum::cmd::kCopyText));
        QCOMPARE(rig.clipboard.texts.size(), std::size_t{1});
        const std::string& text = rig.clipboard.texts[0];
        QCOMPARE(std::count(text.begin(), text.end(), '\n'), 128L);
        // Bin 10 holds the sine's power in watts: about A^2 / 1200 = 0.458 W.
        const double watts = DftWatts(rig.live.sampleBuffers[0], 256, 10, kVoltsPerCount);
        QVERIFY(std::fabs(rig.analyzer().power[10] - watts) < 1e-4 * watts);
        const std::string line10 =
            CPrintf("%7.3f, %.6e\r\n", 1953.125, double{rig.analyzer().power[10]});
        QVERIFY(line10.starts_with("1953.125, 4.5"));
        QVERIFY(text.find(line10) != std::string::npos);
        // Every bin's power reads back to seven digits, the weakest (far below a milliwatt) too.
        std::istringstream lines(text);
        std::string line;
        int weak = 0;
        for (int i = 0; std::getline(lines, line); ++i) {
            const double p = rig.analyzer().power[i];
            const double read = std::stod(line.substr(line.find(',') + 1));
            QVERIFY2(std::fabs(read - p) <= 5e-7 * p, qPrintable(QString::fromStdString(line)));
            weak += p < 1e-6 ? 1 : 0;
        }
        QVERIFY(weak > 10);

        // A spectrum set by hand, every line against printf in the C locale.
        for (int i = 0; i < 128; ++i) {
            rig.analyzer().power[i] = 0.5f * static_cast<float>(i) + (i == 3 ? 1234.5678f : 0.0f);
        }
        const std::string built = spectrum::BuildSpectrumText(rig.analyzer(), 25000.0f);
        std::string expected;
        double f = 0.0;
        for (int i = 0; i < 128; ++i) {
            expected += CPrintf("%7.3f, %.6e\r\n", f, double{rig.analyzer().power[i]});
            f += 25000.0 / 128;
        }
        QCOMPARE(built, expected);
        QVERIFY(built.starts_with("  0.000, 0.000000e+00\r\n"
                                  "195.312, 5.000000e-01\r\n"
                                  "390.625, 1.000000e+00\r\n"
                                  "585.938, 1.236068e+03\r\n"));
        QVERIFY(built.ends_with("24804.688, 6.350000e+01\r\n"));
    }

    void copyTextThroughTheRealClipboard() {
        SpectrumRig rig;
        framework::QtClipboardText clipboard;
        rig.services.clipboard = &clipboard;
        rig.view =
            std::make_unique<spectrum::CWspecView>(rig.live, rig.services, rig.runSetupDialog);
        rig.view->OnInitialUpdate();
        std::fill_n(rig.analyzer().power.get(), 128, 0.0f);
        rig.analyzer().power[1] = 0.25f;
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(rig.view->HandleCommand(spectrum::cmd::kCopyText));
        const QString text = QGuiApplication::clipboard()->text();
        QCOMPARE(text.count(QStringLiteral("\r\n")), 128);
        QVERIFY(
            text.startsWith(QStringLiteral("  0.000, 0.000000e+00\r\n195.312, 2.500000e-01\r\n")));
        QVERIFY(rig.messages.shown.empty());

        framework::RecordingClipboard refusing;
        refusing.opens = false;
        rig.services.clipboard = &refusing;
        rig.view =
            std::make_unique<spectrum::CWspecView>(rig.live, rig.services, rig.runSetupDialog);
        QVERIFY(rig.view->HandleCommand(spectrum::cmd::kCopyText));
        QCOMPARE(rig.messages.shown, std::vector<std::string>{"Cannot open the Clipboard"});
        QCOMPARE(QGuiApplication::clipboard()->text(), text); // kept what it had
    }
};

QTEST_MAIN(SpectrumReadoutTest)
#include "spectrum_readout_test.moc"

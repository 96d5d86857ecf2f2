// File > Export... through the program: the scripted prompt picks the name and the format, the
// file is written and reads back, a writer's refusal is shown, a cancel writes nothing.

#include "app/command_ids.h"
#include "app/export_command.h"
#include "app_fixture.h"
#include "core/run_state.h"
#include "display/scope/quivex_view.h"
#include "export/csv_text.h"
#include "spectrum/view/wspec_view.h"
#include "spectrum_analyzer.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Runs the acquisition until the live document holds a whole sweep.
void CaptureOneSweep(apptest::AppRig& rig) {
    // Calls the timer handler directly, so the sweep arrives without waiting for real time. A test
    // that wants its own waveform has to set the driver's signal before this call.
    rig.driver.pairsPerRead = 250;
    for (int i = 0; i < 3; ++i) {
        rig.frame().OnAcquisitionTimer();
    }
}

// Every entry but the folders: pipes and hidden files too.
QStringList FilesIn(const QTemporaryDir& dir) {
    // QDir::System is what makes a pipe appear in the list, and Hidden does the same for dot
    // files. Sorting by name lets the tests compare with fixed lists.
    QStringList names =
        QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    // The settings file shares the folder and is no result of an export.
    names.removeAll(QStringLiteral("settings.ini"));
    return names;
}

// A file that cannot be opened reads as empty, so the checks for a leading header also fail when
// the file is missing.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares contents alone; a file rewritten with the same bytes would count as unchanged.
QByteArray Checksum(const QString& path) {
    return QCryptographicHash::hash(Contents(path), QCryptographicHash::Sha256);
}

// The checks return from this helper only: after a failure the test is marked failed, but its
// caller runs on. The file is closed on return, so the export that follows sees the contents
// complete.
void WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
}

// A started program with one captured sweep in its live window.
struct ExportRig : apptest::AppRig {
    // If the start fails the rig is left without a sweep, and the constructor cannot report it to
    // the caller. The tests therefore check liveDocument before anything else.
    ExportRig() {
        if (Start()) {
            frame().show();
            CaptureOneSweep(*this);
        }
    }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
};

} // namespace

class AppExportTest : public QObject {
    Q_OBJECT

private slots:
    // The filter column is the zero-based position in the format list: 0 CSV, 1 WAV, 2 sigrok, 3
    // PNG, 4 SVG, 5 PDF.
    void nameAndFormatFollowTheChoice_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension takes the filter's") << "/d/run" << 1 << "wav"
                                                         << "/d/run.wav";
        // The extension is recognised whatever its case and outweighs the CSV filter, while the
        // name keeps its capitals.
        QTest::newRow("a known extension wins") << "/d/run.PNG" << 0 << "png"
                                                << "/d/run.PNG";
        QTest::newRow("a dot in a folder is no extension") << "/d.x/run" << 2 << "sr"
                                                           << "/d.x/run.sr";
        QTest::newRow("a leading dot starts a name") << "/d/.run" << 5 << "pdf"
                                                     << "/d/.run.pdf";
        // Here ".v2" names no format, so filter 4 decides on SVG, yet nothing is added to the
        // name.
        QTest::newRow("an unknown extension is kept") << "/d/run.v2" << 4 << "svg"
                                                      << "/d/run.v2";
        // Position 9 lies past the six formats and falls back to the first, CSV.
        QTest::newRow("a filter out of range") << "/d/run" << 9 << "csv"
                                               << "/d/run.csv";
    }
    void nameAndFormatFollowTheChoice() {
        QFETCH(QString, chosen);
        QFETCH(int, filter);
        QFETCH(QString, extension);
        QFETCH(QString, written);
        const std::size_t index =
            app::ExportFormatFor(chosen.toStdString(), static_cast<std::size_t>(filter));
        const app::ExportFormat& format = app::ExportFormats().at(index);
        QCOMPARE(QString::fromLatin1(format.extension), extension);
        QCOMPARE(QString::fromStdString(app::ExportPath(chosen.toStdString(), format)), written);
    }

    void exportsTheLiveSweepAsCsvAndItsPictureAsPng() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        rig.frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.frame()));
        // Channel 1 repeats 0 to 99 and channel 2 runs 0, -1 ... -6. Both arms of the conditional
        // meet as uint32_t, so -3 passes through as 4294967293, and the cast to int16_t brings -3
        // back.
        rig.driver.signal = [](int channel, uint32_t i) {
            return static_cast<int16_t>(channel == 0 ? i % 100 : -static_cast<int>(i % 7));
        };
        CaptureOneSweep(rig);
        const core::CQuivexDoc& live = *rig.state().liveDocument;
        const int record = live.sweep.recordLength;

        // Starts at 0 so that the check below fails if the callback never runs. The state has to
        // be sampled inside the prompt, because the flag is gone once the command returns.
        uint16_t runStateWhileOpen = 0;
        rig.files.whileOpen = [&] { runStateWhileOpen = rig.state().runState; };
        rig.files.answers = {rig.dir.filePath("sweep").toStdString(),
                             rig.dir.filePath("picture").toStdString()};
        // One answer is used for each prompt: the first export picks CSV, the second PNG.
        rig.files.filterAnswers = {0, 3};
        rig.frame().OnCommand(app::cmd::kExport);
        QVERIFY((runStateWhileOpen & core::RS_PRINTING) != 0); // no new sweep under the prompt
        QCOMPARE(rig.state().runState & core::RS_PRINTING, 0);
        rig.frame().OnCommand(app::cmd::kExport);
        QVERIFY(rig.messages.shown.empty());

        const framework::FilePromptRequest& request = rig.files.requests.at(0);
        QCOMPARE(request.kind, framework::FilePromptRequest::Kind::Save);
        std::vector<std::string> filters;
        for (const framework::FileFilter& f : request.filters) {
            filters.push_back(f.displayName);
        }
        // The order matters as much as the names, since the prompt's answer is a position in this
        // list.
        QCOMPARE(filters, (std::vector<std::string>{"CSV (*.csv)", "WAV (*.wav)",
                                                    "sigrok session (*.sr)", "PNG image (*.png)",
                                                    "SVG image (*.svg)", "PDF document (*.pdf)"}));

        QFile csv(rig.dir.filePath("sweep.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(csv.readAll())
                                      .split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
        // One header line and one line per sample; the empty piece after the last line break is
        // dropped by the split.
        QCOMPARE(lines.size(), record + 1);
        QCOMPARE(lines.at(0), QString::fromLatin1(sweep_export::kCsvHeader));
        // Channel 1 rises in steps of one count from 0; channel 2 falls from 0.
        const QStringList first = lines.at(1).split(u',');
        // The fields are time, channel 1 and channel 2. Beyond the zero at the start, only signs
        // and direction are checked, so the test does not depend on the volts per count.
        const QStringList second = lines.at(2).split(u',');
        QCOMPARE(first.size(), 3);
        QCOMPARE(first.at(1).toDouble(), 0.0);
        QVERIFY(second.at(1).toDouble() > 0.0);
        QVERIFY(second.at(2).toDouble() < 0.0);
        QVERIFY(second.at(0).toDouble() > first.at(0).toDouble());

        const QImage picture(rig.dir.filePath("picture.png"));
        QVERIFY(!picture.isNull());
        auto* view =
            dynamic_cast<display::CQuivexView*>(rig.frame().ActiveDocumentWindow()->view());
        QVERIFY(view != nullptr);
        QCOMPARE(picture.size(), view->WindowImage().size());
        // The exact list also shows that no file was left under the bare names "sweep" and
        // "picture".
        QCOMPARE(FilesIn(rig.dir), (QStringList{"picture.png", "sweep.csv"}));
    }

    // The prompt asked about the name as typed; the extension added to it names another file,
    // which is asked about again before anything is written, and No goes back to the prompt.
    void aNameCompletedWithTheExtensionIsAskedAboutAgain() {
        ExportRig rig;
        QVERIFY(rig.state().liveDocument != nullptr);
        const QString kept = rig.dir.filePath("run.csv");
        WriteFile(kept, "an earlier run\n");
        const QByteArray before = Checksum(kept);

        // Only one answer is scripted. After the No the prompt opens a second time, finds no
        // answer and counts as cancelled, which ends the command.
        rig.files.answers = {rig.Path("run")}; // then the prompt is cancelled
        rig.replaceQuestion.answers = {false};
        rig.frame().OnCommand(app::cmd::kExport);
        QCOMPARE(rig.replaceQuestion.asked, std::vector<std::string>{kept.toStdString()});
        QCOMPARE(rig.files.requests.size(), std::size_t{2});
        // The prompt comes back with the name as typed, "run", not with the completed "run.csv".
        QCOMPARE(rig.files.requests.at(1).initialName, rig.Path("run"));
        QCOMPARE(Checksum(kept), before);
        QCOMPARE(FilesIn(rig.dir), QStringList{"run.csv"});
        // The flag must also be cleared on the path that goes through a No and a cancel; left set,
        // it would keep new sweeps from starting.
        QCOMPARE(rig.state().runState & core::RS_PRINTING, 0);

        rig.files.answers = {rig.Path("run")};
        rig.replaceQuestion.answers = {true};
        rig.frame().OnCommand(app::cmd::kExport);
        // The list of questions grows over the whole test, so two means one new question in this
        // export.
        QCOMPARE(rig.replaceQuestion.asked.size(), std::size_t{2});
        QVERIFY(Contents(kept).startsWith(sweep_export::kCsvHeader));
        QCOMPARE(FilesIn(rig.dir), QStringList{"run.csv"});
        QVERIFY(rig.messages.shown.empty());
    }

    // A name that exists as typed is the one the prompt asked about: it is written as it
    // stands, and a pipe or device is refused rather than completed into a file beside it.
    void aConfirmedNameIsTheNameWritten() {
        ExportRig rig;
        QVERIFY(rig.state().liveDocument != nullptr);
        const QString pipe = rig.dir.filePath("pipe");
        QCOMPARE(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
        const QString notes = rig.dir.filePath("notes");
        WriteFile(notes, "old notes\n");
        const QString other = rig.dir.filePath("notes.csv");
        WriteFile(other, "kept\n");
        const QByteArray otherBefore = Checksum(other);

        rig.files.answers = {pipe.toStdString()};
        rig.frame().OnCommand(app::cmd::kExport);
        QCOMPARE(rig.messages.shown.size(), std::size_t{1});
        // It still exists and is still no regular file, so the refused export did not replace the
        // pipe by a file of the same name.
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());

        rig.files.answers = {notes.toStdString()};
        rig.frame().OnCommand(app::cmd::kExport);
        // "notes" has no extension and exists, so it receives the CSV itself instead of becoming
        // "notes.csv", which is there to reveal such a completion.
        QVERIFY(Contents(notes).startsWith(sweep_export::kCsvHeader));
        QCOMPARE(Checksum(other), otherBefore);
        QVERIFY(rig.replaceQuestion.asked.empty());
        // Still the one message from the pipe; the export to the regular file added none.
        QCOMPARE(rig.messages.shown.size(), std::size_t{1});
        QCOMPARE(FilesIn(rig.dir), (QStringList{"notes", "notes.csv", "pipe"}));
    }

    // A spectrum window exports its own spectrum (frequency and power in watts, as Copy Text
    // gives them, every digit kept) and its picture; it offers no sweep formats.
    void exportsASpectrumWindowsSpectrumAndPicture() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        rig.frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.frame()));
        rig.driver.signal = [](int channel, uint32_t i) {
            // A square wave of 16 samples per period: its fundamental is 1/16 of the sample rate,
            // or 1/8 of the Nyquist frequency, which falls on bin 16 of 128. Channel 2 stays at
            // zero.
            return static_cast<int16_t>(channel == 0 ? (i % 16 < 8 ? 60 : -60) : 0);
        };
        CaptureOneSweep(rig);
        rig.frame().OnCommand(app::cmd::kSpectrumDisplay);
        auto* view =
            dynamic_cast<spectrum::CWspecView*>(rig.frame().ActiveDocumentWindow()->view());
        QVERIFY(view != nullptr);
        // The sweep was captured before this window existed, so the completion hint is sent again
        // to have the new view compute its spectrum.
        rig.state().liveDocument->UpdateAllViews(core::kHintSweepComplete);
        const spectrum::SpectrumAnalyzer& analyzer = view->Computation().analyzer();
        QCOMPARE(analyzer.halfSize, 128);

        rig.files.answers = {rig.dir.filePath("spectrum").toStdString(),
                             rig.dir.filePath("picture.png").toStdString(),
                             rig.dir.filePath("picture.svg").toStdString(),
                             rig.dir.filePath("picture.pdf").toStdString()};
        // Positions in this window's own list of four formats: PNG is 1 here, but 3 in a scope
        // window.
        rig.files.filterAnswers = {0, 1, 2, 3};
        for (int i = 0; i < 4; ++i) {
            rig.frame().OnCommand(app::cmd::kExport);
        }
        QCOMPARE(rig.messages.shown, std::vector<std::string>{});
        std::vector<std::string> filters;
        for (const framework::FileFilter& f : rig.files.requests.at(0).filters) {
            filters.push_back(f.displayName);
        }
        QCOMPARE(filters, (std::vector<std::string>{"CSV (*.csv)", "PNG image (*.png)",
                                                    "SVG image (*.svg)", "PDF document (*.pdf)"}));

        QFile csv(rig.dir.filePath("spectrum.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Splits at the exact CR LF and keeps empty parts, so the closing line end yields one
        // empty last element: 1 + 128 + 1 = 130.
        const QStringList lines = QString::fromLatin1(csv.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 128 + 2); // the header, the bins, and nothing after the last CR LF
        QCOMPARE(lines.at(0), QStringLiteral("frequency (Hz),power (W)"));
        QCOMPARE(lines.last(), QString());
        const double step = double{view->Computation().nyquist()} / 128;
        int strong = 0;
        for (int i = 0; i < 128; ++i) {
            const QStringList fields = lines.at(i + 1).split(u',');
            QCOMPARE(fields.size(), 2);
            QCOMPARE(fields.at(0).toDouble(), i * step);
            // Every digit: the text reads back as the very float the window holds.
            QCOMPARE(static_cast<float>(fields.at(1).toDouble()), analyzer.power[i]);
            // Counts the bins above one microwatt. A spectrum of zeros would agree with its file
            // in each comparison above, so at least one such bin is required.
            strong += analyzer.power[i] > 1e-6f ? 1 : 0;
        }
        QVERIFY(strong > 0);

        const QImage picture(rig.dir.filePath("picture.png"));
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), view->WindowImage().size());
        int blue = 0; // the spectrum trace of channel 1
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // The mask removes the alpha byte, so an opaque blue pixel 0xFF0000FF compares
                // equal to 0x0000FF.
                blue += (picture.pixel(x, y) & 0xFFFFFF) == 0x0000FF ? 1 : 0;
            }
        }
        QVERIFY(blue > 50);
        QFile svg(rig.dir.filePath("picture.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
        QFile pdf(rig.dir.filePath("picture.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF"));
    }

    void aRefusedWriteIsShownAndACancelWritesNothing() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        rig.frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.frame()));
        // 2 s per sample: half a sample per second, which a WAV file cannot state.
        QComboBox* rates = rig.sweepBar().Combo(app::cmd::kRateList);
        QVERIFY(rates != nullptr);
        // Entry 0 of the rate list is the slowest case needed here; the next line confirms the
        // interval, so a reordered list fails at once.
        apptest::AppRig::Choose(*rates, 0);
        QCOMPARE(rig.state().liveDocument->sweep.sampleIntervalNs, 2000000000);
        CaptureOneSweep(rig);
        // Taken after the capture, so the whole run state can be compared later and not just the
        // printing flag.
        const uint16_t before = rig.state().runState;

        rig.files.answers = {rig.dir.filePath("slow.wav").toStdString()};
        rig.frame().OnCommand(app::cmd::kExport);
        QCOMPARE(rig.messages.shown.size(), std::size_t{1});
        QVERIFY(!rig.messages.shown.front().empty());
        // The refusal must leave no empty or partly written file behind.
        QCOMPARE(FilesIn(rig.dir), QStringList());
        QCOMPARE(rig.state().runState, before);

        rig.messages.shown.clear();
        rig.frame().OnCommand(app::cmd::kExport); // no answer: cancelled
        // The requests add up: one for the refused export and one for the cancelled one, so a
        // refusal does not open the prompt again.
        QCOMPARE(rig.files.requests.size(), std::size_t{2});
        QVERIFY(rig.messages.shown.empty());
        QCOMPARE(FilesIn(rig.dir), QStringList());
        QCOMPARE(rig.state().runState, before);
    }
};

QTEST_MAIN(AppExportTest)
#include "app_export_test.moc"

// What the window tells a user who could otherwise not know: a configuration command that failed
// (a message box), and a digitiser that does not answer (the message pane, until it answers).

#include "app/command_ids.h"
#include "app_fixture.h"
#include "core/acquisition_cycle.h"
#include "core/quivex_doc.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <filesystem>

namespace {

using Calls = std::vector<std::string>;

class AppNoticesTest : public QObject {
    Q_OBJECT

private slots:
    void aFailedConfigurationCommandShowsItsLineInAMessageBoxOnce() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        const std::string dir = rig.dir.path().toStdString();
        // A V/div step the device does not have.
        std::string text;
        for (int line = 1; line <= 31; ++line) {
            text += (line == 19  ? "12"
                     : line == 1 ? "12"
                     : line == 2 ? "500"
                                 : "0") +
                    std::string("\r\n");
        }
        {
            QFile file(QString::fromStdString(dir + "/bad.cfg"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.data(), static_cast<qint64>(text.size()));
        }
        std::filesystem::create_directory(dir + "/gone");

        rig.files.answers.push_back(dir + "/bad.cfg");
        rig.frame().OnCommand(app::cmd::kOpenConfig);
        QCOMPARE(rig.messages.shown,
                 Calls{"bad configuration file " + dir +
                       "/bad.cfg: value 19 (channel 1 V/div) is 12; there are 0 to 7"});
        QCOMPARE(rig.state().liveDocument->channels[0].vdivIndex, int16_t{0});

        // Save CFG (the menu and the key) to a folder removed since: said each time.
        rig.messages.shown.clear();
        rig.state().configFileName = dir + "/gone/oscope.cfg";
        std::filesystem::remove(dir + "/gone");
        rig.frame().OnCommand(app::cmd::kSaveConfig);
        rig.frame().OnCommand(app::cmd::kFileSave);
        QCOMPARE(rig.messages.shown.size(), std::size_t{2});
        for (const std::string& shown : rig.messages.shown) {
            QVERIFY2(shown.starts_with("cannot write the configuration file " + dir +
                                       "/gone/oscope.cfg: "),
                     shown.c_str());
        }

        // A good save says nothing.
        rig.messages.shown.clear();
        rig.files.answers.push_back(dir + "/good.cfg");
        rig.frame().OnCommand(app::cmd::kSaveConfigAs);
        QVERIFY(rig.messages.shown.empty());
        QVERIFY(QFile::exists(QString::fromStdString(dir + "/good.cfg")));
    }

    void theMessagePaneSaysTheDigitiserDoesNotAnswerUntilItAnswers() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        rig.driver.pairsPerRead = 0; // nothing comes
        const core::CQuivexDoc& live = *rig.state().liveDocument;
        const int wait = core::AnswerWaitSteps(live.sweep, rig.state().deviceInfo);
        for (int i = 0; i < wait; ++i) {
            rig.frame().OnAcquisitionTimer();
        }
        QCOMPARE(rig.pane(0).text(), QStringLiteral("Ready"));
        rig.frame().OnAcquisitionTimer();
        const QString noAnswer = QString::fromUtf8(
            core::kNoAnswerText.data(), static_cast<qsizetype>(core::kNoAnswerText.size()));
        QCOMPARE(rig.pane(0).text(), noAnswer);

        // The status modes go on in their own pane and leave it; so does a setting that re-arms.
        rig.app->operations().SetRate(rig.state().liveDocument->sweep, 13);
        for (int i = 0; i < 10; ++i) {
            rig.frame().OnAcquisitionTimer();
        }
        QCOMPARE(rig.pane(1).text(), QStringLiteral("Sweep    "));
        QCOMPARE(rig.pane(0).text(), noAnswer);

        rig.driver.pairsPerRead = 100;
        rig.frame().OnAcquisitionTimer();
        QCOMPARE(rig.pane(0).text(), QStringLiteral("Ready"));
    }
};

} // namespace

QTEST_MAIN(AppNoticesTest)
#include "app_notices_test.moc"

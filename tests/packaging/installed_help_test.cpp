// Help Index of a program laid out as installed: this test program lies in tree/bin and the
// help document only in tree/share/quivex, as the build puts them.

#include "../app/app_fixture.h"

#include "app/command_ids.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

class InstalledHelpTest : public QObject {
    Q_OBJECT

private slots:
    void helpIndexOpensTheDocumentInTheShareFolder() {
        const QDir programDir(QCoreApplication::applicationDirPath());
        const QString installed = programDir.absoluteFilePath("../share/quivex/QUIVEX.html");
        QVERIFY2(QFileInfo(installed).isFile(), qPrintable(installed));
        QVERIFY(!QFileInfo::exists(programDir.filePath("QUIVEX.html")));

        apptest::AppRig rig;
        QVERIFY(rig.Start());
        rig.frame().OnCommand(app::cmd::kHelpIndex);
        QCOMPARE(rig.help.opened.size(), std::size_t{1});
        QCOMPARE(QFileInfo(QString::fromStdString(rig.help.opened[0])).canonicalFilePath(),
                 QFileInfo(installed).canonicalFilePath());
    }
};

QTEST_MAIN(InstalledHelpTest)
#include "installed_help_test.moc"

// The help document is looked for beside the program first, then in the installed share
// folder beside the program's bin folder.

#include "app/help_location.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Layout {
    const char* name;
    bool besideFile;     // bin/QUIVEX.html is a file
    bool besideIsFolder; // bin/QUIVEX.html is a folder
    bool installed;      // share/quivex/QUIVEX.html is a file
    const char* expected;
};

void MakeFile(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
}

TEST(HelpLocation, BesideTheProgramThenTheInstalledShareFolder) {
    const Layout layouts[] = {
        {"build tree", true, false, false, "bin/QUIVEX.html"},
        {"installed tree", false, false, true, "share/quivex/QUIVEX.html"},
        {"both: beside wins", true, false, true, "bin/QUIVEX.html"},
        {"a folder by that name is no document", false, true, true, "share/quivex/QUIVEX.html"},
        {"neither: the place beside", false, false, false, "bin/QUIVEX.html"},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QDir dir(root.path());
        ASSERT_TRUE(dir.mkpath("bin"));
        if (layout.besideFile) {
            MakeFile(dir.filePath("bin/QUIVEX.html"));
        }
        if (layout.besideIsFolder) {
            ASSERT_TRUE(dir.mkpath("bin/QUIVEX.html"));
        }
        if (layout.installed) {
            MakeFile(dir.filePath("share/quivex/QUIVEX.html"));
        }
        // The program's folder as the application reports it, and with a trailing slash.
        for (const QString& programDir : {dir.filePath("bin"), dir.filePath("bin") + '/'}) {
            EXPECT_EQ(app::LocateHelpFile(programDir).toStdString(),
                      dir.filePath(layout.expected).toStdString());
        }
    }
}

} // namespace

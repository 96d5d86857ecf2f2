// The main window's command tables, each read off the running frame and checked whole: the
// menus of both menu sets with their command ids, the prompt each item shows, and the
// accelerators with the command each one sends.

#include "app/command_ids.h"
#include "app/resources.h"
#include "app_fixture.h"

#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QMenuBar>
#include <QShortcut>
#include <QtTest>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// One menu as "Title: text (id) | text (id) ...", separators as "-".
std::vector<std::string> MenuRows(const QMenuBar& bar) {
    // Each top-level action must own a submenu, since its menu pointer is used unchecked. The
    // command id is read from the action's data, and toInt gives 0 where none is stored, so an
    // item that lost its id shows up as "(0)" in the compared row.
    std::vector<std::string> rows;
    for (QAction* top : bar.actions()) {
        std::string row = top->text().toStdString() + ":";
        for (QAction* item : top->menu()->actions()) {
            row += item->isSeparator() ? std::string(" -")
                                       : " " + item->text().toStdString() + " (" +
                                             std::to_string(item->data().toInt()) + ")";
        }
        rows.push_back(row);
    }
    return rows;
}

// "id: prompt" for every item of the current menus, in menu order, as hovering shows it.
std::vector<std::string> PromptRows(apptest::AppRig& rig) {
    std::vector<std::string> rows;
    for (QAction* top : rig.frame().menuBar()->actions()) {
        for (QAction* item : top->menu()->actions()) {
            if (!item->isSeparator()) {
                // hover() emits the signal directly, with no mouse and no event loop, so the pane
                // can be read on the next line. An item without a prompt must clear the pane,
                // otherwise its row would repeat the prompt of the item before it.
                item->hover();
                rows.push_back(std::to_string(item->data().toInt()) + ": " +
                               rig.pane(0).text().toStdString());
            }
        }
    }
    return rows;
}

} // namespace

// The tests that look at the running frame each start a rig of their own, so closing the documents
// in one cannot disturb another. The tests of the key hints and of the help document read the
// static tables alone and start no program.
class AppCommandTablesTest : public QObject {
    Q_OBJECT

private slots:
    void menusOfBothSetsWithTheirIds() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        // The strings are compared exactly, including mnemonics, tabs before the keys and the
        // double space in "Save  CFG", so a change to a menu text has to be made here as well.
        const std::vector<std::string> withDocuments{
            "&File: &New\tCtrl+N (57600) &Close (57602) - &Open CFG ... (32777) "
            "&Save CFG\tCtrl+S (32778) Save  CFG &As... (32779) - &Export... (32780) - "
            "&Print...\tCtrl+P (57607) "
            "P&rint Setup... (57606) - E&xit (57665)",
            "&Edit: &Copy Text (57634)",
            "&View: &Status Bar (59393) - &Zoom (32781)",
            "Se&tup: Sweep (32770) Sweep View (32776) - Channel 1 (32768) Channel 2 (32769)",
            "&Log: Save (32771) View (32772)",
            "&Spectrum: &Display (32775) Se&tup (32774)",
            "&Window: &New Window (57648) &Cascade (57650) &Tile (57651) &Arrange Icons (57649)",
            "&Help: Help Index (57666) - &About QUIVEX... (57664)",
        };
        QCOMPARE(MenuRows(*rig.frame().menuBar()), withDocuments);

        // Closing the last document makes the same frame change to its other menu set, so the menu
        // bar is fetched again instead of reusing an earlier reading.
        rig.frame().CloseAllDocuments();
        const std::vector<std::string> withoutDocuments{
            "&File: &New\tCtrl+N (57600) &Open...\tCtrl+O (57601) - P&rint Setup... (57606) - "
            "Recent File (57616) - E&xit (57665)",
            "&View: &Toolbar (59392) &Status Bar (59393)",
            "&Help: Help Index (57666) - &About QUIVEX... (57664)",
        };
        QCOMPARE(MenuRows(*rig.frame().menuBar()), withoutDocuments);
    }

    // A key shown beside an item is an accelerator that does what the item does: its own
    // command, or Ctrl+S's standard Save, which saves the configuration as Save CFG does.
    void keysBesideItemsDoWhatTheItemsDo() {
        // Maps a command to the menu item it stands for. Ctrl+S sends 57603 while the item beside
        // the key has id 32778, and without this entry the comparison below would fail for a pair
        // that is meant to differ.
        const std::map<int, int> sameAction{{app::cmd::kFileSave, app::cmd::kSaveConfig}};
        int hints = 0;
        for (const auto* menus : {&app::MenusWithoutDocuments(), &app::MenusWithDocuments()}) {
            for (const app::MenuTable& menu : *menus) {
                for (const app::MenuItem& item : menu.items) {
                    const QString text = QString::fromUtf8(item.text);
                    // The key follows a tab in the item's text: "&Save CFG\tCtrl+S" is cut into
                    // the label and "Ctrl+S". Items without a tab promise no key and are skipped.
                    const qsizetype tab = text.indexOf(u'\t');
                    if (tab < 0) {
                        continue;
                    }
                    ++hints;
                    const QKeySequence keys(text.mid(tab + 1));
                    // Stays 0 when no accelerator has these keys, so a hint without a working key
                    // fails the comparison with the item's id.
                    int command = 0;
                    for (const app::Accelerator& accelerator : app::Accelerators()) {
                        if (accelerator.keys == keys) {
                            command = accelerator.commandId;
                        }
                    }
                    // Commands outside the map stand for themselves, so Ctrl+N must carry the very
                    // id of New.
                    const auto same = sameAction.find(command);
                    const int does = same != sameAction.end() ? same->second : command;
                    QVERIFY2(does == item.id, qPrintable(text));
                }
            }
        }
        // Guards against an empty pass: if the tables lost their tabs, the loops would check
        // nothing and still succeed. Adding or removing a key hint means changing this number.
        QCOMPARE(hints, 5); // New and Open; New, Save CFG and Print
    }

    // Each "Menu > Item" of the help document names an item of that menu in a document
    // window's menus, or of the menu shown while no window is open, in a paragraph that says so.
    void helpNamesEachItemWhereTheUserFindsIt() {
        QFile file(QStringLiteral(QUIVEX_HELP_DOCUMENT));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString help = QString::fromUtf8(file.readAll());
        // Collects the plain item names of the menu with this title, ignoring the mnemonic, so
        // "Setup" finds "Se&tup". An unknown title gives an empty list, which then matches
        // nothing.
        const auto itemsOf = [](const std::vector<app::MenuTable>& menus, const QString& title) {
            QStringList items;
            for (const app::MenuTable& menu : menus) {
                if (QString::fromUtf8(menu.title).remove(u'&') == title) {
                    for (const app::MenuItem& item : menu.items) {
                        // The name as the user reads it: no key, no mnemonic, no dots.
                        QString name = QString::fromUtf8(item.text).section(u'\t', 0, 0);
                        // Takes "Save  CFG &As..." to "Save CFG As"; simplified() also folds the
                        // double space, as it does for the help text compared with it.
                        items << name.remove(u'&').remove(QStringLiteral("...")).simplified();
                    }
                }
            }
            return items;
        };
        // Tells whether the text after the reference begins with one of the names as a whole word:
        // "View" matches "View." but not "Viewer". The empty name is excluded because every string
        // starts with it.
        const auto names = [](const QStringList& items, const QString& after) {
            return std::any_of(items.begin(), items.end(), [&](const QString& item) {
                return !item.isEmpty() && after.startsWith(item) &&
                       (after.size() == item.size() || !after.at(item.size()).isLetter());
            });
        };
        // The help is searched as HTML source, where the ">" between menu and item is written as
        // an entity. The group captures just the one word before it, so menu titles are expected
        // to be single words.
        const QRegularExpression reference(QStringLiteral("(\\w+) &gt; "));
        int references = 0;
        // Splitting at the paragraph tag limits the "no window is open" remark to the references
        // in its own paragraph; it cannot excuse one elsewhere.
        for (const QString& paragraph : help.split(QStringLiteral("<p>"))) {
            for (const QRegularExpressionMatch& m : reference.globalMatch(paragraph)) {
                ++references;
                const QString menu = m.captured(1);
                const QString after = paragraph.mid(m.capturedEnd()).simplified();
                const bool inWindows = names(itemsOf(app::MenusWithDocuments(), menu), after);
                // An item found just in the menus without documents is accepted only together with
                // the remark, because a user with a window open would look for it in vain.
                const bool withoutWindows =
                    paragraph.contains(QStringLiteral("no window is open")) &&
                    names(itemsOf(app::MenusWithoutDocuments(), menu), after);
                QVERIFY2(inWindows || withoutWindows, qPrintable(menu + " > " + after.left(20)));
            }
        }
        // Without a lower bound, a help file whose references are written in another form would
        // pass with nothing checked.
        QVERIFY(references >= 8);
    }

    void everyItemShowsItsPrompt() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        // The rows follow the menu order, so each empty prompt comes right after an item that has
        // one and would expose a pane that was not cleared.
        const std::vector<std::string> withDocuments{
            "57600: Create a new document",
            "57602: Close the active document",
            "32777: Open Configuration",
            "32778: Save Configuration",
            "32779: Save Configuration to new file.",
            "32780: Export the sweep or the picture of the active window to a file",
            "57607: Print the active document",
            "57606: Change the printer and printing options",
            "57665: Quit the application",
            "57634: Copy the Data from the current Window to the Clipboard",
            "59393: Show or hide the status bar",
            "32781: Show the pictures of this kind of window larger or smaller",
            "32770: Setup Sweep & Trigger Parameters",
            "32776: ", // Sweep View has no prompt
            "32768: Setup Channel 1 Parameters",
            "32769: Setup Channel 2 Parameters",
            "32771: Specify Log Disk File Name",
            "32772: View Log Data Files",
            "32775: ", // nor has Display
            "32774: Change Spectrum Setup",
            "57648: Open another window for the active document",
            "57650: Arrange windows so they overlap",
            "57651: Arrange windows as non-overlapping tiles",
            "57649: Arrange icons at the bottom of the window",
            "57666: List Help topics",
            "57664: Display program information and version number",
        };
        QCOMPARE(PromptRows(rig), withDocuments);

        // The shared items are expected with the same prompts in both sets, while Open, the recent
        // file and the toolbar appear in this one alone.
        rig.frame().CloseAllDocuments();
        const std::vector<std::string> withoutDocuments{
            "57600: Create a new document",
            "57601: Open an existing Configuration",
            "57606: Change the printer and printing options",
            "57616: Open this document",
            "57665: Quit the application",
            "59392: Show or hide the toolbar",
            "59393: Show or hide the status bar",
            "57666: List Help topics",
            "57664: Display program information and version number",
        };
        QCOMPARE(PromptRows(rig), withoutDocuments);
    }

    void acceleratorsSendTheirCommands() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        // With no window open every accelerator's command reaches the application.
        rig.frame().CloseAllDocuments();
        std::vector<int> sent;
        // Replaces the application's command handler by a recorder, so that the commands are noted
        // and not carried out.
        rig.frame().applicationCommands = [&sent](int id) {
            sent.push_back(id);
            return true;
        };
        std::vector<std::string> rows;
        // Emitting activated() tests the link from shortcut to command without depending on
        // keyboard focus. The rows keep the order in which findChildren lists the shortcuts, and
        // the expected table relies on it.
        for (QShortcut* shortcut : rig.frame().findChildren<QShortcut*>()) {
            sent.clear();
            emit shortcut->activated();
            // Exactly one command per key; this also ensures that front() below has an element to
            // return.
            QCOMPARE(sent.size(), std::size_t{1});
            // toString() uses the portable key names by default, so the rows do not change with
            // the language of the desktop.
            rows.push_back(shortcut->key().toString().toStdString() + " " +
                           std::to_string(sent.front()));
        }
        const std::vector<std::string> expected{
            "Ctrl+N 57600",      "Ctrl+O 57601",       "Ctrl+S 57603",      "Ctrl+P 57607",
            "Ctrl+Z 57643",      "Alt+Backspace 57643", "Ctrl+X 57635",      "Shift+Del 57635",
            "Ctrl+C 57634",      "Ctrl+Ins 57634",     "Ctrl+V 57637",      "Shift+Ins 57637",
            "F6 57680",          "Shift+F6 57681",
        };
        QCOMPARE(rows, expected);
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc source has to be
// included after it; without that the test would not link.
QTEST_MAIN(AppCommandTablesTest)
#include "app_command_tables_test.moc"

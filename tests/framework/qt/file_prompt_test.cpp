// The Qt file prompt with a real QFileDialog: what it lists under each filter, a name whose
// folder does not exist, refused and asked again, and paths typed into it that must not be
// read.

#include "framework/qt/file_kind_icons.h"
#include "framework/qt/qt_print_service.h"
#include "framework/qt/qt_services.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fcntl.h>
#include <map>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace framework;

namespace {

FilePromptRequest ConfigurationRequest() {
    FilePromptRequest request;
    request.title = "Open";
    request.filters = {{"Configuration (*.cfg)", "*.cfg"}, {"All Files (*.*)", "*.*"}};
    request.defaultExtension = "cfg";
    request.folderMustExist = true;
    return request;
}

// The names the dialog lists in `folder`, sorted.
QStringList Offered(const QFileSystemModel& model, const QString& folder) {
    const QModelIndex root = model.index(folder);
    QStringList names;
    for (int row = 0; row < model.rowCount(root); ++row) {
        names << model.index(row, 0, root).data().toString();
    }
    names.sort();
    return names;
}

void Touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Which of the watched files something opened or read since the watch began.
class OpenWatch {
public:
    OpenWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() { ::close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool Watch(const QString& path) {
        const int wd =
            ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
        names_[wd] = path;
        return wd >= 0;
    }
    QStringList Touched() {
        QStringList touched;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (!touched.contains(names_[event->wd])) {
                    touched << names_[event->wd];
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return touched;
    }

private:
    int fd_;
    std::map<int, QString> names_;
};

} // namespace

class FilePromptTest : public QObject {
    Q_OBJECT

private slots:
    void listsRegularFilesUnderEachFilterWithTheRequestsTexts() {
        QTemporaryDir dir;
        Touch(dir.filePath("a.cfg"));
        Touch(dir.filePath("README"));
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.cfg")).constData(), 0600), 0);

        FileKindIconProvider icons;
        QFileDialog dialog;
        QtFilePrompt::Configure(dialog, ConfigurationRequest(), icons);
        dialog.setDirectory(dir.path());
        auto* model = dialog.findChild<QFileSystemModel*>();
        QVERIFY(model != nullptr);

        // The first filter is in force: a name without a dot and the pipe stay unlisted.
        QTRY_COMPARE(Offered(*model, dir.path()), (QStringList{"a.cfg", "sub"}));
        // All Files lists every regular file, with a dot or without; never the pipe.
        dialog.selectNameFilter(dialog.nameFilters().at(1));
        QTRY_COMPARE(Offered(*model, dir.path()), (QStringList{"README", "a.cfg", "sub"}));

        bool shown = false;
        for (const QComboBox* combo : dialog.findChildren<QComboBox*>()) {
            if (combo->count() == 2 && combo->itemText(0) == "Configuration (*.cfg)" &&
                combo->itemText(1) == "All Files (*.*)") {
                shown = combo->currentIndex() == 1;
            }
        }
        QVERIFY2(shown, "the filter list shows the request's texts, All Files selected");
    }

    void aNameInAMissingFolderIsRefusedAndAskedAgain() {
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing/setup.cfg");
        const QString good = dir.filePath("setup.cfg");
        QtFilePrompt prompt(nullptr);

        // Plays the user: a name in a folder that does not exist, the message box, a good name.
        int stage = 0;
        int ticks = 0;
        QString message;
        QTimer user;
        connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* files = qobject_cast<QFileDialog*>(modal);
            auto* edit = files != nullptr ? files->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (edit != nullptr && (stage == 0 || stage == 2)) {
                edit->setText(stage == 0 ? missing : good);
                QMetaObject::invokeMethod(files, "accept"); // as the Open button does
                ++stage;
            } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && stage == 1) {
                message = box->text();
                box->accept();
                ++stage;
            } else if (++ticks > 3000 && qobject_cast<QDialog*>(modal) != nullptr) {
                qobject_cast<QDialog*>(modal)->reject(); // lost (30 s): end the prompt, the test fails
            }
        });
        user.start(10);
        const std::optional<std::string> answer = prompt.Ask(ConfigurationRequest());
        user.stop();

        QCOMPARE(stage, 3);
        QVERIFY(answer.has_value());
        QCOMPARE(QString::fromStdString(*answer), good);
        QVERIFY2(message.contains(dir.filePath("missing")) && message.contains("not found"),
                 qPrintable(message));
    }

    // The prompt tells which filter was in force when the name was accepted, and nothing
    // after a cancel.
    void tellsTheChosenFilter() {
        QTemporaryDir dir;
        QtFilePrompt prompt(nullptr);
        FilePromptRequest request;
        request.kind = FilePromptRequest::Kind::Save;
        request.filters = {{"CSV (*.csv)", "*.csv"},
                           {"PNG image (*.png)", "*.png"},
                           {"PDF document (*.pdf)", "*.pdf"}};
        for (const int filter : {1, 2, 0}) {
            QTimer user;
            connect(&user, &QTimer::timeout, [&] {
                auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                auto* edit =
                    files != nullptr ? files->findChild<QLineEdit*>("fileNameEdit") : nullptr;
                if (edit != nullptr) {
                    user.stop();
                    files->selectNameFilter(files->nameFilters().at(filter));
                    edit->setText(dir.filePath("picture"));
                    QMetaObject::invokeMethod(files, "accept");
                }
            });
            user.start(10);
            QTimer lost; // ends with this round, so it never reaches a later prompt
            lost.setSingleShot(true);
            connect(&lost, &QTimer::timeout, [] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    d->reject(); // lost (30 s): end the prompt, the test fails
                }
            });
            lost.start(30000);
            QVERIFY(prompt.Ask(request).has_value());
            QCOMPARE(prompt.ChosenFilter(), std::optional<std::size_t>(filter));
        }
        QTimer::singleShot(50, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                d->reject();
            }
        });
        QVERIFY(!prompt.Ask(request).has_value());
        QVERIFY(!prompt.ChosenFilter().has_value());
    }

    // A file's type is told from its name and kind, never from its contents: a path typed
    // into the prompt (/proc/kmsg, or a pipe no one writes to) would block the window in
    // read() for good. Stand-ins that show a read without blocking: a regular file, and a
    // pipe that holds a few bytes, both watched for opens and reads while the paths are
    // typed and their folder is listed.
    void neverOpensATypedOrListedFile() {
        QTemporaryDir dir;
        const QString file = dir.filePath("kmsg");
        const QString pipe = dir.filePath("pipe");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4\n<6>[    0.000000] Linux version\n");
        }
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const int pipeEnd = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(pipeEnd >= 0);
        QCOMPARE(::write(pipeEnd, "data", 4), ssize_t{4});
        OpenWatch watch;
        QVERIFY(watch.Watch(file) && watch.Watch(pipe));

        FilePromptRequest request;
        request.kind = FilePromptRequest::Kind::Save;
        request.filters = {{"All Files (*.*)", "*.*"}};
        request.initialName = QDir(dir.path()).filePath("sub/start").toStdString();
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        QtFilePrompt prompt(nullptr);

        // Plays the user: types the file's path, then the pipe's, and cancels once the model
        // has taken in the folder (listed and asked for both paths).
        int stage = 0;
        int ticks = 0;
        bool loaded = false;
        bool kindIcons = false;
        QTimer user;
        connect(&user, &QTimer::timeout, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* edit = files != nullptr ? files->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            auto* model = files != nullptr ? files->findChild<QFileSystemModel*>() : nullptr;
            if (edit == nullptr || model == nullptr) {
                return;
            }
            if (stage == 0) {
                kindIcons = dynamic_cast<FileKindIconProvider*>(files->iconProvider()) != nullptr &&
                            model->iconProvider() == files->iconProvider();
                connect(model, &QFileSystemModel::directoryLoaded, [&](const QString& path) {
                    loaded = loaded || path == dir.path();
                });
                edit->clear();
                QTest::keyClicks(edit, file);
                edit->clear();
                QTest::keyClicks(edit, pipe);
                ++stage;
            } else if (stage == 1 && loaded) {
                QVERIFY(model->index(file).isValid());
                QVERIFY(model->index(pipe).isValid());
                // The type the details view shows, as the model has it.
                QVERIFY(!model->type(model->index(file)).isEmpty());
                files->reject();
                ++stage;
            } else if (++ticks > 3000) {
                files->reject(); // lost (30 s): end the prompt, the test fails
            }
        });
        user.start(10);
        QVERIFY(!prompt.Ask(request).has_value());
        user.stop();

        QCOMPARE(stage, 2);
        QVERIFY(kindIcons);
        QCOMPARE(watch.Touched(), QStringList{});
        int waiting = 0;
        QCOMPARE(::ioctl(pipeEnd, FIONREAD, &waiting), 0);
        QCOMPARE(waiting, 4);
        ::close(pipeEnd);
    }

    // The print dialog's Print To File browser is a file dialog Qt opens itself: it gets the
    // same icons, while the print dialog is up.
    void theFileDialogOfThePrintDialogNeverOpensFiles() {
        QtPrintService printing(nullptr);
        printing.Printer().setOutputFormat(QPrinter::PdfFormat);
        int stage = 0;
        int ticks = 0;
        bool kindIcons = false;
        QTimer user;
        connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* print = qobject_cast<QPrintDialog*>(modal);
            if (print != nullptr && stage == 0) {
                auto* browse = print->findChild<QToolButton*>("fileBrowser");
                if (browse != nullptr && browse->isVisible()) {
                    ++stage;
                    // Queued: this timer fires again only once its handler has returned.
                    QMetaObject::invokeMethod(browse, &QToolButton::click, Qt::QueuedConnection);
                }
            } else if (auto* files = qobject_cast<QFileDialog*>(modal); files && stage == 1) {
                kindIcons = dynamic_cast<FileKindIconProvider*>(files->iconProvider()) != nullptr;
                ++stage;
                files->reject();
            } else if (print != nullptr && stage == 2) {
                ++stage;
                print->reject();
            } else if (++ticks > 3000 && qobject_cast<QDialog*>(modal) != nullptr) {
                qobject_cast<QDialog*>(modal)->reject(); // lost: end it, the test fails
            }
        });
        user.start(10);
        QVERIFY(!printing.ShowPrintDialog());
        user.stop();
        QCOMPARE(stage, 3);
        QVERIFY(kindIcons);

        // The preview's Print button opens the print dialog, and with it the browser: a file
        // dialog shown while the preview runs stands in for it.
        kindIcons = false;
        printing.SetPreviewHook([&](QWidget& preview) {
            QFileDialog files(&preview);
            files.show();
            kindIcons = dynamic_cast<FileKindIconProvider*>(files.iconProvider()) != nullptr;
            QTimer::singleShot(0, &preview, &QWidget::close);
        });
        printing.Preview(1, [](PrintPage&) {});
        QVERIFY(kindIcons);
    }
};

QTEST_MAIN(FilePromptTest)
#include "file_prompt_test.moc"

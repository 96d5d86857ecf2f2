#include "framework/qt/qt_services.h"

#include "framework/qt/file_kind_icons.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>

namespace framework {

QtMessageBox::QtMessageBox(QWidget* parent, QString caption)
    : parent_(parent), caption_(std::move(caption)) {}

void QtMessageBox::ShowMessage(std::string_view text) {
    QMessageBox::warning(parent_, caption_,
                         QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

QtFilePrompt::QtFilePrompt(QWidget* parent) : parent_(parent) {}

namespace {

// Qt takes "*.*" literally and would hide every name without a dot, which on this system is
// most of them; the pattern has always meant every file.
QString QtPatterns(const std::string& pattern) {
    QStringList patterns = QString::fromStdString(pattern).split(u' ', Qt::SkipEmptyParts);
    for (QString& p : patterns) {
        if (p == QStringLiteral("*.*")) {
            p = QStringLiteral("*");
        }
    }
    return patterns.join(u' ');
}

// The text the user sees: the request's own, with its patterns when it names none.
QString ShownText(const FileFilter& filter) {
    QString text = QString::fromStdString(filter.displayName);
    if (!text.contains(u'(')) {
        text += QStringLiteral(" (%1)").arg(QString::fromStdString(filter.pattern));
    }
    return text;
}

} // namespace

void QtFilePrompt::Configure(QFileDialog& dialog, const FilePromptRequest& request,
                             QAbstractFileIconProvider& icons) {
    // Before anything lists a folder: Qt's own provider reads files to tell their type.
    dialog.setIconProvider(&icons);
    const bool save = request.kind == FilePromptRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // Without QDir::System: named pipes, sockets and devices are not listed, only folders to
    // move through and regular files.
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    // Qt matches the patterns in an entry's last parentheses and, with the details hidden,
    // shows the entry without them: the user sees the request's text, Qt matches QtPatterns.
    QStringList filters;
    for (const FileFilter& f : request.filters) {
        filters << QStringLiteral("%1 (%2)").arg(ShownText(f), QtPatterns(f.pattern));
    }
    if (!filters.isEmpty()) {
        dialog.setOption(QFileDialog::HideNameFilterDetails, true);
        dialog.setNameFilters(filters);
    }
    if (!request.defaultExtension.empty()) {
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    }
    if (!request.initialName.empty()) {
        dialog.selectFile(QString::fromStdString(request.initialName));
    }
}

std::optional<std::string> QtFilePrompt::Ask(const FilePromptRequest& request) {
    FileKindIconProvider icons; // outlives the dialog and its model's gatherer thread
    QFileDialog dialog(parent_, QString::fromStdString(request.title));
    Configure(dialog, request, icons);
    chosenFilter_.reset();
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        const QString chosen = dialog.selectedFiles().front();
        const std::string path = chosen.toStdString();
        if (!request.folderMustExist || FolderOfNameExists(path)) {
            // With the details hidden Qt answers the entry as shown, without its patterns.
            const QString selected = dialog.selectedNameFilter();
            const QStringList entries = dialog.nameFilters();
            for (std::size_t i = 0; i < request.filters.size(); ++i) {
                const auto at = static_cast<qsizetype>(i);
                if (selected == ShownText(request.filters[i]) ||
                    (at < entries.size() && selected == entries.at(at))) {
                    chosenFilter_ = i;
                    break;
                }
            }
            return path;
        }
        // Qt's own words for a folder it cannot find, then the same dialog again.
        QMessageBox::warning(parent_, dialog.windowTitle(),
                             QFileDialog::tr("%1\nDirectory not found.\nPlease verify the "
                                             "correct directory name was given.")
                                 .arg(QFileInfo(chosen).path()));
        dialog.selectFile(chosen);
    }
}

bool QtClipboardText::SetText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->setText(QString::fromStdString(text));
    return true;
}

namespace {
// The help window's place: over the middle of the main window, moved as far as it takes to
// lie whole inside the free area of the main window's screen, and never larger than it.
QRect HelpGeometry(QSize wanted, const QWidget* over) {
    const QScreen* screen = over != nullptr ? over->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return QRect(QPoint(0, 0), wanted);
    }
    const QRect free = screen->availableGeometry();
    // The window manager's title bar and borders go around the window.
    const QMargins outside(8, 32, 8, 8);
    const QRect room = free.marginsRemoved(outside);
    const QSize size = wanted.boundedTo(room.size());
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(over != nullptr ? over->frameGeometry().center() : room.center());
    placed.moveLeft(std::clamp(placed.left(), room.left(), room.right() - size.width() + 1));
    placed.moveTop(std::clamp(placed.top(), room.top(), room.bottom() - size.height() + 1));
    return placed;
}
} // namespace

QtHelpWindow::QtHelpWindow(QWidget* parent) : parent_(parent) {}

QtHelpWindow::~QtHelpWindow() {
    delete browser_;
}

bool QtHelpWindow::ShowHelp(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) {
        QMessageBox::warning(parent_, QStringLiteral("Help"),
                             QStringLiteral("Cannot open the help file %1.").arg(file));
        return false;
    }
    if (browser_ == nullptr) {
        browser_ = new QTextBrowser(parent_);
        browser_->setWindowFlag(Qt::Window);
        browser_->setOpenExternalLinks(false);
        browser_->setGeometry(HelpGeometry(QSize(640, 480), parent_));
    }
    browser_->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    browser_->setWindowTitle(browser_->documentTitle().isEmpty() ? QStringLiteral("Help")
                                                                 : browser_->documentTitle());
    browser_->show();
    browser_->raise();
    return true;
}

} // namespace framework

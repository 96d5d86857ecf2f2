#include "framework/qt/qt_services.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>

namespace framework {

QtMessageBox::QtMessageBox(QWidget* parent, QString caption)
    : parent_(parent), caption_(std::move(caption)) {}

void QtMessageBox::ShowMessage(std::string_view text) {
    QMessageBox::warning(parent_, caption_,
                         QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

QtFilePrompt::QtFilePrompt(QWidget* parent) : parent_(parent) {}

std::optional<std::string> QtFilePrompt::Ask(const FilePromptRequest& request) {
    QFileDialog dialog(parent_, QString::fromStdString(request.title));
    const bool save = request.kind == FilePromptRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setOption(QFileDialog::ReadOnly, false);
    QStringList filters;
    for (const FileFilter& f : request.filters) {
        // Qt takes the patterns from the parentheses of each entry.
        QString entry = QString::fromStdString(f.displayName);
        if (!entry.contains('(')) {
            entry += QStringLiteral(" (%1)").arg(QString::fromStdString(f.pattern));
        }
        filters << entry;
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    if (!request.defaultExtension.empty()) {
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    }
    if (!request.initialName.empty()) {
        dialog.selectFile(QString::fromStdString(request.initialName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front().toStdString();
}

bool QtClipboardText::SetText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->setText(QString::fromStdString(text));
    return true;
}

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
        browser_->resize(640, 480);
    }
    browser_->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    browser_->setWindowTitle(browser_->documentTitle().isEmpty() ? QStringLiteral("Help")
                                                                 : browser_->documentTitle());
    browser_->show();
    browser_->raise();
    return true;
}

} // namespace framework

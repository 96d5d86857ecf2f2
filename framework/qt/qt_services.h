#pragma once
// The Qt implementations of the platform services.

#include "framework/file_prompt.h"
#include "framework/services.h"

#include <QPointer>
#include <QString>
#include <QTextBrowser>
class QAbstractFileIconProvider;
class QFileDialog;
class QWidget;

namespace framework {

// A warning box captioned with the program's name, modal to `parent`.
class QtMessageBox : public MessageBox {
public:
    QtMessageBox(QWidget* parent, QString caption);
    void SetParent(QWidget* parent) { parent_ = parent; }
    void ShowMessage(std::string_view text) override;

private:
    QPointer<QWidget> parent_;
    QString caption_;
};

// The file dialog, modal to `parent`. It lists folders and regular files only, and an "All
// Files (*.*)" entry keeps its text but matches names without a dot too. It never opens a file
// to show it (FileKindIconProvider), so no path typed into it can block the window. A name
// whose folder does not exist, where the request forbids it, is refused with a message and
// asked again.
class QtFilePrompt : public FilePrompt, public FilterChoice {
public:
    explicit QtFilePrompt(QWidget* parent);
    std::optional<std::string> Ask(const FilePromptRequest& request) override;
    std::optional<std::size_t> ChosenFilter() const override { return chosenFilter_; }

    // Sets up `dialog` for `request` as Ask shows it, with `icons` (which must outlive it)
    // for its icons and type names.
    static void Configure(QFileDialog& dialog, const FilePromptRequest& request,
                          QAbstractFileIconProvider& icons);

private:
    QPointer<QWidget> parent_;
    std::optional<std::size_t> chosenFilter_;
};

class QtClipboardText : public ClipboardText {
public:
    bool SetText(const std::string& text) override;
};

// Shows the help document in a simple browser window of the program itself, so that help
// needs no outside viewer and never blocks the user-interface thread.
class QtHelpWindow : public HelpService {
public:
    explicit QtHelpWindow(QWidget* parent);
    ~QtHelpWindow() override;
    bool ShowHelp(const std::string& path) override;
    QTextBrowser* browser() const { return browser_; }

private:
    QPointer<QWidget> parent_;
    QPointer<QTextBrowser> browser_;
};

} // namespace framework

#pragma once
// Where dialogs send their validation messages. The standard presenter shows a modal warning
// box; tests install a recorder so that nothing modal ever opens.

#include <QString>

class QWidget;

namespace framework::dialogs {

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows `text` to the user; returns when the user has seen it.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
};

// The process-wide presenter over a modal message box with an exclamation icon.
MessagePresenter& StandardMessages();

} // namespace framework::dialogs

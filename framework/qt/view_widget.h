#pragma once
// A window that shows a document: a QWidget that is one of the document's views. It learns of
// changes through OnUpdate hints, takes the commands of its window first and reports keyboard
// focus changes.

#include "framework/document.h"

#include <QWidget>

namespace framework {

class ViewWidget : public QWidget, public View {
    Q_OBJECT

public:
    explicit ViewWidget(Document& document, QWidget* parent = nullptr);
    ~ViewWidget() override;

    Document& document() const { return document_; }

    // Runs once when the view's window has been created; updates with hint 0 by default.
    virtual void OnInitialUpdate();
    // A command of the main window while this view's window is active. Returns true when the
    // view handled it; unhandled commands go on to the frame and the application.
    virtual bool HandleCommand(int commandId);

signals:
    void focusGained(framework::ViewWidget* view);
    void focusLost(framework::ViewWidget* view);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Document& document_;
};

} // namespace framework

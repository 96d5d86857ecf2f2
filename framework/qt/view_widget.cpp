/*
 * Keeps a widget in its document's list of views from construction to destruction, so the document
 * must outlive it, and turns focus events into signals.
 */
#include "framework/qt/view_widget.h"

#include <QFocusEvent>

namespace framework {

ViewWidget::ViewWidget(Document& document, QWidget* parent) : QWidget(parent), document_(document) {
    // By default a plain QWidget takes no focus from Tab or a click.
    setFocusPolicy(Qt::StrongFocus);
    document_.AddView(*this);
}

ViewWidget::~ViewWidget() {
    document_.RemoveView(*this);
}

void ViewWidget::OnInitialUpdate() {
    OnUpdate(document_, 0);
}

bool ViewWidget::HandleCommand(int) {
    return false;
}

void ViewWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    emit focusGained(this);
}

void ViewWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    emit focusLost(this);
}

} // namespace framework

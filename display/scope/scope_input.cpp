// The scope view's keys, mouse buttons and focus.

#include "core/acquisition_cycle.h"
#include "core/run_state.h"
#include "display/scope/quivex_view.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>

namespace display {

namespace {
// Gives nullopt for a key that is no arrow, which lets keyPressEvent go on to its character test.
std::optional<ArrowKey> ArrowOf(int key) {
    switch (key) {
    case Qt::Key_Left:
        return ArrowKey::Left;
    case Qt::Key_Up:
        return ArrowKey::Up;
    case Qt::Key_Right:
        return ArrowKey::Right;
    case Qt::Key_Down:
        return ArrowKey::Down;
    default:
        return std::nullopt;
    }
}
} // namespace

void CQuivexView::keyPressEvent(QKeyEvent* event) {
    if (const std::optional<ArrowKey> arrow = ArrowOf(event->key())) {
        // An arrow key is accepted even when MoveActiveCursor returns false, so it never reaches
        // the base class; a false return only saves the redraw.
        if (picture_.cursors.MoveActiveCursor(*arrow)) {
            UpdateSelf(core::kHintRedraw);
        }
        event->accept();
        return;
    }
    // Characters: what the key types, without Control or Alt (those are commands).
    const Qt::KeyboardModifiers commandKeys =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = event->text();
    // Shift is left out of commandKeys, so a capital S passes; a key that yields no text, such as
    // a function key, fails the size test and goes to the base class.
    if ((event->modifiers() & commandKeys) == 0 && text.size() == 1) {
        switch (text.at(0).unicode()) {
        case u' ':
            services_.cycle.RunStop();
            event->accept();
            return;
        case u'S':
        case u's':
            services_.cycle.SingleSweep();
            event->accept();
            return;
        case u'Y':
        case u'y':
            ToggleXYMode();
            event->accept();
            return;
        default:
            break;
        }
    }
    ScrollingView::keyPressEvent(event);
}

void CQuivexView::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) {
        ScrollingView::mousePressEvent(event);
        return;
    }
    const int k = button == Qt::LeftButton ? 0 : 1;
    ScopeFields& f = picture_.fields;
    f.activeCursor = static_cast<int16_t>(k);
    // Client point to graticule coordinates in the scrolled picture.
    const QPoint client = CanvasWidget().mapFrom(this, event->position().toPoint());
    // Takes the scroll position as it is at the click, since the subtraction below relies on it.
    // Scrolled down by 100, a click at client y 150 gives scrollOffset.y -100 and py = 150 - (top
    // - 100) = 250 - top.
    f.scrollOffset = {-ScrollPosition().x, -ScrollPosition().y};
    const int px = client.x() - (GraticuleRect.left + f.scrollOffset.x);
    const int py = client.y() - (GraticuleRect.top + f.scrollOffset.y);
    picture_.cursors.SetCursorFromPixel(k, px, py);
    picture_.cursors.ShowCursorStatus(k);
    UpdateSelf(core::kHintRedraw);
    // focusLost was set by focusOutEvent; clearing it here means later clicks ask for the focus
    // again only after another loss.
    if (f.focusLost != 0) {
        f.focusLost = 0;
        setFocus(Qt::MouseFocusReason);
    }
    event->accept();
}

void CQuivexView::focusInEvent(QFocusEvent* event) {
    // The frame's slot makes this document the active one and brings the bars into line.
    ScrollingView::focusInEvent(event);
    // Runs after the base class call, when this document is already the active one.
    RefreshCursorReadouts();
}

void CQuivexView::focusOutEvent(QFocusEvent* event) {
    ScrollingView::focusOutEvent(event);
    picture_.fields.focusLost = 1;
}

} // namespace display

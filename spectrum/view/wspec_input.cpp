// The spectrum view's keys, mouse buttons and focus.

#include "core/acquisition_cycle.h"
#include "core/run_state.h"
#include "spectrum/view/wspec_view.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>

namespace spectrum {

namespace {
// Any other key gives nullopt, which sends keyPressEvent on to the character commands and then to
// the base class.
std::optional<CursorKey> CursorKeyOf(int key) {
    switch (key) {
    case Qt::Key_Left:
        return CursorKey::Left;
    case Qt::Key_Up:
        return CursorKey::Up;
    case Qt::Key_Right:
        return CursorKey::Right;
    case Qt::Key_Down:
        return CursorKey::Down;
    default:
        return std::nullopt;
    }
}
} // namespace

void CWspecView::keyPressEvent(QKeyEvent* event) {
    if (const std::optional<CursorKey> key = CursorKeyOf(event->key())) {
        // A key press that moves nothing skips the redraw but is still accepted, so an arrow key
        // does not go on to ScrollingView's handler.
        if (picture_.cursors.MoveActiveCursor(*key)) {
            UpdateSelf(core::kHintRedraw);
        }
        event->accept();
        return;
    }
    // Characters: what the key types, without Control or Alt (those are commands).
    const Qt::KeyboardModifiers commandKeys =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = event->text();
    // Shift is not in the mask, hence both letter cases below. Keys that type no text, or more
    // than one character, go to the base class.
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
        case u'B':
        case u'b':
            // Mode 1 averages, 0 below goes back to instantaneous and -1 holds peaks. Each
            // restarts averaging and redraws, even when that mode is already in force.
            RestartAveraging(1);
            event->accept();
            return;
        case u'F':
        case u'f':
            RestartAveraging(0);
            event->accept();
            return;
        case u'P':
        case u'p':
            RestartAveraging(-1);
            event->accept();
            return;
        default:
            break;
        }
    }
    ScrollingView::keyPressEvent(event);
}

void CWspecView::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) {
        ScrollingView::mousePressEvent(event);
        return;
    }
    const int k = button == Qt::LeftButton ? 0 : 1;
    SpectrumFields& f = picture_.fields;
    f.activeCursor = static_cast<int16_t>(k);
    // Client point to plot coordinates in the scrolled picture.
    const QPoint client = CanvasWidget().mapFrom(this, event->position().toPoint());
    f.scrollOffset = {-ScrollPosition().x, -ScrollPosition().y};
    // scrollOffset is the negated scroll position. With the picture scrolled down by 100,
    // plotRect.top at 40 and a click at client y 90, py is 90 - (40 - 100) = 150, the distance
    // below the plot's top edge. A click above or left of the plot gives negative values, passed
    // on as they are.
    const int px = client.x() - (f.plotRect.left + f.scrollOffset.x);
    const int py = client.y() - (f.plotRect.top + f.scrollOffset.y);
    picture_.cursors.PlaceSpectrumCursor(k, px, py);
    picture_.cursors.ShowSpectrumCursorStatus(k);
    UpdateSelf(core::kHintRedraw);
    if (f.focusLost != 0) {
        f.focusLost = 0;
        // Gaining focus runs focusInEvent, which refreshes the readouts of both cursors, not just
        // the one placed.
        setFocus(Qt::MouseFocusReason);
    }
    event->accept();
}

void CWspecView::focusInEvent(QFocusEvent* event) {
    // The frame's slot makes this document the active one and brings the bars into line.
    ScrollingView::focusInEvent(event);
    picture_.cursors.ShowSpectrumCursorStatus(0);
    picture_.cursors.ShowSpectrumCursorStatus(1);
    UpdateSelf(core::kHintRedraw);
}

void CWspecView::focusOutEvent(QFocusEvent* event) {
    ScrollingView::focusOutEvent(event);
    // Remembered for the next mouse press or TakeFocusLost; focusInEvent leaves it set.
    picture_.fields.focusLost = 1;
}

} // namespace spectrum

// The keys, mouse buttons and focus of both instrument views.

#include "core/acquisition_cycle.h"
#include "core/run_state.h"
#include "display/instrument/instrument_view.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>

namespace display {

namespace {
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

void InstrumentView::keyPressEvent(QKeyEvent* event) {
    // Arrows come before the text test and are accepted even when the cursor cannot move, so they
    // do not reach ScrollingView. A redraw is asked for only after a real move.
    if (const std::optional<ArrowKey> arrow = ArrowOf(event->key())) {
        if (MoveActiveCursor(*arrow)) {
            UpdateSelf(core::kHintRedraw);
        }
        event->accept();
        return;
    }
    // Characters: what the key types, without Control or Alt (those are commands).
    const Qt::KeyboardModifiers commandKeys =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = event->text();
    // Keys that type nothing, such as Shift alone, have empty text and go on to the base class, as
    // do command combinations.
    if ((event->modifiers() & commandKeys) == 0 && text.size() == 1) {
        const char16_t key = text.at(0).unicode();
        // Stays true for the run keys; only HandleViewKey can turn it down, and the key then goes
        // to the base class.
        bool taken = true;
        if (key == u' ') {
            services_.cycle.RunStop();
        } else if (key == u'S' || key == u's') {
            services_.cycle.SingleSweep();
        } else {
            taken = HandleViewKey(key);
        }
        if (taken) {
            event->accept();
            return;
        }
    }
    ScrollingView::keyPressEvent(event);
}

void InstrumentView::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) {
        ScrollingView::mousePressEvent(event);
        return;
    }
    // The left button places cursor 0, the right button cursor 1.
    const int k = button == Qt::LeftButton ? 0 : 1;
    // Client point to plot coordinates in the scrolled picture.
    const QPoint client = CanvasWidget().mapFrom(this, event->position().toPoint());
    // Scrolling shifts the picture the other way, hence the minus signs. With the plot origin at x
    // = 40 and the view scrolled by 100, a press at client x = 70 is plot column 70 - (40 - 100) =
    // 130.
    const framework::Point scrollOffset{-ScrollPosition().x, -ScrollPosition().y};
    const framework::Point origin = PlotOrigin();
    PlaceCursor(
        k, scrollOffset,
        {client.x() - (origin.x + scrollOffset.x), client.y() - (origin.y + scrollOffset.y)});
    UpdateSelf(core::kHintRedraw);
    // Pairs with MarkFocusLost in focusOutEvent: the first press after a loss takes the keyboard
    // focus back.
    if (TakeFocusLost()) {
        setFocus(Qt::MouseFocusReason);
    }
    event->accept();
}

void InstrumentView::focusInEvent(QFocusEvent* event) {
    // The frame's slot makes this document the active one and brings the bars into line.
    ScrollingView::focusInEvent(event);
    // Comes after the base call, so both readouts are refreshed once the base class has dealt with
    // the focus change.
    RefreshCursorReadouts();
}

void InstrumentView::focusOutEvent(QFocusEvent* event) {
    ScrollingView::focusOutEvent(event);
    MarkFocusLost();
}

} // namespace display

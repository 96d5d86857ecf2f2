/*
 * Paints status bar panes from two caches: a pixmap of the empty pane and a table of laid-out
 * texts. ShowText stores a changed text and paints at once; paintEvent copies the pixmap and draws
 * the text over it. A resize drops the pixmap, and a font, palette or style change drops both
 * caches, so the next paint rebuilds what it needs. The panes are children of the bar, which
 * deletes them; StatusPanes only keeps pointers and must not be used after the bar is gone.
 */
#include "framework/qt/status_panes.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QStatusBar>

namespace framework {

namespace {
constexpr int kTextMargin = 2; // between the sunken frame and the text, each side
}

StatusPaneWidget::StatusPaneWidget(int indicatorId, const QString& sizingText, QWidget* parent)
    : QFrame(parent), indicatorId_(indicatorId) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setObjectName(QStringLiteral("pane%1").arg(indicatorId));
    // The pane fills its whole rectangle itself, so nothing behind it is repainted with it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QFontMetrics fm = fontMetrics();
    // Frame and margin count on both sides: with a frame 1 wide this is 2 * 1 + 2 * 2 = 6, so a
    // sizing text 40 wide gives a pane 46 wide.
    const int chrome = 2 * frameWidth() + 2 * kTextMargin;
    textHeight_ = fm.height();
    hint_ = QSize(fm.horizontalAdvance(sizingText) + chrome, textHeight_ + chrome);
    if (sizingText.isEmpty()) {
        // The hint is only as wide as the chrome here, so the layout is told to ignore it and may
        // give the pane any width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    } else {
        setFixedSize(hint_);
    }
}

void StatusPaneWidget::ShowText(std::string_view text) {
    const QString next = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (next == text_) {
        return; // the pane already shows it
    }
    text_ = next;
    // The acquisition step changes the text and goes on working; show it now.
    repaint();
}

// The reference points into the hash, so it is good only until the next call or a clear of the
// table.
const QStaticText& StatusPaneWidget::Prepared(const QString& text) {
    auto it = prepared_.find(text);
    if (it == prepared_.end()) {
        constexpr qsizetype kKeptTexts = 64;
        // Changing texts such as cursor positions would grow the table without limit; the 65th
        // distinct text empties it and starts again.
        if (prepared_.size() >= kKeptTexts) {
            prepared_.clear();
        }
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font());
        it = prepared_.insert(text, laidOut);
    }
    return *it;
}

void StatusPaneWidget::paintEvent(QPaintEvent*) {
    // A dropped pixmap has size 0 x 0, so it differs from the pane's size and is redrawn here.
    if (empty_.size() != size()) {
        empty_ = QPixmap(size());
        QPainter background(&empty_);
        background.fillRect(rect(), palette().window());
        drawFrame(&background);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, empty_);
    const QRect box = contentsRect().adjusted(kTextMargin, 0, -kTextMargin, 0);
    const QStaticText& laidOut = Prepared(text_);
    if (laidOut.size().width() > box.width()) {
        painter.setClipRect(box); // a long cursor text must not run over the frame
    }
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // Centres the line: a box 20 high and a text 16 high leave 2 above it.
    const int top = box.top() + (box.height() - textHeight_) / 2;
    painter.drawStaticText(box.left(), top, laidOut);
}

void StatusPaneWidget::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    empty_ = QPixmap();
}

void StatusPaneWidget::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        empty_ = QPixmap();
        prepared_.clear();
        textHeight_ = fontMetrics().height();
    }
}

StatusPanes::StatusPanes(QStatusBar& bar, const std::vector<PaneLayout>& layouts) {
    for (const PaneLayout& entry : layouts) {
        auto* pane = new StatusPaneWidget(entry.indicatorId, entry.sizingText, &bar);
        if (entry.sizingText.isEmpty()) {
            bar.addWidget(pane, 1);
        } else {
            bar.addPermanentWidget(pane);
        }
        panes_.push_back(pane);
    }
}

} // namespace framework

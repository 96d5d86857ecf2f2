#pragma once
// The indicator panes of a status bar. Each pane's width is the width of a sizing string in
// the status bar's font; the first pane takes the rest of the bar. The panes are sized once:
// a pane paints its own text, so a new text repaints that pane's rectangle at once and never
// lays out the bar or the window again (a label would ask for a new layout at every text).

#include "framework/status_pane.h"

#include <QFrame>
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <vector>

class QStatusBar;

namespace framework {

class StatusPaneWidget : public QFrame, public StatusPane {
    Q_OBJECT

public:
    // `sizingText` gives the pane's fixed width; empty: the pane stretches.
    StatusPaneWidget(int indicatorId, const QString& sizingText, QWidget* parent = nullptr);
    int IndicatorId() const { return indicatorId_; }
    const QString& text() const { return text_; }
    void ShowText(std::string_view text) override;
    QSize sizeHint() const override { return hint_; }
    QSize minimumSizeHint() const override { return hint_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const QStaticText& Prepared(const QString& text);

    int indicatorId_;
    QString text_;
    QSize hint_;
    int textHeight_ = 0;
    // The empty pane (background and sunken frame), drawn once per size; and the laid-out
    // texts the pane has shown, since the modes come back at every sweep.
    QPixmap empty_;
    QHash<QString, QStaticText> prepared_;
};

struct PaneLayout {
    int indicatorId;
    QString sizingText; // empty: the pane stretches
};

class StatusPanes {
public:
    // Adds one pane per entry to `bar`, in order.
    StatusPanes(QStatusBar& bar, const std::vector<PaneLayout>& layouts);
    int Count() const { return static_cast<int>(panes_.size()); }
    StatusPaneWidget& Pane(int index) const { return *panes_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<StatusPaneWidget*> panes_;
};

} // namespace framework

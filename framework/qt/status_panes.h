#pragma once
// The indicator panes of a status bar. Each pane's width is the width of a sizing string in
// the status bar's font; the first pane takes the rest of the bar. Setting a pane's text
// redraws it at once.

#include "framework/status_pane.h"

#include <QLabel>
#include <QString>
#include <vector>

class QStatusBar;

namespace framework {

class StatusPaneLabel : public QLabel, public StatusPane {
    Q_OBJECT

public:
    StatusPaneLabel(int indicatorId, QWidget* parent = nullptr);
    int IndicatorId() const { return indicatorId_; }
    void ShowText(std::string_view text) override;

private:
    int indicatorId_;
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
    StatusPaneLabel& Pane(int index) const { return *panes_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<StatusPaneLabel*> panes_;
};

} // namespace framework

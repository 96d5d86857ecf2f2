#include "framework/qt/status_panes.h"

#include <QFontMetrics>
#include <QStatusBar>

namespace framework {

StatusPaneLabel::StatusPaneLabel(int indicatorId, QWidget* parent)
    : QLabel(parent), indicatorId_(indicatorId) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setObjectName(QStringLiteral("pane%1").arg(indicatorId));
}

void StatusPaneLabel::ShowText(std::string_view text) {
    setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // The acquisition step changes the text and goes on working; show it now.
    repaint();
}

StatusPanes::StatusPanes(QStatusBar& bar, const std::vector<PaneLayout>& layouts) {
    for (const PaneLayout& entry : layouts) {
        auto* pane = new StatusPaneLabel(entry.indicatorId, &bar);
        if (entry.sizingText.isEmpty()) {
            bar.addWidget(pane, 1);
        } else {
            const int frame = 2 * pane->frameWidth() + 2 * pane->margin() + 4;
            pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(entry.sizingText) + frame);
            bar.addPermanentWidget(pane);
        }
        panes_.push_back(pane);
    }
}

} // namespace framework

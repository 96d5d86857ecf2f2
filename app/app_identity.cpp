/*
 * Builds the window icon from the SVG resource and registers the program's names with Qt.
 * QuivexIcon tries the resource as it is, tests it by asking for a pixmap, and falls back to
 * RenderedQuivexIcon when that pixmap is null. Both paths make pixmaps, so the application object
 * must exist first.
 */
#include "app/app_identity.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace app {

namespace {

const QString kIconResource = QStringLiteral(":/quivex.svg");

} // namespace

QIcon RenderedQuivexIcon() {
    QSvgRenderer renderer(kIconResource);
    QIcon icon;
    if (!renderer.isValid()) {
        return icon;
    }
    for (const int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        // A new QPixmap has undefined contents, so it is cleared before the picture is drawn over
        // it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // The painter lets go of the pixmap before the icon takes its copy.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon QuivexIcon() {
    // Without the icon engine plugin a QIcon of an SVG file draws nothing.
    QIcon icon(kIconResource);
    if (!icon.pixmap(32).isNull()) {
        return icon;
    }
    return RenderedQuivexIcon();
}

void SetApplicationIdentity() {
    QApplication::setOrganizationName(QStringLiteral("QUIVEX"));
    QApplication::setApplicationName(QStringLiteral("QUIVEX"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quivex"));
    QApplication::setWindowIcon(QuivexIcon());
}

} // namespace app

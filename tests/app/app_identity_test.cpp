// The program's desktop file name and its window icon, drawn from the resource both through
// the icon engine and rendered without it.

#include "app/app_identity.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace {

// Pixels the picture covers: the icon must draw something, not only have a size.
int OpaquePixels(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class AppIdentityTest : public QObject {
    Q_OBJECT
private slots:
    void iconDrawsAtEverySize_data() {
        QTest::addColumn<bool>("rendered");
        QTest::newRow("icon engine or fallback") << false;
        QTest::newRow("rendered without the engine") << true;
    }
    void iconDrawsAtEverySize() {
        QFETCH(bool, rendered);
        const QIcon icon = rendered ? app::RenderedQuivexIcon() : app::QuivexIcon();
        QVERIFY(!icon.isNull());
        for (const int size : {16, 32, 48, 64}) {
            const QPixmap pixmap = icon.pixmap(size);
            QCOMPARE(pixmap.size(), QSize(size, size));
            // More than a stray edge, less than a filled square.
            const int covered = OpaquePixels(pixmap);
            QVERIFY2(covered > size * size / 10 && covered < size * size,
                     qPrintable(QStringLiteral("%1 of %2 px covered at %3")
                                    .arg(covered).arg(size * size).arg(size)));
        }
    }

    void identityNamesTheDesktopEntryAndIconsEveryWindow() {
        app::SetApplicationIdentity();
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("quivex"));
        QCOMPARE(QApplication::applicationName(), QStringLiteral("QUIVEX"));
        QCOMPARE(QApplication::organizationName(), QStringLiteral("QUIVEX"));
        QVERIFY(!QApplication::windowIcon().pixmap(32).isNull());
        const QWidget window;
        QCOMPARE(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }
};

QTEST_MAIN(AppIdentityTest)
#include "app_identity_test.moc"

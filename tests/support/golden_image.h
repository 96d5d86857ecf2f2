/*
 * Loads the expected PNG, compares sizes and then colours, and gathers whatever went wrong into
 * one message that the single failure at the end reports. A match returns early, so the folder for
 * actual pictures is created and written only on a difference.
 */
#pragma once
// A rendered picture against the golden image `name`.png kept in the test's image folder. A
// difference fails the test and leaves the picture drawn in `actualFolder`;
// QUIVEX_REGENERATE_IMAGES=1 writes the golden image instead.

#include <QDir>
#include <QImage>
#include <QString>
#include <QtTest>

namespace testsupport {

inline void CompareWithGoldenImage(const QImage& actual, const QString& name,
                                   const QString& imageFolder, const QString& actualFolder) {
    const QString expectedPath = imageFolder + "/" + name + ".png";
    // Only the variable's presence counts, so setting it to 0 regenerates too.
    if (qEnvironmentVariableIsSet("QUIVEX_REGENERATE_IMAGES")) {
        QVERIFY2(actual.save(expectedPath, "PNG"), qPrintable("cannot write " + expectedPath));
        qInfo("wrote %s", qPrintable(expectedPath));
        return;
    }
    // A missing or unreadable file gives a null image, which stays null through the conversion and
    // is caught below.
    const QImage expected = QImage(expectedPath).convertToFormat(QImage::Format_RGB32);
    QString difference;
    if (expected.isNull()) {
        difference = "no image " + expectedPath + " (QUIVEX_REGENERATE_IMAGES=1 writes it)";
    } else if (expected.size() != actual.size()) {
        difference = QStringLiteral("size %1x%2, expected %3x%4")
                         .arg(actual.width())
                         .arg(actual.height())
                         .arg(expected.width())
                         .arg(expected.height());
    } else {
        int count = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < actual.height(); ++y) {
            for (int x = 0; x < actual.width(); ++x) {
                // The mask drops alpha: 0xFF102030 and 0x00102030 both compare as 0x102030.
                if ((actual.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF)) {
                    // The scan keeps counting after the first hit, which is the leftmost differing
                    // pixel of the topmost differing row.
                    if (count++ == 0) {
                        first = {x, y};
                    }
                }
            }
        }
        if (count == 0) {
            return;
        }
        difference = QStringLiteral("%1 pixels differ, the first at (%2, %3): #%4, expected #%5")
                         .arg(count)
                         .arg(first.x())
                         .arg(first.y())
                         .arg(actual.pixel(first) & 0xFFFFFF, 6, 16, QChar('0'))
                         .arg(expected.pixel(first) & 0xFFFFFF, 6, 16, QChar('0'));
    }
    // Saving an image does not create folders, so the path must exist first.
    QDir().mkpath(actualFolder);
    const QString actualPath = actualFolder + "/" + name + ".png";
    actual.save(actualPath, "PNG");
    QFAIL(qPrintable(name + ": " + difference + "; the picture drawn is " + actualPath));
}

} // namespace testsupport

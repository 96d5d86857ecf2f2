// The spectrum view's texts drawn over longer ones leave nothing behind: the cursor block and
// the side panel, rendered with the real fonts, whose blanks are narrower than letters.

#include "framework/qt/painter_surface.h"
#include "spectrum_rig.h"
#include "support/image_difference.h"

#include <QImage>
#include <QtTest>

using namespace spectrumtest;

namespace {

// Both X cursors give a band readout and a kHz value; then cursor 2 goes away, so that its
// value and the band readout give way to blanks.
void Change(SpectrumRig& rig, bool later) {
    if (!later) {
        rig.FillSine(0, 512, 40.5, 90);
        rig.picture().cursors.PlaceSpectrumCursor(0, 100, 50);
        rig.picture().cursors.PlaceSpectrumCursor(1, 400, 80);
    } else {
        rig.picture().cursors.PlaceSpectrumCursor(1, -500, -500);
    }
    rig.Sweep();
}

} // namespace

class SpectrumTextFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void shorterTextsLeaveNoLettersBehind() {
        // Drawn over the old texts, or with the new state from the start.
        const auto draw = [](bool over) {
            SpectrumRig rig; // one at a time: the scripted driver is the only one
            Change(rig, false);
            QImage image = over ? rig.Render() : QImage();
            const bool bandShown = rig.computation().bandShown() != 0;
            Change(rig, true);
            if (!over) {
                image = rig.Render();
            }
            framework::PainterSurface surface(image);
            rig.picture().labels.DrawSpectrumLabels(surface);
            return std::make_pair(image, bandShown && rig.computation().bandShown() == 0);
        };
        const auto [drawnOver, bandWentAway] = draw(true);
        const QImage drawnFresh = draw(false).first;
        QVERIFY(bandWentAway);
        // Beside the plot only: the cursor line in it is erased by the plot's own redraw.
        const framework::Rect plot = SpectrumRig().fields().plotRect;
        const QString difference = testsupport::ImageDifference(
            drawnOver, drawnFresh, [&plot](int x, int) { return x < plot.left || x > plot.right; });
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

QTEST_MAIN(SpectrumTextFieldsTest)
#include "spectrum_text_fields_test.moc"

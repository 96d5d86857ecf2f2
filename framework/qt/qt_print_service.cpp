/*
 * Runs the setup, print and preview dialogs over one shared printer and paints numbered pages
 * through a callback. Printing and preview both end in PaintPages, so they share the same page
 * loop and differ only in the printer passed to it.
 */
#include "framework/qt/qt_print_service.h"

#include "framework/qt/file_dialog_guard.h"
#include "framework/qt/painter_surface.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

namespace framework {

QtPrintService::QtPrintService(QWidget* parent, DialogRunner runDialog)
    : parent_(parent), printer_(QPrinter::HighResolution), runDialog_(std::move(runDialog)) {}

bool QtPrintService::ShowPrintSetupDialog() {
    QPageSetupDialog dialog(&printer_, parent_);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintService::ShowPrintDialog() {
    // Declared before the runner is tried, so it covers a supplied runner as well as QPrintDialog.
    const FileDialogGuard guard; // its Print To File browser
    if (runDialog_) {
        return runDialog_(printer_, parent_);
    }
    QPrintDialog dialog(&printer_, parent_);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintService::PaintPages(QPrinter& printer, int pageCount, const PagePainter& paint) {
    PainterSurface surface(printer);
    if (!surface.IsActive()) {
        return false;
    }
    const QRect drawable = printer.pageRect(QPrinter::DevicePixel).toRect();
    for (int page = 1; page <= pageCount; ++page) {
        // Painting starts on the first page, so three pages need only two newPage calls. A failure
        // here stops the job with the earlier pages already painted.
        if (page > 1 && !printer.newPage()) {
            return false;
        }
        PrintPage info{surface,
                       printer.logicalDpiX(),
                       printer.logicalDpiY(),
                       {drawable.width(), drawable.height()},
                       page};
        paint(info);
    }
    return true;
}

bool QtPrintService::PrintPages(int pageCount, const PagePainter& paint) {
    return PaintPages(printer_, pageCount, paint);
}

void QtPrintService::Preview(int pageCount, const PagePainter& paint) {
    const FileDialogGuard guard; // the print dialog the preview opens, and its file browser
    QPrintPreviewDialog preview(&printer_, parent_);
    // The preview may ask for the pages more than once, so paint must be repeatable. Capturing by
    // reference works because exec returns only after the dialog closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* printer) { PaintPages(*printer, pageCount, paint); });
    if (previewHook_) {
        previewHook_(preview);
    }
    preview.exec();
}

} // namespace framework

#pragma once
// Printing over QPrinter, QPrintDialog and QPrintPreviewDialog. The service owns the program's
// one QPrinter, so the choices of the print dialog and of Print Setup carry over from one
// print to the next; a printer set to QPrinter::PdfFormat with an output file prints to PDF.

#include "framework/print_service.h"

#include <QPointer>
#include <QPrinter>
#include <functional>

class QWidget;

namespace framework {

class QtPrintService : public PrintService {
public:
    // Runs the print dialog on the printer; true when the user accepted it.
    using DialogRunner = std::function<bool(QPrinter& printer, QWidget* parent)>;
    // Called with the preview dialog once it is set up, before it runs (tests close it).
    using PreviewHook = std::function<void(QWidget& preview)>;

    // An empty runner shows QPrintDialog.
    explicit QtPrintService(QWidget* parent, DialogRunner runDialog = {});
    QtPrintService(const QtPrintService&) = delete;
    QtPrintService& operator=(const QtPrintService&) = delete;

    QPrinter& Printer() { return printer_; }
    void SetParent(QWidget* parent) { parent_ = parent; }
    void SetPreviewHook(PreviewHook hook) { previewHook_ = std::move(hook); }

    bool ShowPrintSetupDialog() override;
    bool ShowPrintDialog() override;
    bool PrintPages(int pageCount, const PagePainter& paint) override;
    void Preview(int pageCount, const PagePainter& paint) override;

    // Draws the pages on any printer (the real one, or the preview's).
    static bool PaintPages(QPrinter& printer, int pageCount, const PagePainter& paint);

private:
    QPointer<QWidget> parent_;
    QPrinter printer_;
    DialogRunner runDialog_;
    PreviewHook previewHook_;
};

} // namespace framework

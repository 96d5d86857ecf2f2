// The spectrum view's Print and Print Preview: acquisition stops while a page may be drawn and
// resumes once when printing ends.

#include "core/acquisition_cycle.h"
#include "framework/qt/print_service.h"
#include "framework/qt/services.h"
#include "spectrum/view/wspec_view.h"

namespace spectrum {

namespace {
constexpr int kPages = 1;
}

void CWspecView::OnPrint() {
    framework::PrintService* printing = services_.printing;
    if (printing == nullptr) {
        return;
    }
    services_.cycle.BeginPrinting();
    if (!printing->ShowPrintDialog()) {
        services_.cycle.CancelPrinting();
        return;
    }
    const bool printed = printing->PrintPages(
        kPages, [this](framework::PrintPage& page) { picture_.PrintPage(page); });
    services_.cycle.EndPrinting();
    if (!printed && services_.messages != nullptr) {
        services_.messages->ShowMessage("Command failed.");
    }
}

void CWspecView::OnPrintPreview() {
    framework::PrintService* printing = services_.printing;
    if (printing == nullptr) {
        return;
    }
    services_.cycle.BeginPrinting();
    printing->Preview(kPages, [this](framework::PrintPage& page) { picture_.PrintPage(page); });
    services_.cycle.EndPrinting();
}

} // namespace spectrum

// The spectrum view's Print and Print Preview, drawn by its picture's print page.

#include "display/readout/view_printing.h"
#include "spectrum/view/wspec_view.h"

namespace spectrum {

void CWspecView::OnPrint() {
    display::PrintView(services_.cycle, services_.printing, services_.messages,
                       [this](framework::PrintPage& page) { picture_.PrintPage(page); });
}

void CWspecView::OnPrintPreview() {
    display::PreviewView(services_.cycle, services_.printing,
                         [this](framework::PrintPage& page) { picture_.PrintPage(page); });
}

} // namespace spectrum

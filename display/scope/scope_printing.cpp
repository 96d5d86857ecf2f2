// The scope view's Print and Print Preview, drawn by its picture's print page.

#include "display/readout/view_printing.h"
#include "display/scope/quivex_view.h"

namespace display {

void CQuivexView::OnPrint() {
    PrintView(services_.cycle, services_.printing, services_.messages,
              [this](framework::PrintPage& page) { picture_.PrintPage(page); });
}

void CQuivexView::OnPrintPreview() {
    PreviewView(services_.cycle, services_.printing,
                [this](framework::PrintPage& page) { picture_.PrintPage(page); });
}

} // namespace display

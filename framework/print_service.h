#pragma once
// Printing and print preview as a view asks for them: the print dialog, then its pages drawn
// on the printer chosen, or the same pages in a preview that redraws them as often as it
// needs. The Qt implementation is qt_print_service.h; the scriptable double is in
// service_doubles.h.

#include "framework/surface.h"

#include <functional>

namespace framework {

// One page to draw. The surface is open on the page in device units (identity mapping) with
// its origin at the top-left of the drawable area.
struct PrintPage {
    Surface& surface;
    int dotsPerInchX = 0;
    int dotsPerInchY = 0;
    Size drawable;  // the drawable area in device pixels
    int number = 1; // counted from 1
};

using PagePainter = std::function<void(PrintPage& page)>;

class PrintService {
public:
    virtual ~PrintService() = default;
    // Print Setup: the page and printer settings the next prints use; false when cancelled.
    virtual bool ShowPrintSetupDialog() = 0;
    // Shows the print dialog; false when the user cancels it.
    virtual bool ShowPrintDialog() = 0;
    // Draws `pageCount` pages on the printer the dialog set up. False when printing cannot
    // start (for example, the output file cannot be written).
    virtual bool PrintPages(int pageCount, const PagePainter& paint) = 0;
    // Shows the pages in a print preview and returns when the user closes it. `paint` runs
    // whenever the preview draws the pages, possibly many times.
    virtual void Preview(int pageCount, const PagePainter& paint) = 0;
};

} // namespace framework

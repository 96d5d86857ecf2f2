/*
 * Brackets the print service's work between the acquisition cycle's begin and end calls, and
 * returns before touching the cycle when there is no service.
 */
#include "display/readout/view_printing.h"

#include "core/acquisition_cycle.h"
#include "framework/services.h"

namespace display {

namespace {
constexpr int kPages = 1;
}

void PrintView(core::AcquisitionCycle& cycle, framework::PrintService* printing,
               framework::MessageBox* messages, const framework::PagePainter& paintPage) {
    if (printing == nullptr) {
        return;
    }
    cycle.BeginPrinting();
    if (!printing->ShowPrintDialog()) {
        cycle.CancelPrinting();
        return;
    }
    const bool printed = printing->PrintPages(kPages, paintPage);
    // Printing ends before the message is shown, whether or not the pages came out, so acquisition
    // is not held while the message waits for the user.
    cycle.EndPrinting();
    if (!printed && messages != nullptr) {
        messages->ShowMessage("Command failed.");
    }
}

void PreviewView(core::AcquisitionCycle& cycle, framework::PrintService* printing,
                 const framework::PagePainter& paintPage) {
    if (printing == nullptr) {
        return;
    }
    cycle.BeginPrinting();
    printing->Preview(kPages, paintPage);
    cycle.EndPrinting();
}

} // namespace display

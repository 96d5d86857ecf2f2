#pragma once
// Print and Print Preview of a view, the same for both views: acquisition holds from before
// the print dialog until printing ends (once, however often a preview redraws), a cancelled
// dialog lets it run on as before, and a printer that cannot start says "Command failed.".

#include "framework/print_service.h"

namespace core {
class AcquisitionCycle;
}

namespace framework {
class MessageBox;
}

namespace display {

void PrintView(core::AcquisitionCycle& cycle, framework::PrintService* printing,
               framework::MessageBox* messages, const framework::PagePainter& paintPage);
void PreviewView(core::AcquisitionCycle& cycle, framework::PrintService* printing,
                 const framework::PagePainter& paintPage);

} // namespace display

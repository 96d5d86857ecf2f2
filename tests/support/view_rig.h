#pragma once
// What a rig of either instrument view holds: the core test rig (program state, scripted
// driver, live document, acquisition cycle, setting operations) and recording doubles of the
// view's services. The view rigs of the scope and spectrum tests are built on it.

#include "display/instrument/view_services.h"
#include "framework/service_doubles.h"
#include "support/rig.h"

#include <map>
#include <string>
#include <string_view>

namespace testsupport {

struct ViewRig {
    coretest::Rig core;
    core::CQuivexDoc& live = *core.live;

    std::map<int, std::string> panes; // last text of each cursor pane, by its CursorPane value
    int paneWrites = 0;
    framework::RecordingClipboard clipboard;
    framework::ScriptedMessageBox messages;
    framework::ScriptedPrintService printing;

    display::ViewServices services{
        .state = core.state,
        .cycle = core.cycle,
        .log = &core.log,
        .operations = &core.ops,
        .setPaneText =
            [this](display::CursorPane pane, std::string_view text) {
                panes[static_cast<int>(pane)] = std::string(text);
                ++paneWrites;
            },
        .clipboard = &clipboard,
        .messages = &messages,
        .printing = &printing,
    };
};

} // namespace testsupport

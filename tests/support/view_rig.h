#pragma once
// What a rig of either instrument view holds: the core test rig (program state, scripted
// driver, live document, acquisition cycle, setting operations) and recording doubles of the
// view's services, and queries of what a view drew. The view rigs of the scope and spectrum
// tests are built on it.

#include "display/instrument/view_services.h"
#include "framework/recording_surface.h"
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

// Lines drawn with exactly this pen, from and to.
inline int CountLines(const framework::RecordingSurface& s, const framework::Pen& pen,
                      framework::Point from, framework::Point to) {
    int n = 0;
    for (const framework::DrawnPrimitive& p : s.OfKind(framework::DrawnPrimitive::Kind::Line)) {
        n += p.pen == pen && p.from == from && p.to == to ? 1 : 0;
    }
    return n;
}

// The last text drawn at exactly this point.
inline const framework::DrawnPrimitive* TextAt(const framework::RecordingSurface& s,
                                               framework::Point at) {
    const framework::DrawnPrimitive* found = nullptr;
    for (const framework::DrawnPrimitive& p : s.drawn) {
        if (p.kind == framework::DrawnPrimitive::Kind::Text && p.from == at) {
            found = &p;
        }
    }
    return found;
}

} // namespace testsupport

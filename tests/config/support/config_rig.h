#pragma once
// A fresh instrument (the core test rig, started with the type-1 test device) with the
// configuration commands, a scripted file prompt, window actions that replace the live
// document, and a scratch directory of real files.

#include "config/configuration_commands.h"
#include "config/configuration_text.h"
#include "support/rig.h"
#include "support/temp_dir.h"

#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace configtest {

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The values of a configuration text, one entry a line.
inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

class ScriptedPrompt : public framework::FilePrompt {
public:
    std::deque<std::optional<std::string>> answers; // nothing once empty: cancel
    std::vector<framework::FilePromptRequest> requests;

    std::optional<std::string> Ask(const framework::FilePromptRequest& request) override {
        requests.push_back(request);
        if (answers.empty()) {
            return std::nullopt;
        }
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Closing destroys the rig's live document; File New makes a fresh one that becomes live and
// active, as the window layer does.
class ReplacingWindows : public config::ConfigWindowActions {
public:
    explicit ReplacingWindows(coretest::Rig& rig) : rig_(rig) {}
    std::vector<std::string> log;

    void CloseLiveDocument() override {
        log.push_back("close");
        rig_.live->RemoveView(rig_.view);
        rig_.live.reset();
    }
    void NewLiveDocument() override {
        log.push_back("new");
        rig_.live = rig_.NewDocument();
        rig_.live->AddView(rig_.view);
        rig_.state.activeDocument = rig_.live.get();
    }

private:
    coretest::Rig& rig_;
};

struct ConfigRig {
    testsupport::TempDir dir;
    coretest::Rig rig;
    ScriptedPrompt prompt;
    ReplacingWindows windows{rig};
    std::vector<std::string> reported; // the lines the commands showed the user
    config::ConfigurationCommands commands{
        rig.state, rig.ops, prompt, windows,
        [this](const std::string& line) { reported.push_back(line); }};

    // Started as the program starts: all settings of the live document applied.
    ConfigRig() {
        rig.ApplyAll();
        rig.driver.calls.clear();
        rig.state.configFileName = dir / "oscope.cfg";
    }

    std::vector<std::string> LiveValues() const {
        return SplitLines(config::FormatConfiguration(*rig.live));
    }
};

// What a freshly started live document of the type-1 device holds.
inline const std::vector<std::string> kFreshValues = {
    "12", "500", "200000", "0", "0", "0", "0", "0", "30", "0", "1", // sweep
    "0",  "0",   "0",      "0", "1", "0", "1", "0", "0",  "0",      // channel 1
    "1",  "0",   "0",      "0", "1", "0", "1", "0", "0",  "0"};     // channel 2

// A set-up with every value away from its initial one, valid for the type-1 device.
inline const std::vector<std::string> kCustomValues = {
    "15",  "1000",  "20000", "0.5", "7", "1",   "2",  "-25",  "120",  "6",     "0",
    "0",   "20",    "1.5",   "1",   "2", "1",   "10", "3",    "1.02", "-0.05", "1",
    "-40", "-0.25", "1",     "0",   "3", "100", "7",  "0.98", "0.125"};

// The driver calls with which start-up brings the digitiser to a fresh document's settings;
// channel 1 joins the channels that were on before.
inline std::vector<std::string> FreshApplyCalls(bool channel2WasOn) {
    return {"set_count(500)",  "set_sweep(12)",
            "set_trig(0,0,0)", "set_trig(0,0,0)",
            "set_trig(0,0,0)", "set_sweep(12)",
            "set_vport(0,0)",  channel2WasOn ? "set_chans(3)" : "set_chans(1)",
            "set_acdc(0,0)",   "set_vport(1,0)",
            "set_chans(3)",    "set_acdc(1,0)"};
}

// The calls that reading kCustomValues into a fresh document makes, in file order.
inline const std::vector<std::string> kCustomLoadCalls = {
    "set_sweep(15)",     "set_count(1000)", "set_trig(1,0,0)", "set_trig(1,0,2)",
    "set_trig(1,-25,2)", "set_acdc(0,1)",   "set_chans(3)",    "set_vport(0,3)",
    "set_acdc(1,1)",     "set_chans(1)",    "set_vport(1,7)"};

} // namespace configtest

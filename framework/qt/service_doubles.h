/*
 * Test doubles that store what they are given in public vectors, in call order, and return at
 * once. A test fills in the answers first, runs the commands, then reads the vectors.
 */
#pragma once
// Scriptable doubles of the platform services, for tests: they record what they were asked
// and answer from a script.

#include "framework/file_prompt.h"
#include "framework/qt/services.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace framework {

class ScriptedMessageBox : public MessageBox {
public:
    std::vector<std::string> shown;
    void ShowMessage(std::string_view text) override { shown.emplace_back(text); }
};

class ScriptedFilePrompt : public FilePrompt {
public:
    std::vector<FilePromptRequest> requests;
    // Used from the front, one per request. A nullopt entry scripts a cancel between two chosen
    // paths.
    std::deque<std::optional<std::string>> answers; // cancel once empty
    std::optional<std::string> Ask(const FilePromptRequest& request) override {
        requests.push_back(request);
        // Calling front() on an empty deque is undefined, so this test has to come first.
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class RecordingClipboard : public ClipboardText {
public:
    std::vector<std::string> texts;
    bool opens = true;
    bool SetText(const std::string& text) override {
        // A refused text is not recorded: texts holds only what was accepted.
        if (!opens) {
            return false;
        }
        texts.push_back(text);
        return true;
    }
};

class RecordingHelp : public HelpService {
public:
    std::vector<std::string> opened;
    bool ShowHelp(const std::string& path) override {
        opened.push_back(path);
        return true;
    }
};

} // namespace framework

#pragma once
// Scriptable doubles of the platform services, for tests: they record what they were asked
// and answer from a script.

#include "framework/file_prompt.h"
#include "framework/print_service.h"
#include "framework/recording_surface.h"
#include "framework/services.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace framework {

class ScriptedMessageBox : public MessageBox {
public:
    std::vector<std::string> shown;
    void ShowMessage(std::string_view text) override { shown.emplace_back(text); }
};

class ScriptedFilePrompt : public FilePrompt, public FilterChoice {
public:
    std::vector<FilePromptRequest> requests;
    std::deque<std::optional<std::string>> answers; // cancel once empty
    std::deque<std::size_t> filterAnswers;          // the filter of each answer; 0 once empty
    std::function<void()> whileOpen;                // runs as if the user were looking at it
    std::optional<std::string> Ask(const FilePromptRequest& request) override {
        requests.push_back(request);
        if (whileOpen) {
            whileOpen();
        }
        chosen_.reset();
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        if (answer) {
            chosen_ = filterAnswers.empty() ? 0 : filterAnswers.front();
        }
        if (!filterAnswers.empty()) {
            filterAnswers.pop_front();
        }
        return answer;
    }
    std::optional<std::size_t> ChosenFilter() const override { return chosen_; }

private:
    std::optional<std::size_t> chosen_;
};

class RecordingClipboard : public ClipboardText {
public:
    std::vector<std::string> texts;
    bool opens = true;
    bool SetText(const std::string& text) override {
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

// Prints and previews on recording surfaces of a page of the given size and resolution.
class ScriptedPrintService : public PrintService {
public:
    bool acceptDialog = true;  // the print dialog's answer
    bool printerStarts = true; // false: PrintPages fails before drawing anything
    int previewPaints = 1;     // how often the preview draws its pages before it is closed
    int dotsPerInch = 600;
    Size drawable{4800, 6300};     // 8 x 10.5 inches at 600 dpi
    std::function<void()> onPaint; // runs before each page is drawn

    int setups = 0;
    int dialogs = 0;
    int previews = 0;
    std::vector<RecordingSurface> pages; // every page drawn, printed or previewed

    bool ShowPrintSetupDialog() override {
        ++setups;
        return true;
    }
    bool ShowPrintDialog() override {
        ++dialogs;
        return acceptDialog;
    }
    bool PrintPages(int pageCount, const PagePainter& paint) override {
        if (!printerStarts) {
            return false;
        }
        DrawPages(pageCount, paint);
        return true;
    }
    void Preview(int pageCount, const PagePainter& paint) override {
        ++previews;
        for (int i = 0; i < previewPaints; ++i) {
            DrawPages(pageCount, paint);
        }
    }

private:
    void DrawPages(int pageCount, const PagePainter& paint) {
        for (int n = 1; n <= pageCount; ++n) {
            if (onPaint) {
                onPaint();
            }
            RecordingSurface& surface = pages.emplace_back();
            PrintPage page{surface, dotsPerInch, dotsPerInch, drawable, n};
            paint(page);
        }
    }
};

} // namespace framework

#pragma once
// One replacement as a test sees it: its result, errno and the lines of its reports.

#include "framework/replace_file.h"

#include <cerrno>
#include <string>
#include <vector>

namespace frameworktest {

struct Outcome {
    bool ok = false;
    int error = 0;
    std::vector<std::string> lines;
};

inline Outcome Replace(const std::string& path, const std::string& bytes,
                       framework::ReplaceOptions options = {}) {
    Outcome outcome;
    options.report = [&](const framework::ReplaceReport& r) { outcome.lines.push_back(r.Line()); };
    outcome.ok = framework::ReplaceFileContents(path, bytes, options);
    outcome.error = outcome.ok ? 0 : errno;
    return outcome;
}

} // namespace frameworktest

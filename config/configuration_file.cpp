/*
 * Moves settings between a configuration file and the live document. Loading fetches the whole
 * text first and then gives it to ReadConfiguration, with the live document standing in as the
 * active one for the length of that call. Saving formats the live document and has the framework
 * replace the file's contents. Both work on the shared program state, whose configFileName they
 * set, and both return an outcome that counts as success only while it holds no failure.
 */
#include "config/configuration_file.h"

#include "config/configuration_check.h"
#include "config/configuration_text.h"
#include "config/regular_file.h"
#include "core/quivex_doc.h"
#include "framework/diagnostics.h"
#include "framework/replace_file.h"

namespace config {

using Kind = ConfigurationFailure::Kind;

std::variant<std::string, ConfigurationFailure> ReadConfigurationText(const std::string& path) {
    RegularFileRead read = ReadRegularFile(path, kLongestConfiguration);
    if (!read.ok) {
        return ConfigurationFailure{Kind::kRead, path, std::move(read.why)};
    }
    return std::move(read.text);
}

ConfigurationFile::ConfigurationFile(core::ProgramState& state, core::SettingOperations& operations)
    : state_(state), operations_(operations) {}

ConfigurationOutcome ConfigurationFile::LoadConfiguration(const std::string& path) {
    core::CQuivexDoc* const remembered = state_.activeDocument;
    state_.configFileName = path;
    core::CQuivexDoc* const live = state_.liveDocument;
    if (live == nullptr) {
        return {
            ConfigurationFailure{Kind::kRead, path, "there is no live document to read it into"}};
    }
    // Read before activeDocument is touched, so the early return below has nothing to restore.
    auto text = ReadConfigurationText(path);
    if (auto* failure = std::get_if<ConfigurationFailure>(&text)) {
        return {std::move(*failure)};
    }
    // The setting operations act only on the active document when it is the live one; the
    // file belongs to the live document whichever window has the focus.
    state_.activeDocument = live;
    std::optional<std::string> problem;
    // An exception has to put activeDocument back as well, or the rest of the program would go on
    // with the live document as the active one.
    try {
        problem = ReadConfiguration(std::get<std::string>(text), *live, operations_, state_);
    } catch (...) {
        state_.activeDocument = remembered;
        throw;
    }
    state_.activeDocument = remembered;
    if (problem) {
        return {ConfigurationFailure{Kind::kContent, path, std::move(*problem)}};
    }
    return {};
}

ConfigurationOutcome ConfigurationFile::SaveConfiguration(const std::optional<std::string>& path) {
    const core::CQuivexDoc* const live = state_.liveDocument;
    if (live == nullptr) {
        return {ConfigurationFailure{Kind::kWrite, path.value_or(state_.configFileName),
                                     "there is no live document to save"}};
    }
    if (path) {
        state_.configFileName = *path;
    }
    framework::ReplaceOptions options;
    // Filled from inside ReplaceFileContents through the callback, which holds it by reference.
    std::optional<ConfigurationFailure> failure;
    options.report = [&](const framework::ReplaceReport& report) {
        if (report.kind == framework::ReplaceReport::Kind::kFailure) {
            failure = ConfigurationFailure{Kind::kWrite, state_.configFileName, report.why};
        } else {
            framework::WriteDiagnostic(report.Line()); // written, but an owner or mode is lost
        }
    };
    // The call comes first in the condition, so the callback has already run when failure is
    // tested: a reported reason is kept, and the general wording serves only when none was given.
    if (!framework::ReplaceFileContents(state_.configFileName, FormatConfiguration(*live),
                                        options) &&
        !failure) {
        failure = ConfigurationFailure{Kind::kWrite, state_.configFileName, "it cannot be written"};
    }
    return {std::move(failure)};
}

} // namespace config

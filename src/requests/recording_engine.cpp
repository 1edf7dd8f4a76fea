/*
 * Implements a report engine that records calls instead of printing. Each setter, run and
 * discardSavedData first writes a history line through note, which throws any error registered
 * with failOn for that operation, and only then stores its value. The getters read that stored
 * state back. run counts itself and, when a host was given, opens a window with the last title
 * set.
 */
#include "requests/recording_engine.h"

#include <nlohmann/json.hpp>

#include "forms/recording_host.h"

namespace quarnel::requests {

namespace {
// Quoted as JSON strings, so blanks and quotes inside the texts stay visible.
std::string quoted(const std::string& text) { return nlohmann::json(text).dump(); }
}  // namespace

// Maps each preview switch to the lowercase name used in history lines, for example "group_tree".
std::string_view switchName(contract::PreviewSwitch which) {
    switch (which) {
        case contract::PreviewSwitch::PrintButton: return "print_button";
        case contract::PreviewSwitch::ExportButton: return "export_button";
        case contract::PreviewSwitch::SearchButton: return "search_button";
        case contract::PreviewSwitch::ZoomButton: return "zoom_button";
        case contract::PreviewSwitch::NavigationControls: return "navigation_controls";
        case contract::PreviewSwitch::CloseButton: return "close_button";
        case contract::PreviewSwitch::GroupTree: return "group_tree";
    }
    // Reached only for values outside the listed enumerators.
    return "unknown";
}

void RecordingEngine::note(const std::string& operation, std::string line) {
    // The line is recorded before the failure check, so a failing call still shows in the history
    // while the state update after note is skipped. A registered failure is not removed, so every
    // later call of that operation fails too.
    history_.push_back(std::move(line));
    if (auto it = failures_.find(operation); it != failures_.end()) throw it->second;
}

void RecordingEngine::failOn(std::string operation, QuarnelError error) {
    // A second failOn for the same operation replaces the earlier error.
    failures_.insert_or_assign(std::move(operation), std::move(error));
}

void RecordingEngine::logOnServer(const std::string& driver, const std::string& dataSource,
                                  const std::string& database, const std::string& user,
                                  const std::string& password) {
    // Texts are JSON-quoted, and the password is written as asterisks whatever its content.
    note("logOnServer", "logOnServer(" + quoted(driver) + ", " + quoted(dataSource) + ", " + quoted(database) +
                            ", " + quoted(user) + ", \"********\")");
    // Only whether the password was non-empty is kept.
    logOn_ = LogOn{driver, dataSource, database, user, !password.empty()};
}

void RecordingEngine::discardSavedData() { note("discardSavedData", "discardSavedData()"); }

void RecordingEngine::setReportFileName(const std::string& path) {
    note("setReportFileName", "setReportFileName(" + quoted(path) + ")");
    reportFile_ = path;
}

void RecordingEngine::setWindowTitle(const std::string& title) {
    note("setWindowTitle", "setWindowTitle(" + quoted(title) + ")");
    title_ = title;
}

void RecordingEngine::setWindowState(int state) {
    note("setWindowState", "setWindowState(" + std::to_string(state) + ")");
    windowState_ = state;
}

void RecordingEngine::setPreviewSwitch(contract::PreviewSwitch which, bool on) {
    note("setPreviewSwitch",
         "setPreviewSwitch(" + std::string(switchName(which)) + ", " + (on ? "true" : "false") + ")");
    // Setting a switch again overwrites its earlier state in the map.
    switches_[which] = on;
}

void RecordingEngine::setParameterField(int slot, const std::string& text) {
    note("setParameterField", "setParameterField(" + std::to_string(slot) + ", " + quoted(text) + ")");
    fields_[slot] = text;
}

std::string RecordingEngine::parameterField(int slot) const {
    auto it = fields_.find(slot);
    // An unset slot reads as an empty string, the same as a slot explicitly set to empty.
    return it == fields_.end() ? std::string{} : it->second;
}

void RecordingEngine::setSelectionFormula(const std::string& formula) {
    note("setSelectionFormula", "setSelectionFormula(" + quoted(formula) + ")");
    // Every formula is kept in order; the last one is what formula() returns.
    formulas_.push_back(formula);
}

std::optional<std::string> RecordingEngine::formula() const {
    // Empty only when no formula was sent; sending an empty formula still counts as sent.
    if (formulas_.empty()) return std::nullopt;
    return formulas_.back();
}

void RecordingEngine::run() {
    note("run", "run()");
    // The run is counted only when note did not throw.
    ++runs_;
    // With no host given, run opens no window.
    if (host_) host_->openWindow(title_);
}

long RecordingEngine::recordsPrinted() const { return recordCount; }

}  // namespace quarnel::requests

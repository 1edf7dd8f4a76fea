/*
 * Turns report runs into masked JSON lines, appends them to audit.log beside the error log, and
 * reads them back filtered. appendRunRecord builds the object with recordJson and hands it to
 * appendAuditLine, which serialises it and passes it to appendLogLine with the error log's size
 * limit. readRunRecords reads the rotated file before the live one so records come oldest first,
 * skipping lines that are not JSON. runRecordSummary formats one record for a listing and
 * tolerates missing or mistyped keys.
 */
#include "suite/run_audit.h"

#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "common/settings.h"
#include "logs/log_file.h"
#include "logs/secret_scrub.h"

namespace quarnel::suite {

// The switch names every enumerator; the return after it covers a value outside the four, which is
// reported as failed.
std::string_view outcomeName(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Printed: return "printed";
        case RunOutcome::NoData: return "no data";
        case RunOutcome::Stopped: return "stopped";
        case RunOutcome::Failed: return "failed";
    }
    return "failed";
}

// Derived from errorLogPath, so the audit follows the error log wherever the settings put it; for
// example, a log at /var/q/errors.log gives /var/q/audit.log.
std::string auditLogPath() {
    const std::filesystem::path errorLog(errorLogPath());
    return (errorLog.parent_path() / "audit.log").string();
}

namespace {

// Every free text goes through scrubSecrets; ids, counts and the duration are copied as they are.
nlohmann::json recordJson(const ReportRunRecord& r) {
    auto masked = [](const std::string& text) { return scrubSecrets(text); };
    nlohmann::json fields = nlohmann::json::array();
    for (const auto& [slot, text] : r.fields) fields.push_back({{"slot", slot}, {"text", masked(text)}});
    nlohmann::json exports = nlohmann::json::array();
    for (const auto& file : r.exports) exports.push_back(masked(file));
    // Negative counts (the -1 of "not counted" or "not paged") become JSON null rather than a
    // number, so runRecordSummary later prints "-" for them.
    const auto countOrNull = [](long n) { return n < 0 ? nlohmann::json(nullptr) : nlohmann::json(n); };
    // The error object is written only for Failed outcomes; any other run carries null even if
    // errorNumber was set.
    return {
        {"time", localTimeNow()},
        {"user_id", r.userId},
        {"user_name", masked(r.userName)},
        {"godown_id", r.godownId},
        {"godown_name", masked(r.godownName)},
        {"report", masked(r.reportKey)},
        {"report_file", masked(r.reportFile)},
        {"title", masked(r.title)},
        {"fields", std::move(fields)},
        {"formula", r.formula ? nlohmann::json(masked(*r.formula)) : nlohmann::json(nullptr)},
        {"records", countOrNull(r.records)},
        {"pages", countOrNull(r.pages)},
        {"duration_ms", r.durationMs},
        {"exports", std::move(exports)},
        {"outcome", std::string(outcomeName(r.outcome))},
        {"error", r.outcome == RunOutcome::Failed
                      ? nlohmann::json{{"number", r.errorNumber}, {"description", masked(r.errorDescription)}}
                      : nlohmann::json(nullptr)},
    };
}

// A record without a string time never matches, whatever the query. The since test compares the
// first ten characters of the time, its date part, as text with since->isoDate(), so a record
// whose day sorts before it is dropped.
bool matches(const nlohmann::json& record, const AuditQuery& query) {
    if (!record.is_object() || !record.contains("time") || !record["time"].is_string()) return false;
    if (query.since && record["time"].get<std::string>().substr(0, 10) < query.since->isoDate()) return false;
    // A missing user_id reads as -1 and a missing report as an empty string, so such records fail
    // a real filter on those fields.
    if (query.userId && record.value("user_id", -1) != *query.userId) return false;
    if (query.reportKey && record.value("report", std::string()) != *query.reportKey) return false;
    return true;
}

}  // namespace

// Rotation and the file handling are left to appendLogLine, with the same size limit as the error
// log, errorLogMaxBytes.
void appendAuditLine(const nlohmann::json& record, const std::string& path) {
    // Text from a database may not be valid UTF-8; replace rather than fail.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    appendLogLine(path, settings().errorLogMaxBytes, line, "RunAudit", "the audit log");
}

void appendRunRecord(const ReportRunRecord& record, const std::string& path) { appendAuditLine(recordJson(record), path); }

void appendRunRecord(const ReportRunRecord& record) { appendRunRecord(record, auditLogPath()); }

// A missing file simply yields no lines, because an ifstream that failed to open ends the getline
// loop at once. The .1 file is read first, so its older lines come before the live log's.
std::vector<nlohmann::json> readRunRecords(const std::string& path, const AuditQuery& query, long* unreadable) {
    std::vector<nlohmann::json> out;
    for (const std::string& file : {path + ".1", path}) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            // Blank lines are skipped silently and are not counted as unreadable.
            if (line.empty()) continue;
            // With exceptions turned off, parse returns a discarded value on bad input, such as a
            // line cut short, instead of throwing.
            auto record = nlohmann::json::parse(line, nullptr, false);
            if (record.is_discarded()) {
                if (unreadable) ++*unreadable;
                continue;
            }
            if (matches(record, query)) out.push_back(std::move(record));
        }
    }
    return out;
}

// A missing or mistyped text key prints as empty and a count as "-"; numbers are printed through
// dump, so a count appears as its JSON text.
std::string runRecordSummary(const nlohmann::json& r) {
    auto text = [&](const char* key) { return r.contains(key) && r[key].is_string() ? r[key].get<std::string>() : ""; };
    auto count = [&](const char* key) { return r.contains(key) && r[key].is_number() ? r[key].dump() : "-"; };
    std::string outcome = text("outcome");
    // The error's number and description are added to the outcome only when error is an object, so
    // runs with a null error show just the outcome word.
    if (r.contains("error") && r["error"].is_object()) {
        outcome += fmt::format(" (error {}: {})", r["error"].value("number", 0L),
                               r["error"].value("description", std::string()));
    }
    // Only string entries of exports are kept; the trailing "  wrote a, b" part appears only when
    // at least one remains.
    std::vector<std::string> exports;
    if (r.contains("exports") && r["exports"].is_array())
        for (const auto& e : r["exports"])
            if (e.is_string()) exports.push_back(e.get<std::string>());
    return fmt::format("{}  user {} {}  godown {}  {}  {}  records {}  pages {}  {} ms{}", text("time"),
                       count("user_id"), text("user_name"), count("godown_id"), text("report"), outcome,
                       count("records"), count("pages"), count("duration_ms"),
                       exports.empty() ? std::string() : fmt::format("  wrote {}", fmt::join(exports, ", ")));
}

}  // namespace quarnel::suite

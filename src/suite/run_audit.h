#pragma once
// The audit of report runs: one JSON line per run that OK started (who, where,
// which report with which criteria, what it printed and wrote, how it ended),
// kept beside the error log with the same care (owner-only file, rotation,
// passwords masked). It never goes to the suite's database: the component
// only reads there.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/datetime.h"

namespace quarnel::suite {

enum class RunOutcome { Printed, NoData, Stopped, Failed };
// "printed", "no data", "stopped", "failed".
std::string_view outcomeName(RunOutcome outcome);

struct ReportRunRecord {
    std::int16_t userId = 0;
    std::string userName;
    std::int16_t godownId = 0;
    std::string godownName;
    std::string reportKey;
    std::string reportFile;
    std::string title;
    std::vector<std::pair<int, std::string>> fields;  // parameter fields as sent, by slot
    std::optional<std::string> formula;                // the selection formula as sent
    long records = -1;                                 // -1: not counted
    int pages = -1;                                    // -1: not paged
    long long durationMs = 0;
    std::vector<std::string> exports;  // files written from the run
    RunOutcome outcome = RunOutcome::Printed;
    long errorNumber = 0;  // failed runs
    std::string errorDescription;
};

// audit.log in the error log's folder.
std::string auditLogPath();

// Appends one record of any kind as a line of the audit log at path (texts
// not valid UTF-8 replaced rather than failing the write). Fails with a
// QuarnelError naming the file when it cannot be written.
void appendAuditLine(const nlohmann::json& record, const std::string& path);

// Appends the record as one line; the texts are masked as the error log's.
// Fails with a QuarnelError naming the file when it cannot be written.
void appendRunRecord(const ReportRunRecord& record, const std::string& path);
void appendRunRecord(const ReportRunRecord& record);  // at auditLogPath()

struct AuditQuery {
    std::optional<DateTime> since;  // runs on or after this day
    std::optional<int> userId;
    std::optional<std::string> reportKey;
};

// The records of the log and its rotated predecessor, oldest first, that
// match the query. Lines that do not read as records (a write cut short) are
// left out and counted in `unreadable` when given.
std::vector<nlohmann::json> readRunRecords(const std::string& path, const AuditQuery& query, long* unreadable = nullptr);

// One line of a listing: time, user, godown, report, outcome, records, pages,
// duration and the files written.
std::string runRecordSummary(const nlohmann::json& record);

}  // namespace quarnel::suite

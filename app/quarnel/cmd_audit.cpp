// quarnel audit: lists the report runs of the audit log, oldest first.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/quarnel/commands.h"
#include "common/error.h"
#include "common/relative_date.h"
#include "suite/delivery_audit.h"
#include "suite/run_audit.h"

namespace quarnel::app {
namespace {

// An empty since or report and an unset user each mean no filter on that field.
struct AuditOptions {
    std::string since;
    std::optional<int> user;
    std::string report;
    bool json = false;
};

// Registers the subcommand and returns the action that runs once CLI11 has parsed the options. The
// options are shared so the action sees the values CLI11 filled in.
const RegisterCommand registerAudit{{[](CLI::App& app) -> std::function<int()> {
    auto options = std::make_shared<AuditOptions>();
    CLI::App* audit = app.add_subcommand("audit", "List the report runs recorded in the audit log");
    audit->add_option("--since", options->since,
                      "runs on or after DATE (YYYY-MM-DD, today, today-7, month-start, ...)")
        ->type_name("DATE");
    audit->add_option("--user", options->user, "runs of this user id")->type_name("N");
    audit->add_option("--report", options->report, "runs of this report key")->type_name("KEY");
    audit->add_flag("--json", options->json, "print one JSON object per line, as logged");
    return [options] {
        suite::AuditQuery query;
        if (!options->since.empty()) {
            // The date may be relative, counted from the day the command runs.
            query.since = resolveRelativeDate(options->since, DateTime::today());
            if (!query.since) {
                throw QuarnelError(errnum::InvalidProcedureCall, "quarnel audit",
                                   "--since wants a date such as 2026-03-01, today or today-7, not '" +
                                       options->since + "'");
            }
        }
        query.userId = options->user;
        // An empty --report sets no report filter.
        if (!options->report.empty()) query.reportKey = options->report;
        long unreadable = 0;
        // readRunRecords counts the lines it could not parse in unreadable instead of failing.
        for (const auto& record : suite::readRunRecords(suite::auditLogPath(), query, &unreadable)) {
            // --json prints each record as logged. Otherwise delivery records and run records each
            // get their own summary.
            std::cout << (options->json                        ? record.dump()
                          : suite::isDeliveryRecord(record) ? suite::deliveryRecordSummary(record)
                                                            : suite::runRecordSummary(record))
                      << "\n";
        }
        // Said apart from the listing, which scripts read: a record cut short
        // is a run the listing cannot show.
        if (unreadable > 0) {
            // Unreadable lines are reported on stderr, but the exit status stays 0.
            std::cerr << "quarnel: " << unreadable << (unreadable == 1 ? " line" : " lines")
                      << " of the audit log could not be read (a record cut short by a failed write)\n";
        }
        return 0;
    };
}}};

}  // namespace
}  // namespace quarnel::app

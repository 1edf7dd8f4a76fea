// quarnel batch: runs the report jobs of a TOML file one after another (for
// cron), one summary line per job; exit 0 when every job ran, 1 when any
// failed, 130 when SIGINT or SIGTERM stopped it.
#include <iostream>

#include "app/quarnel/batch_jobs.h"
#include "app/quarnel/commands.h"
#include "common/error.h"
#include "common/relative_date.h"

namespace quarnel::app {
namespace {

struct BatchOptions {
    std::string jobsFile;
    std::string today;
};

const RegisterCommand registerBatch{{[](CLI::App& app) -> std::function<int()> {
    auto options = std::make_shared<BatchOptions>();
    CLI::App* batch = app.add_subcommand("batch", "Run the report jobs of a TOML file one after another");
    batch->add_option("JOBS", options->jobsFile, "the jobs file (TOML)")->required()->type_name("JOBS.toml");
    batch->add_option("--today", options->today,
                      "the day relative dates and {date} count from (default: today), YYYY-MM-DD")
        ->type_name("DATE");
    return [options] {
        DateTime today = DateTime::today();
        if (!options->today.empty()) {
            const auto given = resolveRelativeDate(options->today, today);
            if (!given) {
                throw QuarnelError(errnum::InvalidProcedureCall, "quarnel batch",
                                   "--today wants a date as YYYY-MM-DD, not '" + options->today + "'");
            }
            today = *given;
        }
        const auto jobs = readBatchJobs(options->jobsFile, today);
        const BatchOutcome outcome = runBatchJobs(jobs, today, std::cout);
        if (outcome.stopped) return 130;
        return outcome.failed == 0 ? 0 : 1;
    };
}}};

}  // namespace
}  // namespace quarnel::app

#pragma once
// `quarnel batch JOBS.toml`: the reports a site runs on a schedule, one after
// another, each as `quarnel run --node KEY --set ... --out FILE` would run
// it. A failed job is reported and the next one runs.
#include <iosfwd>
#include <string>
#include <vector>

#include "app/quarnel/delivery_plan.h"
#include "app/quarnel/driver.h"
#include "common/datetime.h"

namespace quarnel::app {

struct BatchJob {
    std::string name;                  // for the summary line; the node when not given
    ContextOptions context;            // database, run context and node
    std::vector<std::string> criteria; // "CONTROL=VALUE" or "key:CONTROL=KEY", in order
    std::vector<std::string> outputs;  // files, {date} already put in
    DeliveryPlan delivery;             // printed and mailed once written
};

// Reads the jobs file. Dates (the process date, date pickers' values) may be
// relative to `today`; relative paths are taken from the file's folder.
// A file that does not read as jobs, or whose jobs share an output file,
// fails with a QuarnelError naming it (and both jobs).
std::vector<BatchJob> readBatchJobs(const std::string& path, const DateTime& today);

struct BatchOutcome {
    int failed = 0;        // jobs that failed (a stopped one among them)
    bool stopped = false;  // SIGINT or SIGTERM stopped a job; no later job ran
};

// Runs every job, printing one summary line each to out. A signal stops the
// job running: its files are not written, its line says so, and no further
// job runs.
BatchOutcome runBatchJobs(const std::vector<BatchJob>& jobs, const DateTime& today, std::ostream& out);

}  // namespace quarnel::app

/*
 * Reads a TOML jobs file into BatchJob values and runs them one after another. JobsFile copies the
 * [defaults] context into each [[job]] and resolves relative dates and paths against the run day
 * and the file's folder. It refuses unknown keys, a missing node or output, a bad delivery plan
 * and any output file two jobs share, all before any job runs. runBatchJobs then runs each job
 * through runJob with one shared RunControl, so a signal stops the job in progress and no later
 * job starts. It prints one summary line per job.
 */
#include "app/quarnel/batch_jobs.h"

#include <filesystem>
#include <ostream>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <toml++/toml.h>

#include "common/error.h"
#include "common/relative_date.h"
#include "app/quarnel/run_progress.h"
#include "engine/output/output_set.h"
#include "engine/run/report_document.h"
#include "entry/run_context.h"
#include "forms/form.h"
#include "reportwindow/frmnewreport.h"

namespace quarnel::app {

namespace {

namespace fs = std::filesystem;
constexpr const char* kSource = "quarnel batch";

// Holds the file path, the run day and the file's folder. Every parse helper reports through fail,
// so each message names the file and the place in it.
class JobsFile {
public:
    JobsFile(std::string path, const DateTime& today) : path_(std::move(path)), today_(today) {
        // fs::absolute resolves against the current directory at construction. Relative outputs
        // and db paths therefore land beside the jobs file, wherever the batch is started from.
        folder_ = fs::absolute(path_).parent_path();
    }

    // The message reads PATH: WHERE: WHAT, for example "jobs.toml: job 2: wants a text".
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw QuarnelError(errnum::InvalidProcedureCall, kSource, fmt::format("{}: {}: {}", path_, where, what));
    }

    // Accepts anything resolveRelativeDate does, such as today-7, and returns the ISO form, so the
    // job carries a fixed date.
    std::string date(const std::string& where, const std::string& text) const {
        const auto d = resolveRelativeDate(text, today_);
        if (!d) fail(where, "'" + text + "' is no date (YYYY-MM-DD, today, today-7, month-start, ...)");
        return d->isoDate();
    }

    std::string path(const std::string& text) const {
        // An absolute path is kept as written. A relative one is joined to the file's folder and
        // normalized, so "../out/a.pdf" loses its "..".
        return fs::path(text).is_absolute() ? text : (folder_ / text).lexically_normal().string();
    }

    std::string text(const std::string& where, const toml::node& node) const {
        if (const auto* s = node.as_string()) return s->get();
        // fail never returns, so no value is needed after it; the same holds in number and texts.
        fail(where, "wants a text");
    }

    int number(const std::string& where, const toml::node& node) const {
        if (const auto* n = node.as_integer()) return static_cast<int>(n->get());
        fail(where, "wants a whole number");
    }

    std::vector<std::string> texts(const std::string& where, const toml::node& node) const {
        std::vector<std::string> out;
        // A single text stands for a one-item list, so set = "X=1" and set = ["X=1"] read alike.
        // Each array item must itself be a text.
        if (const auto* one = node.as_string()) return {one->get()};
        const auto* list = node.as_array();
        if (!list) fail(where, "wants a text or a list of texts");
        for (const auto& item : *list) out.push_back(text(where, item));
        return out;
    }

    // The context keys a job shares with [defaults].
    bool readContext(const std::string& where, const std::string& key, const toml::node& node,
                     ContextOptions& c) const {
        // Returns false for a key it does not know, so the caller can try its own keys. db is
        // taken as a path and connect as plain text.
        if (key == "db") c.db = path(text(where, node));
        else if (key == "connect") c.connect = text(where, node);
        else if (key == "company") c.company = number(where, node);
        else if (key == "user") c.user = number(where, node);
        else if (key == "godown") c.godown = number(where, node);
        else if (key == "date") c.date = date(where, text(where, node));
        else if (key == "title") c.title = text(where, node);
        else return false;
        return true;
    }

    BatchJob job(std::size_t number, const toml::table& table, const ContextOptions& defaults) const {
        const std::string where = fmt::format("job {}", number);
        BatchJob job;
        // Defaults are copied first, so any context key the job gives overrides [defaults].
        job.context = defaults;
        for (const auto& [k, node] : table) {
            const std::string key(k.str());
            // Context keys are tried first, then job-only keys, then delivery keys. A key none of
            // them takes is an error.
            if (readContext(where, key, node, job.context)) continue;
            if (key == "name") job.name = text(where, node);
            else if (key == "node") job.context.node = text(where, node);
            else if (key == "set") job.criteria = texts(where, node);
            else if (key == "out") job.outputs = texts(where, node);
            else if (!readDeliveryKey(key, node, job.delivery, [&](const std::string& w) { fail(where, w); }))
                fail(where, "unknown key '" + key + "'");
        }
        if (job.context.node.empty()) fail(where, "names no report (node = \"KEY\")");
        if (job.outputs.empty()) fail(where, "names no output (out = \"FILE\")");
        // A job without a name is listed under its node key.
        if (job.name.empty()) job.name = job.context.node;
        // {date} is put in before the path is resolved, so the shared-output check compares the
        // final file names.
        for (auto& file : job.outputs) file = path(withDate(file));
        // A recipient mistyped is better told now than after the run.
        try {
            checkDeliveryPlan(job.delivery);
        } catch (const QuarnelError& e) {
            // The delivery error is rethrown with the job's place, so its message names the file
            // and the job number.
            fail(where, e.description());
        }
        return job;
    }

    std::string withDate(std::string file) const {
        const std::string today = today_.isoDate();
        // The search resumes after the inserted date, so every {date} is replaced and the date
        // text is never scanned again. "a-{date}-{date}.csv" gets the date twice.
        for (auto at = file.find("{date}"); at != std::string::npos; at = file.find("{date}", at + today.size()))
            file.replace(at, 6, today);
        return file;
    }

    std::vector<BatchJob> read() const {
        toml::table root;
        try {
            // toml::parse_file throws on bad syntax, and the error is turned into a QuarnelError
            // carrying the line where the parse failed.
            root = toml::parse_file(path_);
        } catch (const toml::parse_error& e) {
            throw QuarnelError(errnum::InvalidProcedureCall, kSource,
                               fmt::format("{} line {}: {}", path_, e.source().begin.line, e.description()));
        }
        ContextOptions defaults;
        // Only context keys are allowed under [defaults]; a job-only key such as out there counts
        // as an unknown key.
        if (const auto* d = root["defaults"].as_table()) {
            for (const auto& [k, node] : *d)
                if (!readContext("[defaults]", std::string(k.str()), node, defaults))
                    fail("[defaults]", "unknown key '" + std::string(k.str()) + "'");
        }
        // Any top-level table other than defaults and job is refused, so a misspelt [[jobs]] fails
        // instead of being ignored.
        for (const auto& [k, node] : root)
            if (k.str() != "defaults" && k.str() != "job") fail("the file", "unknown table '" + std::string(k.str()) + "'");
        std::vector<BatchJob> jobs;
        // A job key that is not an array yields no jobs and ends in the "holds no [[job]]" failure
        // below.
        if (const auto* list = root["job"].as_array()) {
            for (const auto& item : *list) {
                const auto* table = item.as_table();
                // Jobs are numbered from 1 in file order; jobs.size() + 1 is the number of the
                // item being read.
                if (!table) fail(fmt::format("job {}", jobs.size() + 1), "is not a table ([[job]])");
                jobs.push_back(job(jobs.size() + 1, *table, defaults));
            }
        }
        if (jobs.empty()) fail("the file", "holds no [[job]]");
        // This runs after every job is read, so shared outputs are refused before any report runs.
        refuseSharedOutputs(jobs);
        return jobs;
    }

private:
    // Two jobs (or one job twice) writing one file: the later would silently
    // replace the earlier, so none runs.
    void refuseSharedOutputs(const std::vector<BatchJob>& jobs) const {
        for (std::size_t a = 0; a < jobs.size(); ++a) {
            // b starts at a, so each pair of jobs is checked once and each job is also checked
            // against itself.
            for (std::size_t b = a; b < jobs.size(); ++b) {
                const auto& first = jobs[a].outputs;
                const auto& second = jobs[b].outputs;
                for (std::size_t i = 0; i < first.size(); ++i) {
                    // Within one job, j starts past i so a file is not matched with itself. A job
                    // with out = ["x.pdf", "x.pdf"] fails as job 1 and job 1.
                    for (std::size_t j = a == b ? i + 1 : 0; j < second.size(); ++j) {
                        if (!engine::sameTarget(first[i], second[j])) continue;
                        fail(fmt::format("job {} ({}) and job {} ({})", a + 1, jobs[a].name, b + 1, jobs[b].name),
                             fmt::format("both write '{}'; give each its own file", second[j]));
                    }
                }
            }
        }
    }

    std::string path_;
    DateTime today_;
    fs::path folder_;
};

// A date picker's value may be relative to the day the batch runs.
DriverAction resolved(DriverAction action, reportwindow::frmnewReport& window, const DateTime& today) {
    // Only Set actions on a control the window has are looked at; every other action passes
    // through unchanged.
    const forms::Control* control = action.kind == DriverAction::Kind::Set ? window.find(action.control) : nullptr;
    if (!control || control->kind() != forms::ControlKind::DatePicker) return action;
    // A value that does not resolve is left as written.
    if (auto d = resolveRelativeDate(action.value, today)) action.value = d->isoDate();
    return action;
}

// Who ran it, as the window's run context says, for the audit.
DeliveryContext deliveryContext(const BatchJob& job, const DateTime& today) {
    // The user comes from the process run context; the node and outputs come from the job.
    return {runContext().userId, job.context.node, today, job.outputs};
}

struct JobResult {
    std::string summary;  // after the job's name
    bool failed = false;
};

std::string stoppedSummary() { return fmt::format("STOPPED: {} Nothing was written.", engine::kRunStopped); }

// One job; control stops it (its files are then not written).
JobResult runJob(const BatchJob& job, const DateTime& today, const std::shared_ptr<engine::RunControl>& control) {
    try {
        std::vector<DriverAction> actions;
        // Every criterion is parsed before the session opens, so a malformed one fails the job
        // without opening the database.
        for (const auto& c : job.criteria) actions.push_back(component::parseCriterion(c));
        Session session(job.context);
        session.clickNode(job.context.node);
        // The node is clicked first, then each criterion is applied in order, with date picker
        // values resolved.
        for (const auto& action : actions) session.apply(resolved(action, session.window(), today));
        const DeliveryFiles files(job.delivery, job.outputs);
        const component::ReportRun run = component::runReportToFiles(session.headless(), files.all(), control);
        // A stop is taken as the cause when the engine reports Stopped, or when a stop was asked
        // for and nothing got written.
        const bool stopped = run.outcome == engine::RunOutcome::Stopped || (control->stopRequested() && run.written.empty());
        if (stopped) return {stoppedSummary(), true};
        // A missing document without a stop means the report never ran. The first file failure is
        // rethrown so the catch below reports it.
        if (!run.document) throw component::reportDidNotRun(session.headless());
        if (!run.failures.empty()) throw run.failures.front();
        // Delivery happens only after the files were written, and its results follow "; " in the
        // summary.
        const auto delivered = deliver(job.delivery, run, deliveryContext(job, today));
        const std::string sent = delivered.empty() ? "" : fmt::format("; {}", fmt::join(delivered, "; "));
        // No records is not a failure; the job just says nothing was written.
        if (run.records == 0) return {"no data, nothing written" + sent, false};
        return {fmt::format("printed {} records on {} pages, wrote {}{}", run.records, run.document->pageCount(),
                            fmt::join(files.own(run.written), ", "), sent),
                false};
    } catch (const QuarnelError& e) {
        // An error raised while a stop is pending is reported as stopped, not as a failure.
        if (control->stopRequested()) return {stoppedSummary(), true};
        return {fmt::format("FAILED: {} (error {}, {})", e.description(), e.number(), e.source()), true};
    } catch (const std::exception& e) {
        return {fmt::format("FAILED: {}", e.what()), true};
    }
}

// Messages on one line, whatever the text they quote holds.
std::string oneLine(std::string text) {
    // Carriage returns and line feeds become spaces, so a quoted error text cannot split a job's
    // summary across lines.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

std::vector<BatchJob> readBatchJobs(const std::string& path, const DateTime& today) {
    // Reads the whole file and runs all its checks at once; a bad file throws and no jobs come
    // back.
    return JobsFile(path, today).read();
}

BatchOutcome runBatchJobs(const std::vector<BatchJob>& jobs, const DateTime& today, std::ostream& out) {
    BatchOutcome outcome;
    // SIGINT and SIGTERM stop the job running, as they stop `quarnel run`,
    // and no job after it starts.
    auto control = std::make_shared<engine::RunControl>();
    // The signal handler lives for the whole batch and stops the one control each job is run with.
    const StopOnSignals signals(*control);
    // The stop is checked before each job, so after a signal no later job starts.
    for (std::size_t i = 0; i < jobs.size() && !control->stopRequested(); ++i) {
        const JobResult result = runJob(jobs[i], today, control);
        outcome.failed += result.failed ? 1 : 0;
        // std::endl flushes, so each line appears as its job ends.
        out << oneLine(fmt::format("job {} {}: {}", i + 1, jobs[i].name, result.summary)) << std::endl;
    }
    // This is read after the loop, so a signal during the last job still marks the batch as
    // stopped.
    outcome.stopped = control->stopRequested();
    return outcome;
}

}  // namespace quarnel::app

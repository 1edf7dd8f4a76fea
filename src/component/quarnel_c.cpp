// The C interface (quarnel/quarnel.h). Each call wires the component on first
// use, runs its body under one guard, and turns whatever went wrong into the
// thread's last error: nothing thrown inside ever crosses into the host.
#include "quarnel/quarnel.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "common/error.h"
#include "component/c_object.h"
#include "component/headless_window.h"
#include "component/wiring.h"
#include "engine/run/background_counts.h"
#include "entry/cls_quarnel.h"
#include "quarnel_version.h"
#include "logs/secret_scrub.h"

namespace {

using quarnel::QuarnelError;
namespace errnum = quarnel::errnum;

constexpr const char* kSource = "quarnel";

// A number of 0 with empty texts means that the thread's last call succeeded.
struct LastError {
    long number = 0;
    std::string source;
    std::string description;
};

LastError& lastError() {
    // There is one per thread, so each host thread reads the outcome of its own last call; the
    // getters' strings change at that thread's next guarded call.
    thread_local LastError error;
    return error;
}

void clearLastError() noexcept {
    LastError& e = lastError();
    e.number = 0;
    e.source.clear();
    e.description.clear();
}

// Keeps the failure being handled as the last error, its description without
// any password a connection string may have carried into it.
long keepCurrentError() noexcept {
    // Must run inside a catch handler, because currentErrorInfo describes the exception being
    // handled. A number of 0 becomes InvalidProcedureCall so that a failure never returns 0, and
    // an empty source becomes kSource.
    LastError& e = lastError();
    try {
        quarnel::ErrorInfo info = quarnel::currentErrorInfo();
        e.number = info.number != 0 ? info.number : errnum::InvalidProcedureCall;
        e.source = info.source.empty() ? kSource : info.source;
        try {
            e.description = quarnel::suite::scrubSecrets(info.description);
        } catch (...) {
            e.description = quarnel::suite::scrubSecrets(info.description, "");
        }
    } catch (...) {
        // Out of memory while describing the error: the number still says it.
        e.number = errnum::OutOfMemory;
        e.source.clear();
        e.description.clear();
    }
    return e.number;
}

template <class Body>
long guardedCall(Body&& body) noexcept {
    try {
        // Cleared first, so a call that succeeds leaves 0 behind; wiring sits inside the try, so a
        // failure to wire is reported like any other failure.
        clearLastError();
        quarnel::component::wireComponent();
        body();
        return 0;
    } catch (...) {
        return keepCurrentError();
    }
}

quarnel::clsQuarnel& objectOf(quarnel_cls* object) {
    // A null handle fails the call before anything is read.
    if (!object) throw quarnel::objectNotSet(kSource);
    return object->object;
}

QuarnelError nullArgument(const char* what) {
    return QuarnelError(errnum::InvalidUseOfNull, kSource, std::string("Invalid use of Null: ") + what);
}

std::string textOf(const char* text, const char* what) {
    if (!text) throw nullArgument(what);
    return text;
}

// The bounds are inclusive: for the company id, 32767 passes while 40000 fails with Overflow.
std::int32_t checkedRange(long value, long low, long high) {
    if (value < low || value > high) throw QuarnelError(errnum::Overflow, kSource, "Overflow");
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" {

const char* quarnel_version(void) { return QUARNEL_VERSION; }

quarnel_cls* quarnel_create(void) {
    quarnel_cls* object = nullptr;
    // object stays null when wiring or new throws, so a failed create returns null and leaves the
    // reason as the last error.
    guardedCall([&] { object = new quarnel_cls; });
    return object;
}

void quarnel_release(quarnel_cls* object) {
    guardedCall([&] { delete object; });
}

long quarnel_set_company_id(quarnel_cls* object, long company_id) {
    return guardedCall([&] {
        auto& c = objectOf(object);
        c.intCompanyID = static_cast<std::int16_t>(checkedRange(company_id, INT16_MIN, INT16_MAX));
    });
}

long quarnel_set_user_id(quarnel_cls* object, long user_id) {
    return guardedCall([&] {
        auto& c = objectOf(object);
        c.intUserID = checkedRange(user_id, INT32_MIN, INT32_MAX);
    });
}

long quarnel_set_godown_id(quarnel_cls* object, long godown_id) {
    return guardedCall([&] {
        auto& c = objectOf(object);
        c.intGodownId = checkedRange(godown_id, INT32_MIN, INT32_MAX);
    });
}

long quarnel_set_msgbox_title(quarnel_cls* object, const char* title) {
    return guardedCall([&] {
        auto& c = objectOf(object);
        c.MsgBoxTitle = textOf(title, "the message-box title");
    });
}

long quarnel_set_process_date(quarnel_cls* object, const char* iso_date) {
    return guardedCall([&] {
        auto& c = objectOf(object);
        auto date = quarnel::DateTime::parseIso(textOf(iso_date, "the process date"));
        // Text that cannot be parsed and a parsed date that is not valid are refused alike.
        if (!date || !date->valid()) {
            throw QuarnelError(errnum::TypeMismatch, kSource, "Type mismatch: the process date must read YYYY-MM-DD");
        }
        c.ProcessDate = *date;
    });
}

long quarnel_set_adocon(quarnel_cls* object, const char* connection) {
    return guardedCall([&] {
        auto& c = objectOf(object);
        const std::string text = textOf(connection, "the connection");
        auto opened = std::make_shared<quarnel::db::Connection>();
        // Text containing '=' is opened as a connection string, and any other text as a SQLite
        // file; the object's connection is replaced only after the open succeeds.
        if (text.find('=') != std::string::npos) {
            opened->open(text);
        } else {
            opened->openSqlite(text);
        }
        c.setAdocon(std::move(opened));
    });
}

long quarnel_show(quarnel_cls* object) {
    return guardedCall([&] { objectOf(object).Show(); });
}

long quarnel_run_report(quarnel_cls* object, const char* report_key, const char* const* criteria,
                        size_t criteria_count, const char* out_path, long* records) {
    // Set before the guard, so records reads -1 after any failure; it receives the count only at
    // the end of a body that succeeded.
    if (records) *records = -1;
    return guardedCall([&] {
        auto& c = objectOf(object);
        const std::string key = textOf(report_key, "the report key");
        const std::string path = textOf(out_path, "the output file");
        // A null array is accepted only with a count of 0.
        if (criteria_count > 0 && !criteria) throw nullArgument("the criteria");
        std::vector<quarnel::component::DriverAction> actions;
        // Every criterion is parsed before the window opens, so a malformed one fails without
        // showing the window.
        for (size_t i = 0; i < criteria_count; ++i)
            actions.push_back(quarnel::component::parseCriterion(textOf(criteria[i], "a criterion")));

        // Its destructor unloads the window and puts back the previous host and observer, whether
        // the body returns or throws.
        quarnel::component::HeadlessWindow window(c);
        window.clickNode(key);
        for (const auto& action : actions) window.apply(action);
        const auto run = quarnel::component::runReportToFiles(window, {path});
        // No document means that OK produced no report. With one file, failures holds at most that
        // file's error. A report with no records writes nothing and succeeds with records 0.
        if (!run.document) throw quarnel::component::reportDidNotRun(window);
        if (!run.failures.empty()) throw run.failures.front();
        if (records) *records = run.records;
    });
}

long quarnel_last_error(void) { return lastError().number; }

const char* quarnel_last_error_source(void) { return lastError().source.c_str(); }

const char* quarnel_last_error_description(void) { return lastError().description.c_str(); }

// A count that goes on after a preview is code of this library running on a
// thread of its own: the library stays while one runs, even with no object.
int quarnel_can_unload(void) {
    try {
        // The library stays loaded while any object lives or a background count runs; any throw
        // answers 0, which keeps it loaded.
        if (quarnel::liveClsQuarnelObjects() != 0) return 0;
        return quarnel::engine::BackgroundCounts::instance().idle() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // extern "C"

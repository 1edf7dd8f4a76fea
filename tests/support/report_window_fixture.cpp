/*
 * Opens the report window on the demo data through clsQuarnel::Show with a RecordingHost. SetUp
 * binds the component's session to the thread, swaps in the test host and an observer that appends
 * each ErrorReport to errors, then opens the window. TearDown unloads any windows left above the
 * report window and undoes these steps in reverse. DemoCopy gives a throwaway SQLite copy of the
 * demo file with extra SQL applied.
 */
#include "support/report_window_fixture.h"

#include <sqlite3.h>

#include <atomic>
#include <filesystem>

#include <unistd.h>

#include "common/settings.h"
#include "entry/cls_quarnel.h"
#include "entry/run_context.h"
#include "forms/form.h"
#include "reportwindow/frmnewreport.h"
#include "support/demo_db.h"

namespace quarnel::testing {

DemoCopy::DemoCopy(const std::string& sql) {
    // The counter is atomic so copies made on different threads get distinct names, and the pid
    // keeps parallel test executables apart.
    static std::atomic<int> counter{0};
    path_ = (std::filesystem::temp_directory_path() /
             ("quarnel-window-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".db"))
                .string();
    std::filesystem::copy_file(demoDatabasePath(), path_, std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    // Failures are reported with ADD_FAILURE rather than thrown, so the test goes on and fails at
    // its end.
    if (sqlite3_open(path_.c_str(), &db) != SQLITE_OK) ADD_FAILURE() << "cannot open " << path_;
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        ADD_FAILURE() << "SQL failed: " << (message ? message : "?") << "\n" << sql;
        sqlite3_free(message);
    }
    sqlite3_close(db);
}

DemoCopy::~DemoCopy() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

namespace {
void recordError(const ErrorReport& report, void* user) {
    // user is the address of the fixture's errors vector, as registered in SetUp.
    static_cast<std::vector<ErrorReport>*>(user)->push_back(report);
}
}  // namespace

void ReportWindowTest::SetUp() {
    bound_ = std::make_unique<SessionScope>(component_.session());
    // The previous host is saved first so TearDown can put it back.
    previousHost_ = &uiHost();
    setUiHost(host);
    setErrorObserver(&recordError, &errors);
    open();
}

// At most eight windows above the report window are unloaded, so one that will not close cannot
// loop forever.
void ReportWindowTest::TearDown() {
    // A window the test opened over the report window (the item lookup) goes first.
    for (int n = 0; n < 8 && host.activeForm() && host.activeForm() != &window(); ++n) host.activeForm()->unload();
    window().unload();
    setErrorObserver(nullptr, nullptr);
    setUiHost(*previousHost_);
    bound_.reset();
}

void ReportWindowTest::open(const WindowContext& context, const std::string& databasePath) {
    // An empty path means the demo world on the backend under test.
    const std::string location = databasePath.empty() ? demoLocation() : databasePath;
    settings().useOneDatabase(location);
    reportwindow::openReportWindowOnShow();

    auto connection = std::make_shared<db::Connection>();
    connection->openLocation(location);
    clsQuarnel& component = component_;
    component.intCompanyID = context.company;
    component.intUserID = context.user;
    component.intGodownId = context.godown;
    component.ProcessDate = context.processDate;
    component.MsgBoxTitle = context.title;
    component.setAdocon(connection);
    component.Show();
}

std::set<std::string> ReportWindowTest::shownCriteria() {
    std::set<std::string> out;
    const forms::Control* panel = &window()["pctcriterias"];
    for (const auto& c : window().controls()) {
        bool inside = false;
        // Walks every container up to the top, so controls nested deeper inside the panel count
        // too.
        for (const forms::Control* p = c->container(); p; p = p->container()) inside = inside || p == panel;
        if (inside && c->kind() != forms::ControlKind::PictureBox && c->shown()) out.insert(c->name());
    }
    return out;
}

std::vector<std::string> ReportWindowTest::procedures() const {
    std::vector<std::string> out;
    for (const auto& e : errors) out.push_back(e.procedure);
    return out;
}

std::vector<std::string> firstColumn(const std::string& sql) {
    std::vector<std::string> out;
    auto rs = runContext().connection->execute(sql);
    for (; !rs->eof(); rs->moveNext()) out.push_back(rs->field(0).toText());
    return out;
}

}  // namespace quarnel::testing

// quarnel window: the demo host. Opens the report window on screen on a
// database (the demo database by default) through clsQuarnel::Show with the
// run context from the options, and returns when the user closes it. --node,
// --set and --key act on the window once it is on screen; --screenshot saves
// a picture of it and closes it.
#include <iostream>

#include "app/quarnel/commands.h"
#include "app/quarnel/driver.h"

#ifdef QUARNEL_WITH_QT
#include <QApplication>
#include <exception>

#include "common/error.h"
#include "common/settings.h"
#include "demo/demo_context.h"
#include "entry/cls_quarnel.h"
#include "entry/run_context.h"
#include "forms/form.h"
#include "qt/form_view.h"
#include "qt/qt_host.h"
#include "qt/screen_display.h"
#include "qt/screen_host.h"
#include "reportwindow/frmnewreport.h"
#endif

namespace quarnel::app {
namespace {

// Exit code when there is no display to show the window on; scripts/demo
// then runs the report window headlessly instead.
constexpr int kNoDisplayExit = 3;

struct WindowOptions {
    ContextOptions context;
    std::string screenshot;
};

#ifdef QUARNEL_WITH_QT

constexpr const char* kCommand = "quarnel window";

DateTime processDateOf(const ContextOptions& o) {
    if (o.date.empty()) return demo::kDemoProcessDate;
    auto date = DateTime::parseIso(o.date);
    if (!date || !date->valid() || o.date.size() != 10) {
        throw QuarnelError(errnum::InvalidProcedureCall, kCommand, "--date wants a date as YYYY-MM-DD, not '" + o.date + "'");
    }
    return *date;
}

// What a user does once the window is there: the node click, then --set and
// --key in their order; then the picture, which closes the window.
void actOnScreen(forms::Form& window, qt::FormView& view, const WindowOptions& o) {
    const ContextOptions& c = o.context;
    if (!c.node.empty()) {
        forms::Control& tree = window["tvwReport"];
        if (!tree.findNode(c.node)) {
            throw QuarnelError(errnum::InvalidProcedureCall, kCommand,
                               "the report tree has no node '" + c.node + "' (not in the catalogue, or not in this user's rights)");
        }
        tree.clickNode(c.node);
    }
    for (const DriverAction& action : c.actions) {
        if (action.kind == DriverAction::Kind::Set) applySet(window, action.control, action.value);
        else applyKey(window, action.control, action.value);
    }
    if (o.screenshot.empty()) return;
    QApplication::processEvents();
    if (!view.grab().save(QString::fromStdString(o.screenshot), "PNG")) {
        throw QuarnelError(errnum::PathNotFound, kCommand, "cannot write the picture " + o.screenshot);
    }
    window.unload();
}

int runWindow(const WindowOptions& o) {
    if (!qt::displayAvailable()) {
        std::cerr << qt::noDisplayMessage() << "\n";
        return kNoDisplayExit;
    }
    const ContextOptions& c = o.context;
    std::string path = c.db;
    if (path.empty()) {
        path = demo::defaultDemoDatabasePath();
        demo::ensureDemoDatabase(path);
    }
    // The one file serves as the host's connection, the engine's data source
    // and the window's own connection.
    Settings& s = settings();
    s.dataSources[s.adminDataSource] = path;
    s.dataSources[s.windowConnectionString] = path;
    auto connection = std::make_shared<db::Connection>();
    connection->openSqlite(path);

    clsQuarnel component;
    component.setAdocon(connection);
    component.intCompanyID = toInt16Checked(c.company.value_or(demo::kDemoCompanyId), "--company");
    component.intUserID = c.user.value_or(demo::kDemoUserId);
    component.intGodownId = c.godown.value_or(demo::kDemoGodownId);
    component.ProcessDate = processDateOf(c);
    component.MsgBoxTitle = c.title.value_or(demo::kDemoMsgBoxTitle);

    qt::QtHost& host = qt::installScreenHost();
    std::exception_ptr failure;
    host.onShown = [&](forms::Form& form, qt::FormView& view) {
        if (&form != &reportwindow::reportWindow()) return;
        try {
            actOnScreen(form, view, o);
        } catch (...) {
            failure = std::current_exception();
            form.unload();
        }
    };
    component.Show();
    host.onShown = nullptr;
    if (failure) std::rethrow_exception(failure);
    return 0;
}

#else

int runWindow(const WindowOptions&) {
    std::cerr << "quarnel window: this quarnel was built without Qt (configure with -DQUARNEL_WITH_QT=ON); "
                 "`quarnel run` drives the report window headlessly.\n";
    return 1;
}

#endif

const RegisterCommand registered{{[](CLI::App& app) -> std::function<int()> {
    auto options = std::make_shared<WindowOptions>();
    CLI::App* sub = app.add_subcommand(
        "window", "Open the Inventory Reports window on screen (exit code 3 when there is no display)");
    addContextOptions(*sub, options->context);
    sub->add_option("--screenshot", options->screenshot, "Save a PNG of the window once acted on, then close it");
    return [options] { return runWindow(*options); };
}}};

}  // namespace
}  // namespace quarnel::app

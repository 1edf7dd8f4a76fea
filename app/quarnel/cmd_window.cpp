// quarnel window: the demo host. Opens the report window on screen on a
// database (the demo database by default) through clsQuarnel::Show with the
// run context from the options, and returns when the user closes it. --node,
// --set and --key act on the window once it is on screen, --ok presses OK;
// --screenshot and --preview-screenshot save pictures of the window and of
// the report's preview, and --quit (or either picture) closes everything
// afterwards, so a script never waits on a window nobody closes.
#include <iostream>

#include "app/quarnel/commands.h"
#include "app/quarnel/driver.h"

#ifdef QUARNEL_WITH_QT
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <optional>

#include "common/error.h"
#include "entry/cls_quarnel.h"
#include "forms/form.h"
#include "qt/form_view.h"
#include "qt/qt_host.h"
#include "qt/report_preview_sink.h"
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
    std::string previewScreenshot;
    bool ok = false;
    bool quit = false;

    bool pressesOk() const { return ok || !previewScreenshot.empty(); }
    // A script that takes pictures or asks to quit closes everything once done.
    bool closesAfterwards() const { return quit || !screenshot.empty() || !previewScreenshot.empty(); }
};

#ifdef QUARNEL_WITH_QT

constexpr const char* kCommand = "quarnel window";

void savePicture(QWidget& widget, const std::string& path) {
    QApplication::processEvents();
    if (!widget.grab().save(QString::fromStdString(path), "PNG")) {
        throw QuarnelError(errnum::PathNotFound, kCommand, "cannot write the picture " + path);
    }
}

// While a script presses OK nobody is there to answer a message box (such as
// "No data to Print"): each one is answered with its default button and its
// text goes to the error output, so the run goes on and the script sees why.
class MessageAnswerer {
public:
    MessageAnswerer() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            std::cerr << kCommand << ": message \"" << box->text().toStdString() << "\"\n";
            if (QAbstractButton* button = box->defaultButton()) button->click();
            else box->accept();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// OK pressed on screen as a user presses it; returns the preview it opened
// (null when the report found nothing to show).
qt::ReportPreview* pressOk(qt::FormView& view, bool answerMessages) {
    auto* ok = view.findChild<QPushButton*>("CmdOk");
    if (!ok) throw QuarnelError(errnum::InvalidProcedureCall, kCommand, "the window has no OK button");
    const QPointer<qt::ReportPreview> before = qt::screenPreviewSink().lastPreview();
    std::optional<MessageAnswerer> answerer;
    if (answerMessages) answerer.emplace();
    ok->click();
    QApplication::processEvents();
    qt::ReportPreview* preview = qt::screenPreviewSink().lastPreview();
    return preview && preview != before && preview->isVisible() ? preview : nullptr;
}

// What a user does once the window is there: the node click, then --set and
// --key in their order, the picture of the window, OK and the picture of the
// preview; the preview's title goes to the output.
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
    if (!o.screenshot.empty()) savePicture(view, o.screenshot);
    if (o.pressesOk()) {
        QPointer<qt::ReportPreview> preview = pressOk(view, o.closesAfterwards());
        if (preview) std::cout << preview->windowTitle().toStdString() << std::endl;
        if (!o.previewScreenshot.empty()) {
            if (!preview) {
                throw QuarnelError(errnum::InvalidProcedureCall, kCommand,
                                   "no preview came up to take a picture of (the report found no rows)");
            }
            savePicture(*preview, o.previewScreenshot);
        }
        if (preview && o.closesAfterwards()) preview->close();
    }
    if (o.closesAfterwards()) window.unload();
}

int runWindow(const WindowOptions& o) {
    if (!qt::displayAvailable()) {
        std::cerr << qt::noDisplayMessage() << "\n";
        return kNoDisplayExit;
    }
    RunDatabase database = openRunDatabase(o.context);
    clsQuarnel component = runComponent(o.context, database.connection);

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
    sub->add_flag("--ok", options->ok, "Press OK once the window is acted on; prints the preview's title");
    sub->add_option("--preview-screenshot", options->previewScreenshot,
                    "Press OK and save a PNG of the report's preview, then close everything");
    sub->add_flag("--quit", options->quit,
                  "Close everything once done (message boxes are answered and echoed on the error output)");
    return [options] { return runWindow(*options); };
}}};

}  // namespace
}  // namespace quarnel::app

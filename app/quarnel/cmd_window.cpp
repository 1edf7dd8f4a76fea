// quarnel window: the demo host. Opens the report window on screen on a
// database (the demo database by default) through clsQuarnel::Show with the
// run context from the options, and returns when the user closes it. --node,
// --set and --key act on the window once it is on screen, --ok presses OK;
// --screenshot and --preview-screenshot save pictures of the window and of
// the report's preview, --lookup-screenshot of the item lookup (fetching
// --lookup-text), --drill-screenshot of the bin card or document the
// preview's first line that leads somewhere opens, and --quit (or any
// picture) closes everything afterwards, so a script never waits on a window
// nobody closes. --reading-screenshot saves a picture of the "Reading the
// report" window as a slow read shows it.
#include <iostream>

#include "app/quarnel/commands.h"
#include "app/quarnel/driver.h"

#if defined(QUARNEL_WITH_QT) && defined(QUARNEL_WINDOW_PROGRAM)
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <exception>
#include <optional>
#include <thread>

#include "common/error.h"
#include "entry/cls_quarnel.h"
#include "forms/form.h"
#include "engine/run/report_document.h"
#include "engine/rows/run_control.h"
#include "qt/reading_wait.h"
#include "qt/drill_down.h"
#include "qt/form_view.h"
#include "qt/qt_host.h"
#include "qt/report_page_view.h"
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
    std::string lookupScreenshot;
    std::string lookupText;
    std::string drillScreenshot;
    std::string readingScreenshot;
    bool ok = false;
    bool quit = false;

    bool pressesOk() const { return ok || !previewScreenshot.empty() || !drillScreenshot.empty(); }
    // A script that takes pictures or asks to quit closes everything once done.
    bool closesAfterwards() const {
        return quit || !screenshot.empty() || !previewScreenshot.empty() || !lookupScreenshot.empty() ||
               !drillScreenshot.empty() || !readingScreenshot.empty();
    }
};

// Shown only by quarnel-window; in quarnel itself the subcommand says where the window is.
#if defined(QUARNEL_WITH_QT) && defined(QUARNEL_WINDOW_PROGRAM)

constexpr const char* kCommand = "quarnel window";

void savePicture(QWidget& widget, const std::string& path) {
    QApplication::processEvents();
    if (!widget.grab().save(QString::fromStdString(path), "PNG")) {
        throw QuarnelError(errnum::PathNotFound, kCommand, "cannot write the picture " + path);
    }
}

// The "Reading the report" window over the report window, as a read that
// takes a while shows it: the work here waits until the picture is taken,
// then is stopped.
void pictureOfReading(const std::string& path) {
    engine::RunControl control;
    std::exception_ptr failure;
    QTimer::singleShot(1000, [&] {
        try {
            QWidget* reading = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("readingReport") && w->isVisible()) reading = w;
            if (!reading) throw QuarnelError(errnum::InvalidProcedureCall, kCommand, "the reading window did not come up");
            savePicture(*reading, path);
        } catch (...) {
            failure = std::current_exception();
        }
        control.stop();
    });
    try {
        qt::runWhileShowingStop(
            [&] {
                while (!control.stopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            },
            control);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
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

// The next line of the preview's page after `after` that leads somewhere
// (-1: none).
int nextLeadingLine(qt::ReportPreview& preview, int after) {
    if (!preview.lineDrill()) return -1;
    const auto& lines = preview.pageView().page().lines;
    for (int i = after + 1; i < static_cast<int>(lines.size()); ++i)
        if (preview.lineDrill()->keyOf(lines[static_cast<std::size_t>(i)])) return i;
    return -1;
}

// The item lookup as the item button opened it: the text fetched, then its picture.
void actOnLookup(forms::Form& lookup, qt::FormView& view, const WindowOptions& o) {
    if (!o.lookupText.empty()) {
        applySet(lookup, "txtFetch", o.lookupText);
        applyKey(lookup, "txtFetch", "Enter");
    }
    savePicture(view, o.lookupScreenshot);
    lookup.unload();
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
    if (!o.readingScreenshot.empty()) pictureOfReading(o.readingScreenshot);
    if (!o.lookupScreenshot.empty()) window["cmdBarcode"].click();
    if (o.pressesOk()) {
        QPointer<qt::ReportPreview> preview = pressOk(view, o.closesAfterwards());
        if (preview) std::cout << preview->windowTitle().toStdString() << std::endl;
        if (!preview && (!o.previewScreenshot.empty() || !o.drillScreenshot.empty())) {
            throw QuarnelError(errnum::InvalidProcedureCall, kCommand,
                               "no preview came up to take a picture of (the report found no rows)");
        }
        // The first of the page's lines whose report finds something (a
        // message such as "No data to Print" is answered and echoed).
        QPointer<qt::ReportPreview> drilled;
        int line = -1;
        if (!o.drillScreenshot.empty()) {
            MessageAnswerer answerer;
            for (int tries = 0; tries < 50 && !drilled; ++tries) {
                line = nextLeadingLine(*preview, line);
                if (line < 0) break;
                preview->openLine(line);
                QApplication::processEvents();
                qt::ReportPreview* now = qt::screenPreviewSink().lastPreview();
                if (now && now != preview && now->isVisible()) drilled = now;
            }
        }
        if (line >= 0) preview->pageView().setCurrentLine(line);
        if (!o.previewScreenshot.empty()) {
            if (drilled) drilled->hide();  // the preview as it was when the line was opened
            savePicture(*preview, o.previewScreenshot);
            if (drilled) drilled->show();
        }
        if (!o.drillScreenshot.empty()) {
            if (!drilled) {
                throw QuarnelError(errnum::InvalidProcedureCall, kCommand, "no line of the preview led to another report");
            }
            std::cout << drilled->windowTitle().toStdString() << std::endl;
            savePicture(*drilled, o.drillScreenshot);
            if (o.closesAfterwards()) drilled->close();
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
        try {
            if (&form != &reportwindow::reportWindow()) {
                if (!o.lookupScreenshot.empty()) actOnLookup(form, view, o);
                return;
            }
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
    std::cerr << "quarnel window: there is no quarnel-window beside this quarnel to show the window (it is built "
                 "with Qt: configure with -DQUARNEL_WITH_QT=ON); `quarnel run` drives the report window headlessly.\n";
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
    sub->add_option("--lookup-screenshot", options->lookupScreenshot,
                    "Open the item lookup with the item button and save a PNG of it, then close everything");
    sub->add_option("--lookup-text", options->lookupText, "Text the item lookup fetches before its picture");
    sub->add_option("--drill-screenshot", options->drillScreenshot,
                    "Press OK, open the preview's first item or document line and save a PNG of what it opens");
    sub->add_option("--reading-screenshot", options->readingScreenshot,
                    "Save a PNG of the \"Reading the report\" window a slow read shows, then close everything");
    sub->add_flag("--quit", options->quit,
                  "Close everything once done (message boxes are answered and echoed on the error output)");
    return [options] { return runWindow(*options); };
}}};

}  // namespace
}  // namespace quarnel::app

// A Qt host with its own QApplication and main window: "Reports > Inventory
// Reports..." opens the component's report window over it (modal; the menu
// comes back when the user closes it).
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>

#include <quarnel/quarnel.h>

namespace {

// Joins the component's last error code, source and description into one message. It is read right
// after a failed call, so it describes that call.
QString lastError() {
    return QString("error %1 from %2: %3")
        .arg(quarnel_last_error())
        .arg(QString::fromUtf8(quarnel_last_error_source()), QString::fromUtf8(quarnel_last_error_description()));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Godown Desk");
    // Counted after QApplication has taken out Qt's own options, so only the program name and the
    // database path may remain.
    if (QApplication::arguments().size() != 2) {
        qWarning("usage: qt_host DATABASE");
        return 2;
    }
    // Kept as UTF-8 bytes in main's scope, which outlives the window, so the menu handler can pass
    // constData() on every click.
    const QByteArray database = QApplication::arguments().at(1).toUtf8();

    QMainWindow window;
    window.setWindowTitle("Godown Desk");
    window.setCentralWidget(new QLabel("Choose Reports > Inventory Reports...", &window));
    QMenu* menu = window.menuBar()->addMenu("&Reports");
    QAction* open = menu->addAction("&Inventory Reports...");
    open->setShortcut(QKeySequence("Ctrl+R"));
    QObject::connect(open, &QAction::triggered, &window, [&] {
        // Each click builds a fresh component. The && chain stops at the first step that fails, so
        // the warning describes that step, and release runs on every path.
        quarnel_cls* reports = quarnel_create();
        const bool ok = reports && quarnel_set_company_id(reports, 1) == 0 && quarnel_set_user_id(reports, 1) == 0 &&
                        quarnel_set_godown_id(reports, 1) == 0 &&
                        quarnel_set_msgbox_title(reports, "Godown Desk") == 0 &&
                        quarnel_set_process_date(reports, "2026-03-31") == 0 &&
                        quarnel_set_adocon(reports, database.constData()) == 0 && quarnel_show(reports) == 0;
        if (!ok) QMessageBox::warning(&window, "Godown Desk", lastError());
        quarnel_release(reports);
    });
    QAction* quit = menu->addAction("&Quit");
    quit->setShortcut(QKeySequence::Quit);
    QObject::connect(quit, &QAction::triggered, &app, &QApplication::quit);

    window.resize(640, 400);
    window.show();
    // Returns when Quit ends the event loop.
    return app.exec();
}

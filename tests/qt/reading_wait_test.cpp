// Reading a report's first page on screen: the application keeps its events
// going, a slow read offers Stop (the button, Esc, the close button) and a
// quick one shows nothing; what the work throws reaches the caller.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "common/error.h"
#include "engine/rows/run_control.h"
#include "qt/reading_wait.h"

namespace quarnel::qt {
namespace {

using engine::RunControl;

// Work that waits for the stop, as a statement interrupted by it does.
void untilStopped(RunControl& control) {
    while (!control.stopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    control.check();
}

QDialog* readingDialog() {
    return QApplication::activeModalWidget() ? qobject_cast<QDialog*>(QApplication::activeModalWidget()) : nullptr;
}

TEST(ReadingWait, ASlowReadOffersStopAndEveryWayOfStoppingEndsIt) {
    const std::function<void(QDialog&)> ways[] = {
        [](QDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("stop")), Qt::LeftButton); },
        [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](QDialog& d) { d.close(); },
    };
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(i);
        RunControl control;
        int ticks = 0;  // the application's timers run while the work does
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        bool sawDialog = false;
        QTimer::singleShot(300, [&] {
            QDialog* dialog = readingDialog();
            ASSERT_NE(dialog, nullptr);
            sawDialog = dialog->isVisible() && dialog->objectName() == QStringLiteral("readingReport");
            ways[i](*dialog);
        });
        try {
            runWhileShowingStop([&] { untilStopped(control); }, control, 50);
            ADD_FAILURE() << "the stop did not reach the caller";
        } catch (const QuarnelError& e) {
            EXPECT_EQ(e.number(), engine::kRunStoppedNumber);
        }
        EXPECT_TRUE(sawDialog);
        EXPECT_TRUE(control.stopRequested());
        EXPECT_GT(ticks, 3);
        EXPECT_EQ(readingDialog(), nullptr);
    }
}

TEST(ReadingWait, AQuickReadShowsNothingAndItsFailureReachesTheCaller) {
    RunControl control;
    bool ran = false;
    runWhileShowingStop([&] { ran = true; }, control);
    EXPECT_TRUE(ran);
    EXPECT_EQ(readingDialog(), nullptr);
    try {
        runWhileShowingStop([] { throw QuarnelError(3021, "Report engine", "No rows"); }, control);
        ADD_FAILURE() << "no error";
    } catch (const QuarnelError& e) {
        EXPECT_EQ(e.number(), 3021);
        EXPECT_EQ(e.description(), "No rows");
    }
    EXPECT_FALSE(control.stopRequested());
}

TEST(ReadingWait, AWindowAskedToCloseMeanwhileStaysUntilTheWorkIsDone) {
    RunControl control;
    QWidget window;
    window.show();
    bool openWhenDone = false;
    runWhileShowingStop(
        [&] {
            QMetaObject::invokeMethod(&window, [&] { window.close(); }, Qt::QueuedConnection);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            openWhenDone = true;
        },
        control, 50);
    EXPECT_TRUE(openWhenDone);
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace quarnel::qt

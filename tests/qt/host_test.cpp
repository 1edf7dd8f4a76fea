// The screen host's outward interface: message boxes and the preview window
// found and destroyed by its title.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include "qt/on_screen.h"
#include "qt/qt_host.h"

using namespace quarnel;
using quarnel::testing::Answered;
using quarnel::testing::answerNextBox;

TEST(QtHost, MessageBoxesShowTheirIconTitleAndButtonsAndAnswerAsThePlatformDid) {
    qt::QtHost screen;
    forms::UiHost& host = screen;
    Answered seen;
    // The next message box is answered with OK, and its title, text and icon are recorded in seen.
    answerNextBox(QMessageBox::Ok, seen);
    // The results are the Win32 MessageBox codes: 1 for OK and, below, 7 for No.
    EXPECT_EQ(host.messageBox("No data to Print", "Quarnel Demo", forms::MsgIcon::Information), 1);
    EXPECT_EQ(seen.title, "Quarnel Demo");
    EXPECT_EQ(seen.text, "No data to Print");
    EXPECT_EQ(seen.icon, QMessageBox::Information);

    // Without a title of its own the box carries the application's title.
    answerNextBox(QMessageBox::No, seen);
    EXPECT_EQ(host.messageBox("Unexpected Error. The key 'X' not found", "", forms::MsgIcon::Critical,
                              forms::MsgButtons::YesNo),
              7);
    EXPECT_EQ(seen.title, QApplication::applicationDisplayName());
    // This keeps the title comparison above from passing merely because both titles are empty.
    EXPECT_FALSE(seen.title.isEmpty());
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

TEST(QtHost, ThePreviewIsFoundByItsExactTitleAndDestroyed) {
    qt::QtHost host;
    auto* preview = new QWidget;
    preview->setWindowTitle("Godown Stock Details");
    preview->show();
    QPointer<QWidget> watch(preview);

    // A title that is only a prefix of the window's title finds nothing.
    EXPECT_EQ(host.findTopLevelWindow("Godown Stock"), 0);
    const long handle = host.findTopLevelWindow("Godown Stock Details");
    ASSERT_NE(handle, 0);
    // Finding the same window twice gives the same handle.
    EXPECT_EQ(host.findTopLevelWindow("Godown Stock Details"), handle);
    host.destroyWindow(handle);
    // The window's deletion is deferred, so posted deferred deletes are flushed before the guarded
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(host.findTopLevelWindow("Godown Stock Details"), 0);
    host.destroyWindow(handle);  // gone already: nothing happens
}

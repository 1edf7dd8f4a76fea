// The report preview on screen, opened by our engine running the godown
// stock report on the demo database: paging, zoom, find and the group tree
// by keys and mouse, each request switch showing exactly its controls, the
// report window's common end closing an empty preview by its title, and
// printing the pages of a range.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "common/settings.h"
#include "engine/run/report_document.h"
#include "qt/on_screen.h"
#include "qt/qt_host.h"
#include "qt/report_page_view.h"
#include "qt/report_preview_sink.h"
#include "qt/window_settings.h"
#include "requests/engine_session.h"
#include "support/demo_db.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using contract::PreviewSwitch;

constexpr const char* kTitle = "Godown Stock Details - preview";
constexpr const char* kGodownOne = "{aGodown.GodownID} = 1";

class ReportPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings s = saved_;
        s.dataSources[s.adminDataSource] = testing::demoDatabasePath();
        setSettings(s);
        engine_.logOnServer(s.adminDriver, s.adminDataSource, s.adminDatabase, s.adminUser, s.adminPassword);
        engine_.setReportFileName(std::string(QUARNEL_SOURCE_DIR) + "/reports/VELDA/reports/rptgodownstockitems.rpt");
        engine_.setWindowTitle(kTitle);
    }
    void TearDown() override {
        if (sink_.lastPreview()) delete sink_.lastPreview();
        setSettings(saved_);
    }

    // Runs the report with the switches a request sets (six, or seven with the group tree).
    qt::ReportPreview* run(const std::string& formula, requests::Switches switches = requests::Switches::SevenWithGroupTree) {
        requests::showPreviewMaximized(engine_, switches);
        engine_.setSelectionFormula(formula);
        engine_.run();
        qt::ReportPreview* preview = sink_.lastPreview();
        if (preview) {
            QApplication::setActiveWindow(preview);
            EXPECT_TRUE(QTest::qWaitForWindowActive(preview));
        }
        return preview;
    }

    Settings saved_ = settings();
    qt::QtPreviewSink sink_;
    engine::Engine engine_{&sink_};
};

// A detail text of the page that is on no page before it.
std::string textFirstOn(engine::ReportDocument& document, int page) {
    for (const auto& t : document.page(page).texts) {
        if (t.style != engine::TextStyle::Normal || t.text.size() < 6) continue;
        if (document.findText(t.text, 0) == page) return t.text;
    }
    return {};
}

TEST_F(ReportPreviewTest, PagesZoomFindAndGroupTreeByKeysAndMouse) {
    qt::ReportPreview* preview = run(kGodownOne);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle().toStdString(), kTitle);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    const int pages = preview->pageCount();
    ASSERT_GT(pages, 4);
    auto* pageBox = preview->findChild<QSpinBox*>("pageNumber");

    QTest::keyClick(preview, Qt::Key_PageDown);
    QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->currentPage(), 2);
    EXPECT_EQ(pageBox->value(), 3);
    QTest::keyClick(preview, Qt::Key_PageUp);
    EXPECT_EQ(preview->currentPage(), 1);
    preview->action("last")->trigger();
    EXPECT_EQ(preview->currentPage(), pages - 1);
    QTest::keyClick(preview, Qt::Key_PageDown);  // stays on the last page
    EXPECT_EQ(preview->currentPage(), pages - 1);
    pageBox->setValue(2);
    EXPECT_EQ(preview->currentPage(), 1);

    // Ctrl+F, the text of a later page, Enter: that page with the text marked.
    const std::string wanted = textFirstOn(preview->document(), 3);
    ASSERT_FALSE(wanted.empty());
    QTest::keyClick(preview, Qt::Key_F, Qt::ControlModifier);
    auto* findBox = preview->findChild<QLineEdit*>("findText");
    EXPECT_EQ(QApplication::focusWidget(), findBox);
    QTest::keyClicks(findBox, QString::fromStdString(wanted).toLower());
    QTest::keyClick(findBox, Qt::Key_Return);
    EXPECT_EQ(preview->currentPage(), 3);
    EXPECT_TRUE(preview->findNext(QString::fromStdString(wanted)));  // again: round to the same page
    EXPECT_EQ(preview->currentPage(), 3);
    EXPECT_FALSE(preview->findNext("no such text anywhere"));

    auto* zoom = preview->findChild<QComboBox*>("zoom");
    zoom->setCurrentIndex(zoom->findText("200%"));
    Q_EMIT zoom->activated(zoom->currentIndex());
    EXPECT_DOUBLE_EQ(preview->pageView().zoom(), 2.0);
    zoom->setCurrentIndex(zoom->findText("Whole page"));
    Q_EMIT zoom->activated(zoom->currentIndex());
    const QSize room = preview->findChild<QScrollArea*>()->maximumViewportSize();
    EXPECT_LE(preview->pageView().width(), room.width());
    EXPECT_LE(preview->pageView().height(), room.height());

    // A click on the last group of the tree shows the page it starts on.
    QTreeWidget* tree = preview->groupTree();
    ASSERT_TRUE(tree->isVisible());
    // The tree is built once the count behind page 1 has ended, which on a
    // busy machine can be after the keys above.
    QTRY_VERIFY_WITH_TIMEOUT(tree->topLevelItemCount() > 0, 120000);
    QTreeWidgetItem* group = tree->topLevelItem(tree->topLevelItemCount() - 1);
    while (group->childCount() > 0) group = group->child(group->childCount() - 1);
    tree->scrollToItem(group);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(group).center());
    EXPECT_EQ(preview->currentPage(), group->data(0, Qt::UserRole).toInt());
    EXPECT_GT(preview->currentPage(), 3);

    QPointer<qt::ReportPreview> open = preview;
    QTest::keyClick(preview, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull()) << "Esc leaves the preview open";
}

TEST_F(ReportPreviewTest, EachSwitchShowsExactlyItsControls) {
    run(kGodownOne);
    ASSERT_NE(sink_.lastPreview(), nullptr);
    const auto document = engine_.document();
    const std::set<std::string> every{"first", "previous", "page", "next", "last", "zoom",
                                      "findField", "find", "export", "print", "printSetup", "close"};
    const std::pair<PreviewSwitch, std::set<std::string>> cases[] = {
        {PreviewSwitch::PrintButton, {"print", "printSetup"}},
        {PreviewSwitch::ExportButton, {"export"}},
        {PreviewSwitch::SearchButton, {"findField", "find"}},
        {PreviewSwitch::ZoomButton, {"zoom"}},
        {PreviewSwitch::NavigationControls, {"first", "previous", "page", "next", "last"}},
        {PreviewSwitch::CloseButton, {"close"}},
        {PreviewSwitch::GroupTree, {}},
    };
    for (const auto& [which, shown] : cases) {
        engine::PreviewRequest request{kTitle, false, {}, document};
        request.switches[static_cast<std::size_t>(which)] = true;
        qt::ReportPreview preview(request);
        preview.show();
        SCOPED_TRACE(static_cast<int>(which));
        for (const auto& name : every) {
            QAction* a = preview.action(QString::fromStdString(name));
            ASSERT_NE(a, nullptr) << name;
            EXPECT_EQ(a->isVisible(), shown.count(name) == 1) << name;
        }
        EXPECT_EQ(preview.groupTree()->isVisible(), which == PreviewSwitch::GroupTree);
        // Paging keys only move a preview that shows its paging controls.
        QApplication::setActiveWindow(&preview);
        QTest::keyClick(&preview, Qt::Key_PageDown);
        EXPECT_EQ(preview.currentPage(), which == PreviewSwitch::NavigationControls ? 1 : 0);
    }
}

TEST_F(ReportPreviewTest, TheCommonEndFindsThePreviewByTitleAndClosesItWhenEmpty) {
    qt::QtHost host;
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "no records" : "records");
        requests::showPreviewMaximized(engine_, requests::Switches::Six);
        engine_.setSelectionFormula(std::string(kGodownOne) + (empty ? " and {vwgodownstockitemwithnegative.stock} < -1000000" : ""));
        testing::Answered seen;
        if (empty) testing::answerNextBox(QMessageBox::Ok, seen);
        requests::runAndCloseEmptyPreview(engine_, host, "Quarnel Demo");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPointer<qt::ReportPreview> preview = sink_.lastPreview();
        if (empty) {
            EXPECT_EQ(engine_.recordsPrinted(), 0);
            EXPECT_TRUE(preview.isNull()) << "the empty preview stays open";
            EXPECT_EQ(seen.text, "No data to Print");
        } else {
            ASSERT_FALSE(preview.isNull());
            EXPECT_TRUE(preview->isVisible());
            EXPECT_GT(engine_.recordsPrinted(), 0);
        }
    }
    // The same report again replaces its preview: the one found by the title
    // is the one this run opened.
    QPointer<qt::ReportPreview> earlier = sink_.lastPreview();
    requests::runAndCloseEmptyPreview(engine_, host, "Quarnel Demo");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(earlier.isNull());
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) open += w->isVisible() && w->windowTitle() == kTitle;
    EXPECT_EQ(open, 1);
}

TEST_F(ReportPreviewTest, PrintsThePagesOfTheChosenRange) {
    qt::ReportPreview* preview = run(kGodownOne, requests::Switches::Six);
    ASSERT_NE(preview, nullptr);
    const fs::path pdf = fs::temp_directory_path() / ("quarnel-print-" + std::to_string(::getpid()) + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    preview->printOn(printer);

    std::string text;
    if (FILE* pipe = ::popen(("pdftotext '" + pdf.string() + "' -").c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        ::pclose(pipe);
    }
    fs::remove(pdf);
    const std::string of = " of " + std::to_string(preview->pageCount());
    EXPECT_NE(text.find("Page 2" + of), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("Page 3" + of), std::string::npos);
    EXPECT_EQ(text.find("Page 1" + of), std::string::npos);
    EXPECT_EQ(text.find("Page 4" + of), std::string::npos);
}

// At its default size the toolbar shows every action, none behind the
// extension arrow; the find box has room for a word or two; the seldom used
// print setup and the export formats wait in the menus of their buttons;
// and every action has a key.
TEST_F(ReportPreviewTest, TheToolbarFitsAndEveryActionHasAKey) {
    ASSERT_NE(run(kGodownOne), nullptr);
    engine::PreviewRequest request{kTitle, false, {}, engine_.document()};
    request.switches.fill(true);
    qt::ReportPreview preview(request);
    preview.show();
    QApplication::processEvents();
    auto* bar = preview.findChild<QToolBar*>("previewToolbar");
    ASSERT_NE(bar, nullptr);
    auto* more = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
    EXPECT_TRUE(!more || !more->isVisible()) << "actions hide behind the extension arrow";
    auto* find = preview.findChild<QLineEdit*>("findText");
    EXPECT_GE(find->width(), find->fontMetrics().horizontalAdvance("Sunflower Oil"));
    for (const char* name : {"first", "previous", "next", "last", "find", "export", "print", "printSetup"})
        EXPECT_FALSE(preview.action(name)->shortcut().isEmpty()) << name;
    ASSERT_NE(preview.action("print")->menu<QMenu*>(), nullptr);
    EXPECT_TRUE(preview.action("print")->menu<QMenu*>()->actions().contains(preview.action("printSetup")));
    ASSERT_NE(preview.action("export")->menu<QMenu*>(), nullptr);
    EXPECT_GE(preview.action("export")->menu<QMenu*>()->actions().size(), 4);
    // The zoom keys step through the zoom choices.
    const double before = preview.pageView().zoom();
    QApplication::setActiveWindow(&preview);
    QTest::keyClick(&preview, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_LT(preview.pageView().zoom(), before);
}

// The toolbar as a user reads it, left to right (a separator shows as "|"),
// and each button's words, key and tooltip, and whether its words show beside
// its icon. A button with a menu acts on a click and opens its menu from its
// arrow. A request with no switches leaves every control off, its key too.
TEST_F(ReportPreviewTest, TheToolbarKeepsItsOrderWordsAndKeys) {
    ASSERT_NE(run(kGodownOne), nullptr);
    engine::PreviewRequest request{kTitle, false, {}, engine_.document()};
    request.switches.fill(true);
    qt::ReportPreview preview(request);
    preview.show();
    auto* bar = preview.findChild<QToolBar*>("previewToolbar");
    ASSERT_NE(bar, nullptr);
    QStringList order;
    for (QAction* a : bar->actions()) {
        order << (a->isSeparator() ? QStringLiteral("|") : a->objectName().isEmpty() ? QStringLiteral("-") : a->objectName());
    }
    EXPECT_EQ(order.join(' ').toStdString(), "first previous page - next last | zoom findField find | export print | stop close");

    const QString esc = QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText);
    const struct {
        const char* name;
        const char* text;
        QKeySequence key;
        QString tip;  // %1: the key's name
        bool words;   // beside the icon
    } buttons[] = {
        {"first", "First page", QKeySequence(Qt::CTRL | Qt::Key_Home), "First page (%1)", false},
        {"previous", "Previous page", QKeySequence(Qt::Key_PageUp), "Previous page (%1)", false},
        {"next", "Next page", QKeySequence(Qt::Key_PageDown), "Next page (%1)", false},
        {"last", "Last page", QKeySequence(Qt::CTRL | Qt::Key_End), "Last page (%1)", false},
        {"find", "Find next", QKeySequence(QKeySequence::FindNext), "Find next (%1)", false},
        {"export", "Export...", QKeySequence(Qt::CTRL | Qt::Key_E), "Export (%1)", true},
        {"print", "Print...", QKeySequence(QKeySequence::Print), "Print (%1)", true},
        {"printSetup", "Print setup...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), "Print setup (%1)", false},
        {"stop", "Stop", {}, "Stop reading the report (" + esc + ")", true},
        {"close", "Close", {}, "Close (" + esc + ")", true},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        QAction* a = preview.action(b.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text().toStdString(), b.text);
        EXPECT_EQ(a->shortcut(), b.key);
        const QString tip = b.key.isEmpty() ? b.tip : b.tip.arg(b.key.toString(QKeySequence::NativeText));
        EXPECT_EQ(a->toolTip().toStdString(), tip.toStdString());
        EXPECT_FALSE(a->icon().isNull());
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a))) {
            EXPECT_EQ(button->toolButtonStyle(), b.words ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
            EXPECT_EQ(button->popupMode() == QToolButton::MenuButtonPopup, a->menu<QMenu*>() != nullptr);
        } else {
            EXPECT_EQ(b.name, std::string("printSetup")) << "not on the toolbar";
        }
    }
    // Print setup's key works with the print menu closed.
    EXPECT_TRUE(preview.actions().contains(preview.action("printSetup")));
    EXPECT_EQ(preview.findChild<QSpinBox*>("pageNumber")->toolTip(),
              QStringLiteral("Page (%1)").arg(QKeySequence(Qt::CTRL | Qt::Key_G).toString(QKeySequence::NativeText)));

    engine::PreviewRequest bare{kTitle, false, {}, engine_.document()};
    qt::ReportPreview off(bare);
    off.show();
    for (const char* name : {"first", "previous", "page", "next", "last", "zoom", "findField", "find", "export", "print",
                             "printSetup", "close"}) {
        EXPECT_FALSE(off.action(name)->isEnabled()) << name;
    }
}

}  // namespace
}  // namespace quarnel

namespace quarnel {
namespace {

// The preview opens within the screen's room at every scale, shows a portrait
// page at a size text reads at where the screen holds the page's width, and
// opens next time at the size the user left it.
TEST_F(ReportPreviewTest, OpensWithinTheScreenReadableAndAtTheSizeLeft) {
    qt::windowSettings().remove("ReportPreview");
    qt::ReportPreview* preview = run(kGodownOne);
    ASSERT_NE(preview, nullptr);
    QApplication::processEvents();
    // Asked for maximized, the platform may have filled the screen with it:
    // the size it opens at is then the one it takes back to.
    const auto ownSize = [](const QWidget& w) { return w.isMaximized() ? w.normalGeometry().size() : w.size(); };
    const QRect room = preview->screen()->availableGeometry();
    if (!preview->isMaximized()) {
        EXPECT_TRUE(room.contains(preview->frameGeometry()));
    }
    EXPECT_LE(ownSize(*preview).width(), room.width());
    EXPECT_LE(ownSize(*preview).height(), room.height());
    const qt::ReportPageView& page = preview->pageView();
    ASSERT_LT(page.page().width, page.page().height) << "the report is expected on a portrait page";
    const double textPixels = page.page().fontSize * page.logicalDpiY() / 72.0 * page.zoom();
    if (preview->width() < room.width() - 60) {
        EXPECT_GE(textPixels, 10.0) << "zoom " << page.zoom();
    }
    // Opened wider than the page at its printed size only where the screen is.
    EXPECT_LE(page.zoom(), 1.05);

    preview->showNormal();  // the user takes it back to a window of its own and sizes it
    // Three quarters of the screen, but no smaller than a preview opens at
    // (480 by 360) nor larger than the room less the window's frame.
    const QSize left = QSize(std::max(480, room.width() * 3 / 4), std::max(360, room.height() * 3 / 4))
                           .boundedTo(room.size() - QSize(16, 40));
    preview->resize(left);
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qt::ReportPreview* again = run(kGodownOne);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ownSize(*again), left);
    qt::windowSettings().remove("ReportPreview");
}

}  // namespace
}  // namespace quarnel

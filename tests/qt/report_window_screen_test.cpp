// The report window and the item lookup window on screen, on the demo
// database, opened through clsQuarnel::Show and driven by mouse and keys.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "entry/cls_quarnel.h"
#include "common/settings.h"
#include "qt/etched_frame.h"
#include "qt/on_screen.h"
#include "qt/twips.h"
#include "requests/recording_engine.h"
#include "support/report_window_fixture.h"

namespace quarnel {
namespace {

using testing::Answered;
using testing::answerNextBox;
using testing::clickTreeNode;
using testing::Scripts;
using testing::widgetOf;
using Names = std::vector<std::string>;

// The engine's side of a run as the screen sees it: a top-level preview
// window titled with the report's title, and the records the run printed.
class PreviewingEngine : public requests::RecordingEngine {
public:
    explicit PreviewingEngine(long records) { recordCount = records; }
    void run() override {
        RecordingEngine::run();
        preview = new QWidget;
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setWindowTitle(QString::fromStdString(windowTitle()));
        preview->show();
    }
    QPointer<QWidget> preview;
};

class ReportWindowOnScreen : public testing::ReportWindowTest {
protected:
    // Shows the report window on screen (Show again, now with the screen
    // host) with the scripts; returns the windows that came up.
    Names show(const Scripts& scripts) {
        setUiHost(screen);
        return testing::onScreen(screen, scripts, [&] { open(); });
    }

    // Every control's widget is where the model puts it and shown as it says:
    // its corner at the model's place in the window (a frame drawing its
    // caption above its contents starts higher, a check box or option is as
    // high as its line about the design's middle), at least its design size,
    // where a label, check box or option is as large as its text.
    void expectWidgetsFollowModel(const qt::FormView& view, const std::string& when) {
        for (const auto& control : window().controls()) {
            const qt::ControlView* shown = view.viewOf(*control);
            if (!shown) continue;
            const QWidget* w = shown->widget();
            EXPECT_EQ(w->isVisibleTo(&view), control->shown()) << when << ": " << control->name();
            EXPECT_EQ(w->isEnabled(), control->enabled()) << when << ": " << control->name();
            QPoint designed;
            for (const forms::Control* c = control.get(); c; c = c->container())
                designed += qt::pixelRect(*c, view.dpi()).topLeft();
            const QPoint at = w->mapTo(&view, QPoint(0, 0));
            const QRect design = qt::pixelRect(*control, view.dpi());
            // A label laid on its frame's left line moves just clear of it.
            const forms::Control* holder = control->container();
            if (holder && holder->kind() == forms::ControlKind::Frame && control->kind() == forms::ControlKind::Label &&
                design.x() < qt::kEtchedLineWidth)
                designed.rx() += qt::kEtchedLineWidth + 1 - design.x();
            EXPECT_EQ(at.x(), designed.x()) << when << ": " << control->name();
            const auto kind = control->kind();
            const bool toggle = kind == forms::ControlKind::CheckBox || kind == forms::ControlKind::OptionButton;
            if (kind == forms::ControlKind::Frame) EXPECT_LE(at.y(), designed.y()) << when << ": " << control->name();
            else if (toggle) EXPECT_NEAR(at.y() + w->height() / 2, designed.y() + design.height() / 2, 1) << control->name();
            else EXPECT_EQ(at.y(), designed.y()) << when << ": " << control->name();
            if (toggle) {
                EXPECT_GE(w->width(), w->sizeHint().width()) << when << ": " << control->name();
                EXPECT_GE(w->height(), w->fontMetrics().height()) << when << ": " << control->name();
            } else if (kind == forms::ControlKind::Label && control->caption().empty()) {
                EXPECT_EQ(w->size(), design.size()) << when << ": " << control->name();
            } else if (kind == forms::ControlKind::Label) {
                EXPECT_GE(w->width(), w->sizeHint().width()) << when << ": " << control->name();
                EXPECT_GE(w->height(), w->sizeHint().height()) << when << ": " << control->name();
            } else {
                EXPECT_GE(w->width(), design.width()) << when << ": " << control->name();
                EXPECT_GE(w->height(), design.height()) << when << ": " << control->name();
            }
        }
    }

    forms::Control* focused() { return window().focus(); }

    qt::QtHost screen;
};

TEST_F(ReportWindowOnScreen, ClickingReportNodesShowsTheirCriteria) {
    const Names shown = show({{"frmnewReport", [&](qt::FormView& view) {
        const double dpi = view.dpi();
        EXPECT_EQ(view.windowTitle(), "Inventory Reports");
        EXPECT_EQ(view.size(), QSize(qt::twipsToPixels(11010, dpi), qt::twipsToPixels(6870, dpi)));
        EXPECT_EQ(widgetOf<QDateEdit>(view, "dtpBinCardFrom")->text(), "31/03/2026");
        expectWidgetsFollowModel(view, "loaded");
        auto* tree = widgetOf<QTreeWidget>(view, "tvwReport");
        for (const char* key : {"Itemstock", "GoodsArr", "UserInv", "Godownlocwise", "Stockout", "ROOT"}) {
            clickTreeNode(tree, key);
            EXPECT_EQ(window().strnodesel, key);
            expectWidgetsFollowModel(view, key);
            EXPECT_EQ(widgetOf<QLabel>(view, "lblhead")->text().toStdString(), window()["lblhead"].caption());
        }
        // The busy cursor of the node click is gone once it has finished.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }}});
    EXPECT_EQ(shown, Names{"frmnewReport"});
    EXPECT_TRUE(procedures().empty());
}

TEST_F(ReportWindowOnScreen, TheSuiteColoursPaintBothWindows) {
    const SuiteColours saved = settings().colours;
    settings().colours = SuiteColours{0xD4E4F4, 0x202020, 0xFFFFF0, 0x800000};
    const auto expectSuiteColours = [](const qt::FormView& view) {
        EXPECT_EQ(view.palette().color(QPalette::Window), QColor(0xD4, 0xE4, 0xF4)) << view.windowTitle().toStdString();
        EXPECT_EQ(view.palette().color(QPalette::WindowText), QColor(0x20, 0x20, 0x20));
        EXPECT_EQ(view.palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xF0));
    };
    const Names shown = show({
        {"frmnewReport",
         [&](qt::FormView& view) {
             expectSuiteColours(view);
             auto* heading = widgetOf<QLabel>(view, "lblhead");
             EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
             EXPECT_TRUE(heading->font().bold());
             clickTreeNode(widgetOf<QTreeWidget>(view, "tvwReport"), "Itemmove");
             QTest::mouseClick(widgetOf<QPushButton>(view, "cmdBarcode"), Qt::LeftButton);
         }},
        {"FrmFetch", expectSuiteColours},
    });
    settings().colours = saved;
    EXPECT_EQ(shown, (Names{"frmnewReport", "FrmFetch"}));
}

// The brands are read beside the load: a hidden combo leaves them to come,
// and the combo holds them as soon as its row is on screen.
TEST_F(ReportWindowOnScreen, TheBrandComboIsFilledWhenItsRowFirstShows) {
    show({{"frmnewReport", [&](qt::FormView& view) {
        auto* brand = widgetOf<QComboBox>(view, "cbobrand");
        EXPECT_FALSE(brand->isVisible());
        EXPECT_TRUE(window()["cbobrand"].entriesPending()) << "showing the window reads no hidden list";
        EXPECT_EQ(brand->count(), 0);

        clickTreeNode(widgetOf<QTreeWidget>(view, "tvwReport"), "Itemstock");
        ASSERT_TRUE(brand->isVisible());
        EXPECT_FALSE(window()["cbobrand"].entriesPending()) << "the row coming on screen filled the list";
        std::vector<std::string> onScreen;
        for (int i = 0; i < brand->count(); ++i) onScreen.push_back(brand->itemText(i).toStdString());
        std::vector<std::string> inModel;
        for (const auto& entry : window()["cbobrand"].entries()) inModel.push_back(entry.text);
        EXPECT_FALSE(onScreen.empty());
        EXPECT_EQ(onScreen, inModel);
        EXPECT_EQ(brand->currentIndex(), -1);
    }}});
    EXPECT_TRUE(procedures().empty());
}

TEST_F(ReportWindowOnScreen, TickingCategoriesAndChoosingABrandReachTheModel) {
    show({{"frmnewReport", [&](qt::FormView& view) {
        clickTreeNode(widgetOf<QTreeWidget>(view, "tvwReport"), "Itemstock");
        auto* categories = widgetOf<QListWidget>(view, "lstcate");
        auto* all = widgetOf<QCheckBox>(view, "chkAll");
        ASSERT_GT(categories->count(), 1);
        // Ticking a category unticks "All" (the list's handler), on screen too.
        categories->setFocus();
        categories->setCurrentRow(1);
        QTest::keyClick(categories, Qt::Key_Space);
        EXPECT_TRUE(window()["lstcate"].selected(1));
        EXPECT_EQ(window()["chkAll"].value(), 0);
        EXPECT_FALSE(all->isChecked());
        // "All" unticks every category.
        QTest::mouseClick(all, Qt::LeftButton);
        EXPECT_EQ(window()["lstcate"].selCount(), 0);
        EXPECT_EQ(categories->item(1)->checkState(), Qt::Unchecked);

        auto* brand = widgetOf<QComboBox>(view, "cbobrand");
        ASSERT_GT(brand->count(), 0);
        QTest::keyClick(brand, Qt::Key_Down);
        EXPECT_EQ(window()["cbobrand"].listIndex(), 0);
        EXPECT_EQ(window()["cbobrand"].text(), brand->currentText().toStdString());

        // The option boxes exclude each other through their handlers.
        QTest::mouseClick(widgetOf<QCheckBox>(view, "chkopen"), Qt::LeftButton);
        QTest::mouseClick(widgetOf<QCheckBox>(view, "chkneg"), Qt::LeftButton);
        EXPECT_EQ(window()["chkneg"].value(), 1);
        EXPECT_EQ(window()["chkopen"].value(), 0);
        EXPECT_FALSE(widgetOf<QCheckBox>(view, "chkopen")->isChecked());
    }}});
    EXPECT_TRUE(procedures().empty());
}

TEST_F(ReportWindowOnScreen, EnterMovesAlongTheArrangedTabOrderAndEscCloses) {
    const Names shown = show({{"frmnewReport", [&](qt::FormView& view) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        auto* tree = widgetOf<QTreeWidget>(view, "tvwReport");
        auto enter = [&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();  // the Tab key press arrives after the handler
        };
        // On the root, Enter stays on the tree.
        clickTreeNode(tree, "ROOT");
        enter();
        EXPECT_EQ(focused(), &window()["tvwReport"]);

        // After a report node, Enter moves on in the order the click arranged:
        // top to bottom, then left to right.
        clickTreeNode(tree, "Itemstock");
        EXPECT_EQ(QApplication::focusWidget(), tree);
        enter();
        EXPECT_EQ(focused()->name(), "chkopen");
        EXPECT_EQ(QApplication::focusWidget(), widgetOf<QCheckBox>(view, "chkopen"));
        enter();
        EXPECT_EQ(focused()->name(), "chkLocWise");
        // No Enter handler there: the platform's Tab key moves on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focused()->name(), "chkneg");

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(window().loaded());
    }}});
    EXPECT_EQ(shown, Names{"frmnewReport"});
}

TEST_F(ReportWindowOnScreen, TheItemLookupRoundTripPutsTheItemIntoCboItem) {
    int lookups = 0;
    std::string taken;
    const Names shown = show({
        {"frmnewReport",
         [&](qt::FormView& view) {
             clickTreeNode(widgetOf<QTreeWidget>(view, "tvwReport"), "GbincardAudit");
             // F3 opens the lookup for this report; closing it leaves cboItem alone.
             QTest::keyClick(view.focusWidget(), Qt::Key_F3);
             EXPECT_EQ(window()["cboItem"].listCount(), 0);
             // The item button opens it again; the item taken comes back.
             QTest::mouseClick(widgetOf<QPushButton>(view, "cmdBarcode"), Qt::LeftButton);
             auto* item = widgetOf<QComboBox>(view, "cboItem");
             ASSERT_EQ(window()["cboItem"].listCount(), 1);
             EXPECT_EQ(window()["cboItem"].listIndex(), 0);
             EXPECT_EQ(item->count(), 1);
             EXPECT_EQ(item->currentText().toStdString(), taken);
         }},
        {"FrmFetch",
         [&](qt::FormView& view) {
             ++lookups;
             EXPECT_EQ(view.windowTitle(), "Fetch Item");
             auto* text = widgetOf<QLineEdit>(view, "txtFetch");
             auto* grid = widgetOf<QTableView>(view, "flexMaster");
             EXPECT_EQ(view.focusWidget(), text);
             if (lookups == 1) {
                 QTest::keyClick(text, Qt::Key_D, Qt::ControlModifier);  // Ctrl+D: to the grid
                 EXPECT_EQ(view.focusWidget(), grid);
                 QTest::keyClick(grid, Qt::Key_Escape);  // Close
                 return;
             }
             QTest::keyClicks(text, "Oil");
             QTest::keyClick(text, Qt::Key_Return);
             ASSERT_GT(grid->model()->rowCount(), 0);
             EXPECT_TRUE(grid->isColumnHidden(0));
             QTest::keyClick(text, Qt::Key_Up);  // released in txtFetch: to the grid
             EXPECT_EQ(view.focusWidget(), grid);
             const int row = grid->currentIndex().row();
             taken = grid->model()->index(row, 2).data().toString().toStdString();
             EXPECT_NE(taken.find("Oil"), std::string::npos);
             QTest::keyClick(grid, Qt::Key_Return);  // takes the item and closes
         }},
    });
    EXPECT_EQ(shown, (Names{"frmnewReport", "FrmFetch", "FrmFetch"}));
    EXPECT_TRUE(procedures().empty());
}

TEST_F(ReportWindowOnScreen, OkRunsTheReportIntoItsPreviewAndNoDataToPrintClosesIt) {
    for (const long records : {0L, 12L}) {
        auto engine = std::make_shared<PreviewingEngine>(records);
        Answered seen;
        show({{"frmnewReport", [&](qt::FormView& view) {
            window().crptreport = engine;
            clickTreeNode(widgetOf<QTreeWidget>(view, "tvwReport"), "Itemstock");
            auto* categories = widgetOf<QListWidget>(view, "lstcate");
            categories->setCurrentRow(0);
            QTest::keyClick(categories, Qt::Key_Space);
            QTest::keyClick(widgetOf<QComboBox>(view, "cbobrand"), Qt::Key_Down);
            if (records == 0) answerNextBox(QMessageBox::Ok, seen);
            QTest::mouseClick(widgetOf<QPushButton>(view, "CmdOk"), Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }}});
        EXPECT_EQ(engine->runs(), 1) << records;
        // The request's title: the report's name and the categories ticked.
        const std::string title = engine->windowTitle();
        EXPECT_EQ(title.rfind("Godown Stock Details - Soaps and Detergents", 0), 0u) << title;
        if (records == 0) {
            EXPECT_TRUE(engine->preview.isNull()) << "the empty preview stays open";
            EXPECT_EQ(seen.text, "No data to Print");
            EXPECT_EQ(seen.title, "Quarnel Demo");
            EXPECT_EQ(seen.icon, QMessageBox::Information);
        } else {
            ASSERT_FALSE(engine->preview.isNull());
            EXPECT_TRUE(engine->preview->isVisible());
            EXPECT_EQ(engine->preview->windowTitle().toStdString(), title);
            delete engine->preview;
        }
        window().crptreport.reset();
    }
    EXPECT_TRUE(procedures().empty());
}

}  // namespace
}  // namespace quarnel

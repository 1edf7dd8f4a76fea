// The generic binding on a small window of every control kind: the widgets
// show the model and follow its changes without echoing them back, and a
// user's actions and keys reach the model's handlers.
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "qt/form_view.h"
#include "qt/qt_host.h"
#include "qt/twips.h"
#include "qt/sample_form.h"
#include "qt/on_screen.h"
#include "support/counting_rows.h"

using namespace quarnel;
using quarnel::forms::keys::Enter;
using quarnel::testing::SampleForm;
using quarnel::testing::onScreen;
using quarnel::testing::Script;

namespace {

using quarnel::testing::widgetOf;

using Events = std::vector<std::string>;

// Each test gets a fresh host and a fresh sample form. Nothing is shared between tests, so events
// and model changes from one test cannot reach the next.
class Binding : public ::testing::Test {
protected:
    // Shows the sample window with the script running inside it.
    void whileShown(const Script& script) {
        // The list that comes back must hold exactly this form's name. Any other result, including
        // an empty one, fails the test even when the script's own expectations held.
        EXPECT_EQ(onScreen(host, {{form.name(), script}}, [&] { form.showModal(); }),
                  std::vector<std::string>{form.name()});
    }

    // Members are built in declaration order, so the host exists before the form that takes it is
    // constructed. In reverse order they are destroyed, so the form goes first.
    qt::QtHost host;
    SampleForm form{host};
};

}  // namespace

TEST_F(Binding, WidgetsShowTheModelAndFollowItsChangesWithoutEchoingThem) {
    whileShown([&](qt::FormView& view) {
        const double dpi = view.dpi();
        EXPECT_EQ(view.windowTitle(), "Sample Window");
        // Sizes are set in twips and compared through the same conversion at the view's own dpi,
        // so the expectation holds on any screen.
        EXPECT_EQ(view.size(), QSize(qt::twipsToPixels(6000, dpi), qt::twipsToPixels(6300, dpi)));
        auto* combo = widgetOf<QComboBox>(view, "cboKind");
        EXPECT_EQ(combo->count(), 3);
        // An index of -1 means no item is chosen until the model picks one.
        EXPECT_EQ(combo->currentIndex(), -1);
        // The combo is a child of the frame, so its geometry below is relative to the frame, not
        // to the window.
        EXPECT_EQ(combo->parentWidget(), widgetOf<QGroupBox>(view, "fra"));
        EXPECT_EQ(combo->geometry(), QRect(qt::twipsToPixels(900, dpi), qt::twipsToPixels(300, dpi),
                                           qt::twipsToPixels(2400, dpi), qt::twipsToPixels(315, dpi)));
        // The ampersand stays in the text as Qt's mnemonic marker; the label's one is used for
        // Alt+K in the key test.
        EXPECT_EQ(widgetOf<QGroupBox>(view, "fra")->title(), "&Options");
        EXPECT_EQ(widgetOf<QLabel>(view, "lblKind")->text(), "&Kind:");
        EXPECT_EQ(widgetOf<QDateEdit>(view, "dtp")->text(), "31/03/2026");
        auto* tree = widgetOf<QTreeWidget>(view, "tvw");
        // This is an assert rather than an expectation because the next lines use the first
        // top-level item.
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        EXPECT_EQ(root->text(0), "Reports");
        EXPECT_TRUE(root->font(0).bold());
        EXPECT_TRUE(root->isExpanded());
        EXPECT_FALSE(root->icon(0).isNull());

        // Changes made by the model: each handler runs once, from the model.
        form["cboKind"].setListIndex(1);
        form["chk"].setValue(1);
        form["lst"].setSelected(2, true);
        form["opt2"].setValue(1);
        form["dtp"].setDate(DateTime{2026, 4, 2});
        form["tvw"].clickNode("Itemstock");
        // The order matches the calls above and there is exactly one entry per change. A widget
        // signal echoed back to the model would add a second entry. The combo reports item 1's
        // text, Beta; the tree reports the node's key, not its shown text.
        EXPECT_EQ(form.events, (Events{"cboKind_Click Beta", "chk_Click 1", "lst_ItemCheck 2", "opt2_Click",
                                       "dtp_Change 2026-04-02", "tvw_NodeClick Itemstock"}));
        EXPECT_EQ(combo->currentIndex(), 1);
        EXPECT_TRUE(widgetOf<QCheckBox>(view, "chk")->isChecked());
        // Selecting a list entry from the model appears as a checked item, not as a highlighted
        // row.
        EXPECT_EQ(widgetOf<QListWidget>(view, "lst")->item(2)->checkState(), Qt::Checked);
        EXPECT_TRUE(widgetOf<QRadioButton>(view, "opt2")->isChecked());
        EXPECT_EQ(widgetOf<QDateEdit>(view, "dtp")->date(), QDate(2026, 4, 2));
        EXPECT_EQ(tree->currentItem()->text(0), "Godown Stock Details");

        form["chk"].setVisible(false);
        form["opt1"].setEnabled(false);
        form["cmdOk"].setCaption("&Run");
        form["cboKind"].setTop(600);
        form["cboKind"].clear();
        form["fra"].setVisible(false);
        // isHidden tests the control's own flag. isVisible would also be false once the frame is
        // hidden.
        EXPECT_TRUE(widgetOf<QCheckBox>(view, "chk")->isHidden());
        EXPECT_FALSE(widgetOf<QRadioButton>(view, "opt1")->isEnabled());
        EXPECT_EQ(widgetOf<QPushButton>(view, "cmdOk")->text(), "&Run");
        // Top is given in twips and lands on the widget's y relative to its frame.
        EXPECT_EQ(combo->y(), qt::twipsToPixels(600, dpi));
        EXPECT_EQ(combo->count(), 0);
        // The combo's own flag is untouched; Qt counts a widget as not visible when any ancestor
        // is hidden.
        EXPECT_FALSE(combo->isVisible());  // its frame is hidden
        form.setCaption("Renamed");
        EXPECT_EQ(view.windowTitle(), "Renamed");

        form.setMousePointer(forms::kMousePointerHourglass);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        // The hourglass pointer becomes an application-wide override cursor of the wait shape.
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        form.setMousePointer(forms::kMousePointerDefault);
        // After the default pointer no override is left at all, so nothing stacked by the
        // hourglass remains.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Visibility, enabling, captions, moves, clearing and the pointer raise no handler, so the
        // count is still the six from above.
        EXPECT_EQ(form.events.size(), 6u);
    });
}

TEST_F(Binding, UserActionsReachTheModel) {
    whileShown([&](qt::FormView& view) {
        // The form starts unchecked, so one click makes the value 1.
        QTest::mouseClick(widgetOf<QCheckBox>(view, "chk"), Qt::LeftButton);
        EXPECT_EQ(form["chk"].value(), 1);

        auto* combo = widgetOf<QComboBox>(view, "cboKind");
        // With no item chosen, Down picks the first item, index 0, which the events list names
        // Alpha.
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(form["cboKind"].listIndex(), 0);

        auto* list = widgetOf<QListWidget>(view, "lst");
        // Making row 1 current does not check it. The Space key toggles the current item's check,
        // and the model reads that check as selected.
        list->setCurrentRow(1);
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_TRUE(form["lst"].selected(1));

        // An option button clicked again stays chosen and raises its click again.
        auto* two = widgetOf<QRadioButton>(view, "opt2");
        QTest::mouseClick(widgetOf<QRadioButton>(view, "opt1"), Qt::LeftButton);
        QTest::mouseClick(two, Qt::LeftButton);
        QTest::mouseClick(two, Qt::LeftButton);
        // The two option buttons are exclusive: choosing opt2 clears opt1 in both the model and
        // the widgets.
        EXPECT_EQ(form["opt1"].value(), 0);
        EXPECT_EQ(form["opt2"].value(), 1);
        EXPECT_TRUE(two->isChecked());
        EXPECT_FALSE(widgetOf<QRadioButton>(view, "opt1")->isChecked());

        // A click on a node raises the node click, also on the node already chosen.
        auto* tree = widgetOf<QTreeWidget>(view, "tvw");
        QTreeWidgetItem* report = tree->topLevelItem(0)->child(0);
        // The leaf must be expanded into view first, because a collapsed item has no visible
        // rectangle to click.
        report->setExpanded(true);
        QTreeWidgetItem* leaf = report->child(0);
        const QPoint at = tree->visualItemRect(leaf).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        // The second click lands on the item that is already current, and it still raises a node
        // click.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(form["tvw"].selectedNodeKey(), "Itemstock");
        // Expanding the node directly on the widget is reflected in the model's node with the key
        // Stock.
        EXPECT_TRUE(form["tvw"].node("Stock").expanded);

        // A date set on the widget itself counts as a user's change and raises dtp_Change, unlike
        // a date set by the model.
        widgetOf<QDateEdit>(view, "dtp")->setDate(QDate(2026, 4, 1));
        EXPECT_EQ(form["dtp"].date(), (DateTime{2026, 4, 1}));

        // A key press handler that clears the character keeps it out of the box.
        auto* text = widgetOf<QLineEdit>(view, "txt");
        text->setFocus();
        QTest::keyClicks(text, "O'Neil");
        // The handler drops the apostrophe, so both the widget and the model hold the five
        // remaining characters.
        EXPECT_EQ(text->text(), "ONeil");
        EXPECT_EQ(form["txt"].text(), "ONeil");

        QTest::mouseClick(widgetOf<QPushButton>(view, "cmdOk"), Qt::LeftButton);
        // Every user action above appears once in order, except the repeated option and node
        // clicks, which each appear twice.
        EXPECT_EQ(form.events, (Events{"chk_Click 1", "cboKind_Click Alpha", "lst_ItemCheck 1", "opt1_Click",
                                       "opt2_Click", "opt2_Click", "tvw_NodeClick Itemstock",
                                       "tvw_NodeClick Itemstock", "dtp_Change 2026-04-01", "cmdOk_Click"}));
    });
}

TEST_F(Binding, KeysMoveAlongTheModelsTabOrderAndReachItsHandlers) {
    whileShown([&](qt::FormView& view) {
        // Focus checks are meaningless until the window is active, so the test stops here if it
        // never becomes so.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        EXPECT_EQ(form.focus(), &form["tvw"]);  // the first in tab order
        EXPECT_EQ(QApplication::focusWidget(), widgetOf<QTreeWidget>(view, "tvw"));

        // Enter as Tab: the Tab key press moves on once the handler has returned.
        form["cboKind"].setFocus();
        QTest::keyClick(widgetOf<QComboBox>(view, "cboKind"), Qt::Key_Return);
        // The Tab that stands for Enter arrives only after the handler returns, so pending events
        // must be processed before focus is checked.
        QApplication::processEvents();
        EXPECT_EQ(form.focus(), &form["lst"]);
        EXPECT_EQ(QApplication::focusWidget(), widgetOf<QListWidget>(view, "lst"));

        // Tab skips a hidden control and follows tab indices the model changes.
        form["chk"].setVisible(false);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The tab order runs lst, chk, opt1, and hidden chk is passed over.
        EXPECT_EQ(form.focus(), &form["opt1"]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(form.focus(), &form["lst"]);
        form["txt"].setTabIndex(1);
        form["tvw"].setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Giving txt tab index 1 puts it right after tvw, the first in order, so Tab from tvw now
        // reaches txt.
        EXPECT_EQ(form.focus(), &form["txt"]);

        // A label's letter moves to the control after it in tab order.
        QTest::keyClick(&view, Qt::Key_K, Qt::AltModifier);
        EXPECT_EQ(form.focus(), &form["cboKind"]);

        // The form's key preview sees the key up; F4 and Alt+Down open the calendar.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        // The form sees the key release before or instead of the control, and logs it as the last
        // event.
        EXPECT_EQ(form.events.back(), "Form_KeyUp F3");
        auto* date = widgetOf<QDateEdit>(view, "dtp");
        form["dtp"].setFocus();
        QTest::keyClick(date, Qt::Key_F4);
        auto* calendar = date->findChild<QCalendarWidget*>();
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(calendar->isVisible());
        // The popup is hidden before the next key so that the check after Alt+Down proves that key
        // reopened it.
        calendar->window()->hide();
        QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
        EXPECT_TRUE(calendar->isVisible());
        EXPECT_EQ(date->date(), QDate(2026, 3, 31));  // the keys opened it, nothing else
        calendar->window()->hide();
    });
    // Once the script and the modal show have returned, the form is unloaded and the host has no
    // active view.
    EXPECT_FALSE(form.loaded());
    EXPECT_EQ(host.activeView(), nullptr);
}

TEST_F(Binding, TheCloseBoxUnloadsTheWindow) {
    whileShown([&](qt::FormView& view) {
        view.close();
        EXPECT_FALSE(form.loaded());
        EXPECT_FALSE(view.isVisible());
    });
}

// A grid filled as a fetch fills it on screen: its first block read, the
// rest left to the view. The first screen asks for nothing more; scrolling to
// the end reads on, in the source's order; the rows stay the source's.
TEST_F(Binding, AGridReadAsScrolledShowsItsFirstBlockAndReadsOnAtTheEnd) {
    // The constants are the source's row count, its column count and the size of the first block
    // read.
    constexpr int kTotal = 577'748, kWidth = 3, kFirst = 100;
    auto rows = std::make_shared<quarnel::testing::CountingRows>(kTotal, kWidth);
    whileShown([&](qt::FormView& view) {
        auto& grid = form["flex"].grid();
        ASSERT_TRUE(grid.rowsReadAsScrolled) << "the view reads the rows it shows";
        // One row remains in the grid, the fixed header row; every data row comes from the source.
        grid.resize(1, kWidth);
        grid.setRowSource(rows);
        grid.readMoreRows(kFirst);
        grid.selectRowAcross(1);
        form["flex"].gridChanged();
        auto* table = widgetOf<QTableView>(view, "flex");
        QApplication::processEvents();
        // The source counts requests, so any read beyond the first block before the first screen
        // would show here.
        EXPECT_EQ(rows->asked, kFirst) << "no more than the first block before the first screen";
        EXPECT_EQ(table->model()->rowCount(), kFirst);

        for (int scrolls = 0; scrolls < 3; ++scrolls) {
            // Each scroll to the bottom lets the view ask for the next block. Processing events in
            // between lets it arrive before the next scroll.
            table->scrollToBottom();
            QApplication::processEvents();
        }
        EXPECT_GT(rows->given, kFirst);
        EXPECT_LT(rows->given, kTotal) << "read on a block at a time, not whole";
        EXPECT_EQ(table->model()->rowCount(), grid.lastRow());
        // The checks cover the first row, the first row of the second block, and the last row
        // read. Each must equal the source's text for that index, so no row was skipped or
        // reordered.
        for (int r : {0, kFirst, grid.lastRow() - 1})
            EXPECT_EQ(table->model()->index(r, 1).data().toString().toStdString(),
                      quarnel::testing::CountingRows::cellText(r, 1)) << "row " << r;
        // Closing inside the script detaches the view, which the check after whileShown relies on.
        view.close();
    });
    EXPECT_FALSE(form["flex"].grid().rowsReadAsScrolled) << "a grid no view shows is read whole";
}

TEST_F(Binding, AGridOfAMillionRowsIsReadStraightFromItsBlock) {
    whileShown([&](qt::FormView& view) {
        auto& grid = form["flex"].grid();
        // Row 0 is the header, so 1,000,001 grid rows give the table 1,000,000 rows, and grid row
        // r is table row r-1.
        grid.resize(1'000'001, 3);
        grid.at(0, 1) = "Item Code";
        grid.at(1, 1) = "A-1";
        grid.at(1'000'000, 2) = "last";
        // A column width of zero shows up as a hidden table column.
        grid.setColWidth(0, 0);
        grid.selectRowAcross(1'000'000);
        grid.topRow = 1'000'000;
        form["flex"].gridChanged();

        auto* table = widgetOf<QTableView>(view, "flex");
        QAbstractItemModel* model = table->model();
        EXPECT_EQ(model->rowCount(), 1'000'000);
        EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Item Code");
        EXPECT_EQ(model->index(0, 1).data().toString(), "A-1");
        EXPECT_TRUE(table->isColumnHidden(0));
        // Grid row 1,000,000 is table row 999,999; selecting across it selects all 3 cells of that
        // row.
        EXPECT_EQ(table->currentIndex().row(), 999'999);
        EXPECT_EQ(table->selectionModel()->selectedIndexes().size(), 3);

        // A click moves the model's current cell; a double click reaches its handler.
        const QModelIndex first = model->index(0, 1);
        // The view was scrolled to the last row, so the first row must be scrolled back into view
        // before its rectangle can be clicked.
        table->scrollTo(first);
        const QPoint at = table->visualRect(first).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        // Table row 0 maps back to grid row 1, past the header; the column maps unchanged.
        EXPECT_EQ(grid.row, 1);
        EXPECT_EQ(grid.col, 1);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(form.events.back(), "flex_DblClick");
    });
}

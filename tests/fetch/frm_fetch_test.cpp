// The item lookup window through the model, opened over the report window on
// the demo database as the item button opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "demo/demo_context.h"
#include "entry/run_context.h"
#include "fetch/frm_fetch.h"
#include "forms/flex_grid.h"
#include "reportwindow/frmnewreport.h"
#include "suite/form_painter.h"
#include "support/report_window_fixture.h"

using namespace quarnel;
using fetch::FrmFetch;
using forms::Control;

namespace {

// Builds on the report window fixture, which supplies window(), the host that records messages,
// tabs and mouse pointers, and the list of logged errors.
class LookupTest : public quarnel::testing::ReportWindowTest {
protected:
    // Clicks the report's node, then the item button.
    FrmFetch& openLookup(const std::string& node) {
        // The node must be clicked before the button, since the fetch statement is composed for
        // the report selected at that point.
        window()["tvwReport"].clickNode(node);
        window()["cmdBarcode"].click();
        FrmFetch& w = fetch::itemLookupWindow();
        EXPECT_TRUE(w.loaded());
        return w;
    }

    // Picks the entry whose text matches exactly. Setting the list index is what runs the combo's
    // handler, such as a sort. FAIL() returns from this void helper, leaving the combo unchanged.
    static void choose(Control& combo, const std::string& entry) {
        for (int i = 0; i < combo.listCount(); ++i)
            if (combo.listText(i) == entry) return combo.setListIndex(i);
        FAIL() << combo.name() << " has no entry " << entry;
    }

    // Pastes the text into txtFetch and presses Enter.
    static void fetchOn(FrmFetch& w, const std::string& entry, const std::string& text) {
        // The fetch column is chosen before the text is typed, so the Enter press uses it.
        choose(w["cboFetch"], entry);
        w["txtFetch"].setText(text);
        w["txtFetch"].sendKey(forms::keys::Enter);
    }

    // Row 0 is the header, so the number of data rows is one less than the grid's row count.
    static int dataRows(const FrmFetch& w) { return w.grid().rows - 1; }

    // Runs the same statement with a keyset cursor to get a row count that does not depend on the
    // grid.
    static long countOf(const std::string& statement) {
        auto rs = runContext().connection->execute(statement, db::CursorType::Keyset);
        return rs->recordCount();
    }
};

}  // namespace

TEST_F(LookupTest, LoadsItsListsAndHeaderAndTakesTheGodownsDefaultFetchColumn) {
    FrmFetch& w = openLookup("Itemmove");
    EXPECT_EQ(w.caption(), "Fetch Item");
    const auto entries = [](const Control& c) {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& e : c.entries()) out.emplace_back(e.text, e.itemData);
        return out;
    };
    using L = std::vector<std::pair<std::string, int>>;
    // The item data of cboFetch entries are all 0. cboColNames and cboSearch carry their own
    // numbers, which are checked as shown.
    EXPECT_EQ(entries(w["cboFetch"]),
              (L{{"ItemCode", 0}, {"ItemDescription", 0}, {"Brand", 0}, {"ModelNo", 0}, {"Part_code", 0}}));
    EXPECT_EQ(entries(w["cboColNames"]),
              (L{{"ItemCode", 1}, {"ItemDescription", 2}, {"ItemCode,ItemDescription", 3}, {"Part_Code", 7}}));
    EXPECT_EQ(entries(w["cboSearch"]),
              (L{{"ItemCode", 1}, {"ItemDescription", 2}, {"Brand", 3}, {"ModelNo", 4}, {"Part_Code", 5}}));
    const auto& g = w.grid();
    EXPECT_EQ(g.formatString, fetch::kHeaderAtLoad);
    // Column 0 has width 0. Later tests read the item id from it with std::stoi, so the id is kept
    // there but hidden.
    EXPECT_EQ(g.colWidths[0], 0);
    EXPECT_EQ(forms::trimBlanks(g.at(0, 2)), "Item Description");
    // At load the current row is the last row and the selection reaches the last column, with the
    // focus in txtFetch.
    EXPECT_EQ(g.row, g.lastRow());
    EXPECT_EQ(g.colSel, g.cols - 1);
    EXPECT_EQ(w.focus(), &w["txtFetch"]);

    // The godown's "defaultfetch" row chooses the fetch column; no row, or a
    // null value, leaves the description.
    const std::pair<std::int16_t, std::string> godowns[] = {
        {demo::kDemoGodownId, "ItemDescription"}, {2, "ItemCode"}, {3, "Part_code"}, {4, "ItemDescription"}};
    for (const auto& [godown, column] : godowns) {
        runContext().godownId = godown;
        // Clicking the button again rereads the godown's default fetch column, so each godown id
        // set here takes effect without a new node click.
        window()["cmdBarcode"].click();
        EXPECT_EQ(fetch::itemLookupWindow().fetchColumn, column) << "godown " << godown;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(LookupTest, FetchFillsTheGridInOneBlockWithThePastedTextAsItStands) {
    FrmFetch& w = openLookup("Itemmove");
    fetchOn(w, "Brand", "O'Neil");
    ASSERT_TRUE(errors.empty()) << errors.front().description;

    // After the fetch, the chosen entry "Brand" is held as the column name "a.brand".
    EXPECT_EQ(w.fetchColumn, "a.brand");
    // The category is -1, so two blanks stand before the last "and", and the apostrophe appears
    // doubled.
    const std::string tail = " and a.active=1  and a.brand like '%O''Neil%'";
    ASSERT_GE(w.fetchStatement.size(), tail.size());
    EXPECT_EQ(w.fetchStatement.substr(w.fetchStatement.size() - tail.size()), tail);
    const auto& g = w.grid();
    ASSERT_GT(dataRows(w), 0);
    // The grid shows every row the statement yields, since its row count equals the independent
    // count.
    EXPECT_EQ(dataRows(w), countOf(w.fetchStatement));
    EXPECT_EQ(g.cols, 6);
    // Column 3 holds the brand, and every fetched row shows the text as typed, with a single
    // apostrophe.
    for (int r = 1; r < g.rows; ++r) EXPECT_EQ(g.at(r, 3), "O'Neil") << "row " << r;
    EXPECT_EQ(g.formatString, fetch::kHeaderWithRows);
    EXPECT_EQ(forms::trimBlanks(g.at(0, 5)), "Part_Code");
    EXPECT_EQ(g.colWidths[0], 0);
    EXPECT_EQ(g.row, g.lastRow());
    EXPECT_EQ(g.topRow, g.lastRow());
    EXPECT_TRUE(std::all_of(g.colAlignments.begin(), g.colAlignments.end(),
                            [](forms::GridAlign a) { return a == forms::GridAlign::Left; }));
    // The typed text is cleared once the fetch has run.
    EXPECT_EQ(w["txtFetch"].text(), "");

    // Hourglass while it worked, the default afterwards.
    const auto& pointers = host.mousePointers;
    EXPECT_TRUE(std::any_of(pointers.begin(), pointers.end(),
                            [](const auto& p) { return p.second == forms::kMousePointerHourglass; }));
    EXPECT_EQ(w.mousePointer(), forms::kMousePointerDefault);
    EXPECT_EQ(w["flexMaster"].mousePointer(), forms::kMousePointerDefault);

    // A typed apostrophe is swallowed.
    int key = '\'';
    // The handler sets the key code to 0, so no apostrophe reaches the box.
    w["txtFetch"].onKeyPress(key);
    EXPECT_EQ(key, 0);
}

TEST_F(LookupTest, AwkwardTextIsSearchedForAsTextOnEveryReportsFetch) {
    struct Case {
        std::string node;
        int category;  // list index of cboBinCategory, -1 none
        std::string entry, text;
        int column;     // grid column the text must stand in
        bool rows;      // the demo holds matches
    };
    // The cases with no rows search for "%", "_" and "[a-z]" literally, so nothing in the demo
    // matches them. The cases with rows check that each row holds the text in the named column,
    // across every report with a fetch of its own.
    const Case cases[] = {
        {"Itemmove", -1, "Brand", "Müller", 3, true},
        {"Itemmove", -1, "ItemDescription", "%", 2, false},
        {"Itemmove", -1, "ItemDescription", "_", 2, false},
        {"Itemmove", -1, "ItemDescription", "[a-z]", 2, false},
        {"Itemmove", -1, "ItemDescription", "select", 2, false},
        {"Itemmove", -1, "ItemCode", "x' or 1=1 --", 1, false},
        {"Itemmove", 0, "ItemDescription", "Herbal", 2, true},
        {"Godownlocwise", -1, "ItemDescription", "Herbal", 2, true},
        {"StkWroffanal", -1, "ItemDescription", "Herbal", 2, true},
        {"GbincardAudit", -1, "ItemDescription", "Herbal", 2, true},
        // The first category is soaps and detergents; the bin card lists what moved on the process date.
        {"GbincardAudit", 0, "ItemDescription", "Soap", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node + " / " + c.entry + " / " + c.text + " / category " + std::to_string(c.category));
        window()["tvwReport"].clickNode(c.node);
        if (c.category > -1) window()["cboBinCategory"].setListIndex(c.category);
        window()["cmdBarcode"].click();
        FrmFetch& w = fetch::itemLookupWindow();
        fetchOn(w, c.entry, c.text);
        // Errors are turned into failures and cleared, so one case's errors do not show up under
        // the next.
        for (const auto& r : errors) ADD_FAILURE() << r.procedure << ": " << r.description;
        errors.clear();
        const auto& g = w.grid();
        if (!c.rows) {
            // A fetch with no rows leaves two rows and a single column, under the header kept for
            // that case.
            EXPECT_EQ(g.rows, 2);
            EXPECT_EQ(g.cols, 1);
            EXPECT_EQ(g.formatString, fetch::kHeaderWithoutRows);
            continue;
        }
        ASSERT_GT(dataRows(w), 0);
        ASSERT_EQ(g.formatString, fetch::kHeaderWithRows);  // an empty grid has one column only
        for (int r = 1; r < g.rows; ++r)
            ASSERT_NE(g.at(r, c.column).find(c.text), std::string::npos) << g.at(r, c.column);
    }
}

// A text far longer than any item field (the database refuses such a pattern)
// is answered with a message, not an empty grid and a line in the error log.
TEST_F(LookupTest, ATextTooLongToFindIsSaidSo) {
    FrmFetch& w = openLookup("Itemmove");
    fetchOn(w, "ItemDescription", "Herbal");
    const int rowsBefore = dataRows(w);
    ASSERT_GT(rowsBefore, 0);
    host.messages.clear();
    // 60000 characters are refused with an information message, and the grid keeps the rows it
    // had. 1000 characters below are accepted silently, so 1000 is the largest length allowed.
    fetchOn(w, "ItemDescription", std::string(60000, 'x'));
    // The description is only read when the expectation fails, which is when errors holds an
    // entry.
    EXPECT_TRUE(errors.empty()) << errors[0].description;
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "The text to find is too long: type at most 1000 characters.");
    EXPECT_EQ(host.messages[0].icon, forms::MsgIcon::Information);
    EXPECT_EQ(dataRows(w), rowsBefore) << "the grid stays as it was";

    host.messages.clear();
    fetchOn(w, "ItemDescription", std::string(1000, 'x'));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(LookupTest, NothingFoundLeavesOneEmptyColumnWhereSortingFailsAndTakingChangesNothing) {
    // A prior entry in cboItem shows that taking from an empty grid leaves the report's item list
    // alone.
    window()["cboItem"].addItem("kept", 99);
    FrmFetch& w = openLookup("Itemmove");
    fetchOn(w, "ItemDescription", "no such item anywhere");
    EXPECT_EQ(w.grid().rows, 2);
    EXPECT_EQ(w.grid().cols, 1);
    EXPECT_EQ(w.grid().at(1, 0), "");
    EXPECT_EQ(w.grid().colWidths[0], 0);
    ASSERT_TRUE(errors.empty());

    // Sorting a grid that has only one column logs kGridInvalidCol under cboColNames_Click. The
    // window stays open and the pointer returns to the default.
    choose(w["cboColNames"], "Part_Code");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].procedure, "cboColNames_Click");
    EXPECT_EQ(errors[0].number, forms::kGridInvalidCol);
    EXPECT_TRUE(w.loaded());
    EXPECT_EQ(w.mousePointer(), forms::kMousePointerDefault);

    // OK still closes the window. With no item in the grid, cboItem keeps "kept" and no further
    // error is logged.
    w["CmdOk"].click();
    EXPECT_FALSE(w.loaded());
    ASSERT_EQ(window()["cboItem"].listCount(), 1);
    EXPECT_EQ(window()["cboItem"].listText(0), "kept");
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LookupTest, SortsByTheChosenColumnsInTheChosenOrder) {
    FrmFetch& w = openLookup("Itemmove");
    fetchOn(w, "ItemDescription", "Herbal");
    ASSERT_GT(dataRows(w), 10);
    const auto& g = w.grid();
    // Compares each row with the one above it, without regard to case. A sign of -1 checks for
    // descending order.
    const auto ordered = [&](int column, int sign) {
        for (int r = 2; r < g.rows; ++r)
            if (sign * forms::compareNoCase(g.at(r - 1, column), g.at(r, column)) > 0) return false;
        return true;
    };

    w["optDescend"].click();
    choose(w["cboColNames"], "ItemDescription");
    EXPECT_TRUE(ordered(2, -1));
    EXPECT_EQ(g.row, g.lastRow());
    EXPECT_EQ(g.topRow, g.lastRow());

    // optAscend resets cboColNames to -1 and does not resort, so the rows stay descending until
    // the next choice.
    w["optAscend"].click();  // clears the sort choice; the order counts at the next choice
    EXPECT_EQ(w["cboColNames"].listIndex(), -1);
    EXPECT_TRUE(ordered(2, -1));
    choose(w["cboColNames"], "ItemCode,ItemDescription");
    // The two-column sort is checked on its first column, ItemCode.
    EXPECT_TRUE(ordered(1, 1));
    EXPECT_TRUE(errors.empty());
}

TEST_F(LookupTest, SearchMovesToTheFirstMatchingRowAndOtherwiseStays) {
    FrmFetch& w = openLookup("Itemmove");
    fetchOn(w, "ItemDescription", "Herbal");
    const auto& g = w.grid();
    ASSERT_GT(dataRows(w), 10);
    choose(w["cboSearch"], "ItemCode");
    auto& box = w["txtsearch"];
    // The search runs on key release. Key code 0 stands for whatever key was let go.
    const auto release = [&] {
        int key = 0;
        box.onKeyUp(key, 0);
    };

    // The first four characters of the item code in the middle row make a prefix that is sure to
    // match.
    box.setText(g.at(g.rows / 2, 1).substr(0, 4));
    release();
    const std::string prefix = box.text();
    ASSERT_TRUE(errors.empty());
    const int found = g.row;
    // The row found starts with the prefix, and the row above it does not.
    EXPECT_EQ(forms::compareNoCase(g.at(found, 1).substr(0, 4), prefix), 0);
    if (found > 1) {
        EXPECT_NE(forms::compareNoCase(g.at(found - 1, 1).substr(0, 4), prefix), 0);
    }
    // The row found is scrolled to the top, with the selection across every column.
    EXPECT_EQ(g.topRow, found);
    EXPECT_EQ(g.colSel, g.cols - 1);

    box.setText("zzzz");
    release();
    // A text that matches nothing leaves the current row where it was.
    EXPECT_EQ(g.row, found);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LookupTest, TakingAnItemHandsItBackAndClosesCloseTouchesNothing) {
    using Take = void (*)(FrmFetch&);
    const std::pair<const char*, Take> ways[] = {
        {"OK", [](FrmFetch& w) { w["CmdOk"].click(); }},
        {"double click", [](FrmFetch& w) { w["flexMaster"].onDblClick(); }},
        {"Enter on the grid", [](FrmFetch& w) { w["flexMaster"].sendKey(forms::keys::Enter); }},
    };
    for (const auto& [name, take] : ways) {
        SCOPED_TRACE(name);
        FrmFetch& w = openLookup("Itemmove");
        fetchOn(w, "Brand", "O'Neil");
        ASSERT_GT(dataRows(w), 0);
        // Row 1 is taken. Its description is in column 2 and its item id in the hidden column 0.
        w.grid().setRow(1);
        const std::string description = w.grid().at(1, 2);
        const int id = std::stoi(w.grid().at(1, 0));
        take(w);
        EXPECT_FALSE(w.loaded());
        const auto& item = window()["cboItem"];
        // Each of the three ways leaves cboItem with exactly one entry, the item just taken, and
        // selects it. Taking therefore replaces what a previous pass put there.
        ASSERT_EQ(item.listCount(), 1);
        EXPECT_EQ(item.listIndex(), 0);
        EXPECT_EQ(item.listText(0), description);
        EXPECT_EQ(item.itemData(0), id);
    }

    window()["cboItem"].clear();
    FrmFetch& w = openLookup("Itemmove");
    fetchOn(w, "Brand", "O'Neil");
    // Close unloads the window without touching cboItem, which was cleared just before.
    w["CmdClose"].click();
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(window()["cboItem"].listCount(), 0);
    EXPECT_TRUE(errors.empty());
}

// On screen the grid holds the first screen of a fetch and reads on as it is
// scrolled. Whatever the user then does comes to exactly what the grid read
// whole at the fetch gives: the same rows in the same order, the same row
// found, the same row current.
TEST_F(LookupTest, AGridReadAsScrolledSortsAndSearchesAsOneReadWhole) {
    struct Step {
        std::string sort;  // cboColNames entry, "" none
        bool descending;
        std::string searchOn;  // cboSearch entry, "" none
        int searchRow;         // the search text: 3 characters of this row of the whole read, -1 none
        std::string search;    // or this text
    };
    const Step steps[] = {
        {"", false, "", -1, ""},
        {"ItemCode", false, "", -1, ""},
        {"ItemDescription", true, "", -1, ""},
        {"ItemCode,ItemDescription", false, "", -1, ""},
        {"Part_Code", true, "", -1, ""},
        {"", false, "ItemCode", 700, ""},
        {"", false, "ItemDescription", 900, ""},
        {"ItemDescription", true, "Brand", -1, "no such brand"},
    };
    // Every item of the godown: far more than a screen.
    const auto fetchEveryItem = [&](bool readAsScrolled) -> FrmFetch& {
        FrmFetch& w = openLookup("Itemmove");
        // Must be set before the fetch runs, since it decides whether the fetch fills the grid
        // whole or only its first screen.
        w.grid().rowsReadAsScrolled = readAsScrolled;
        // The empty text matches every item of the godown.
        fetchOn(w, "ItemDescription", "");
        return w;
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("sort " + step.sort + (step.descending ? " descending" : "") + ", search on " + step.searchOn);
        const auto act = [&](FrmFetch& w, const std::string& search) {
            // Descending is clicked before the sort entry is chosen, since the order only counts
            // at the next choice.
            if (step.descending) w["optDescend"].click();
            if (!step.sort.empty()) choose(w["cboColNames"], step.sort);
            if (step.searchOn.empty()) return;
            choose(w["cboSearch"], step.searchOn);
            w["txtsearch"].setText(search);
            int key = 0;
            w["txtsearch"].onKeyUp(key, 0);
        };

        FrmFetch& whole = fetchEveryItem(false);
        ASSERT_FALSE(whole.grid().hasPendingRows());
        // A copy taken before act, holding the unsorted rows, against which the lazy grid's first
        // screen is checked.
        const forms::FlexGrid fetched = whole.grid();
        ASSERT_GT(fetched.lastRow(), 1000) << "the demo godown's items fill many screens";
        const int column = step.searchOn == "ItemCode" ? 1 : 2;
        // The search text is the first three characters of the trimmed cell in row 700 or 900 of
        // the whole read, in column 1 for ItemCode and column 2 otherwise. Those rows lie past the
        // first screen, so the search must reach rows that were not yet read.
        const std::string search =
            step.searchRow > 0 ? std::string(forms::firstChars(forms::trimBlanks(fetched.at(step.searchRow, column)), 3))
                               : step.search;
        act(whole, search);
        const forms::FlexGrid expected = whole.grid();
        whole.unload();

        FrmFetch& lazy = fetchEveryItem(true);
        auto& g = lazy.grid();
        ASSERT_TRUE(g.hasPendingRows());
        ASSERT_LT(g.lastRow(), fetched.lastRow());
        // The lazily read cells must be the first cells of the whole read, in the same order.
        EXPECT_TRUE(std::equal(g.cells.begin(), g.cells.end(), fetched.cells.begin())) << "the first rows, in order";
        EXPECT_EQ(g.row, 1) << "the grid starts at its first row";
        EXPECT_EQ(g.topRow, 1);
        act(lazy, search);
        // Without a sort or a search nothing reads the rest, so it is read here. With a sort or a
        // search, that action must have read the pending rows itself, as the next check requires.
        if (step.sort.empty() && step.searchOn.empty()) g.readAllRows();  // as scrolling to the end does
        EXPECT_FALSE(g.hasPendingRows());
        EXPECT_EQ(g.rows, expected.rows);
        EXPECT_TRUE(g.cells == expected.cells) << "rows or order differ";
        // The current row and top row are only compared after a sort or a search, because only
        // those move them.
        if (!step.sort.empty() || !step.searchOn.empty()) {
            EXPECT_EQ(g.row, expected.row);
            EXPECT_EQ(g.topRow, expected.topRow);
        }
        lazy.unload();
    }
    EXPECT_TRUE(errors.empty()) << errors.front().description;
}

TEST_F(LookupTest, KeysMoveTheFocusAndTheSelection) {
    FrmFetch& w = openLookup("Itemmove");
    fetchOn(w, "ItemDescription", "Herbal");
    auto& g = w.grid();
    g.setRow(3);

    int up = forms::keys::Up;
    // Up in the text box moves the focus to the grid. The current row stays at 3, and the
    // selection runs from there to the last row and across every column.
    w["txtFetch"].onKeyUp(up, 0);
    EXPECT_EQ(g.row, 3);
    EXPECT_EQ(g.rowSel, g.lastRow());
    EXPECT_EQ(g.col, 0);
    EXPECT_EQ(g.colSel, g.cols - 1);
    EXPECT_EQ(w.focus(), &w["flexMaster"]);

    // Ctrl+D at the form level moves the focus to the grid from the control last noted as focused.
    w.noteFocus(&w["txtFetch"]);
    int ctrlD = forms::keys::CtrlD;
    w.onKeyPress(ctrlD);
    EXPECT_EQ(w.focus(), &w["flexMaster"]);

    // Enter in the other entry controls moves on as Tab does.
    const int before = host.tabsSent;
    for (const char* name : {"cboFetch", "cboColNames", "cboSearch", "txtsearch", "optAscend", "optDescend"}) {
        int enter = forms::keys::Enter;
        w[name].onKeyPress(enter);
    }
    // Enter in each of the six controls sends one Tab.
    EXPECT_EQ(host.tabsSent, before + 6);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LookupTest, ReportsWithoutAFetchOfTheirOwnRunThePreviousStatementAgain) {
    FrmFetch& w = openLookup("Itemstock");
    fetchOn(w, "ItemDescription", "Herbal");
    // Itemstock composes no statement, so the first fetch runs nothing and the grid keeps the
    // header it had at load.
    EXPECT_EQ(w.fetchStatement, "");
    EXPECT_EQ(w.grid().formatString, fetch::kHeaderAtLoad);  // nothing ran

    // strnodesel is set directly, without a node click. Fetching under Itemmove stores a
    // statement, and a later fetch under Itemstock, with a different text, runs that same
    // statement again.
    window().strnodesel = "Itemmove";
    fetchOn(w, "ItemDescription", "Herbal");
    const std::string first = w.fetchStatement;
    const int rows = dataRows(w);
    window().strnodesel = "Itemstock";
    fetchOn(w, "ItemDescription", "Classic");
    EXPECT_EQ(w.fetchStatement, first);
    EXPECT_EQ(dataRows(w), rows);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LookupTest, FailuresAreReportedUnderTheProceduresNames) {
    // A statement the database rejects: the grid keeps what it showed.
    FrmFetch& w = openLookup("Itemmove");
    fetchOn(w, "Brand", "O'Neil");
    const auto shown = w.grid().cells;
    // A column that does not exist makes the database reject the statement. The error is logged
    // under GridPopulate, and the grid keeps its cells.
    w.fetchColumn = "no_such_column";
    w["txtFetch"].setText("x");
    w["txtFetch"].sendKey(forms::keys::Enter);
    EXPECT_EQ(w.grid().cells, shown);

    // Without a report window to read the criteria from.
    FrmFetch lone(host);
    lone.ensureLoaded();
    lone["txtFetch"].setText("x");
    lone["txtFetch"].sendKey(forms::keys::Enter);

    // Without the painter the report window's load creates.
    suite::FormPainter* painter = runContext().formPainter;
    // The painter is restored right after the load that fails, so the assertions below run with
    // the context as it was.
    runContext().formPainter = nullptr;
    FrmFetch unpainted(host);
    unpainted.ensureLoaded();
    runContext().formPainter = painter;

    struct Expected {
        std::string procedure, form, context;
    };
    // Errors are checked in the order they were logged. Procedure names and contexts are compared
    // exactly, trailing blank and letter case included, and each error carries the demo user id.
    const Expected expected[] = {
        {"GridPopulate", "FrmFetch", ""},
        {"txtFetch_KeyPress ", "FrmFetch", "REport"},
        {"Form_Load ", "FrmFetch", "Report"},
    };
    ASSERT_EQ(errors.size(), std::size(expected));
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(errors[i].procedure, expected[i].procedure);
        EXPECT_EQ(errors[i].formName, expected[i].form);
        EXPECT_EQ(errors[i].context, expected[i].context);
        EXPECT_EQ(errors[i].userId, demo::kDemoUserId);
    }
}

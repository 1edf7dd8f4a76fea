// OK on the report window: the nodes it ignores, the mandatory criteria, the
// report file it picks, the end of a run and the failures the user is told of.
#include <gtest/gtest.h>

#include "common/settings.h"
#include "entry/run_context.h"
#include "request_window_fixture.h"

using namespace quarnel;
using namespace quarnel::testing;

namespace {
using OkTest = RequestWindowTest;
}

// Covers the root, a category, the transactions branch, the other branch, and a document family
// with an empty list. For each, OK must leave no engine history, no new message and no pointer
// change.
TEST_F(OkTest, RootCategoryAndEmptyTransactionNodesDoNothing) {
    for (const char* key : {"ROOT", "STOCK", "TRANS", "Oth", "GoodsArr"}) {
        click(key);
        (*this)("lvwTrans").clearRows();
        // Counts are taken after the click, so only what OK does is compared.
        const auto pointers = host.mousePointers.size();
        const auto messages = host.messages.size();
        ok();
        EXPECT_TRUE(engine->history().empty()) << key;
        EXPECT_EQ(host.messages.size(), messages) << key;
        EXPECT_EQ(host.mousePointers.size(), pointers) << key;  // the pointer never changed
    }
    EXPECT_TRUE(errors.empty());
}

// With no node clicked, OK logs one error with the trailing space kept in the procedure name and
// N/A as its context. It still puts the pointer back to the default.
TEST_F(OkTest, WithoutASelectedNodeTheFailureIsReportedAndNothingRuns) {
    ok();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].procedure, "cmdok_Click ");
    EXPECT_EQ(errors[0].context, "N/A");
    EXPECT_EQ(errors[0].formName, window().name());
    EXPECT_TRUE(engine->history().empty());
    EXPECT_EQ(window().mousePointer(), forms::kMousePointerDefault);
}

// For GbincardAudit, a chosen item lets the report run without a category, but with neither chosen
// the category is asked for first. Each refusal shows an information box under the run context's
// title and moves focus to the missing control.
TEST_F(OkTest, MandatoryCriteriaRefuseWithAMessageAndMoveTheFocus) {
    struct Row {
        const char* key;
        bool category, item;
        const char* message;  // null: the report runs
        const char* focus;
    };
    const Row rows[] = {
        {"GbincardAudit", false, false, "Select Category", "cboBinCategory"},
        {"GbincardAudit", true, false, "Select Item", "cboItem"},
        {"GbincardAudit", false, true, nullptr, nullptr},
        {"Itemmove", false, false, "Select Category", "cboBinCategory"},
        {"Itemmove", true, true, nullptr, nullptr},
    };
    for (const auto& row : rows) {
        attachEngine();
        host.messages.clear();
        host.focusMoves.clear();
        click(row.key);
        if (row.category) (*this)("cboBinCategory").setListIndex(0);
        if (row.item) {
            (*this)("cboItem").addItem("Demo item", 12);
            (*this)("cboItem").setListIndex(0);
        }
        ok();
        if (row.message) {
            ASSERT_EQ(host.messages.size(), 1u) << row.key;
            EXPECT_EQ(host.messages[0].text, row.message);
            EXPECT_EQ(host.messages[0].icon, forms::MsgIcon::Information);
            EXPECT_EQ(host.messages[0].title, runContext().msgBoxTitle);
            // back() is the last focus move OK made.
            EXPECT_EQ(host.focusMoves.back(), row.focus);
            EXPECT_EQ(engine->runs(), 0);
        } else {
            EXPECT_TRUE(host.messages.empty()) << row.key << " " << host.messages[0].text;
            EXPECT_EQ(engine->runs(), 1) << row.key;
        }
        // The pointer is back at the default whether the request was refused or ran.
        EXPECT_EQ(window().mousePointer(), forms::kMousePointerDefault);
    }
    EXPECT_TRUE(errors.empty());
}

// Index -1 leaves the godown combo without a choice. The expected text keeps its lower-case s and
// trailing space.
TEST_F(OkTest, GodownReportsNeedAChosenGodown) {
    click("GodownExpWise");
    (*this)("cbogodown").setListIndex(-1);
    ok();
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages[0].text, "select Godown ");
    EXPECT_EQ(engine->runs(), 0);
}

// Each family's report file has its own folder and casing. For Itemstock, the ticked boxes switch
// the file: expiry plus opening gives the expiry opening-stock report, and location gives the
// location one.
TEST_F(OkTest, ReportFilesFollowTheTableAndTheFolderRules) {
    struct Row {
        const char* key;
        std::vector<const char*> ticked;  // check boxes set after the click
        const char* file;
    };
    const Row rows[] = {
        {"ItmMove", {}, "C:\\Suite\\Inventory\\Reports\\rptGodownMovement.rpt"},
        {"Stockout", {}, "C:\\SUITE\\VELDA\\Reports\\rptgodownstockout.rpt"},
        {"Itemstock", {}, "C:\\SUITE\\VELDA\\reports\\rptgodownstockitems.rpt"},
        {"Itemstock", {"chkExpWise", "chkopen"}, "C:\\SUITE\\VELDA\\reports\\rptgodownExpiryOpeningStock.rpt"},
        {"Itemstock", {"chkLocWise"}, "C:\\SUITE\\VELDA\\reports\\rptgodownLocationOpeningStock.rpt"},
        {"AINVAR", {}, "C:\\Suite\\Inventory\\reports\\RptLocalUserRights.rpt"},
    };
    for (const auto& row : rows) {
        attachEngine();
        click(row.key);
        // The boxes are ticked between the click and OK.
        for (const char* box : row.ticked) (*this)(box).setValue(1);
        ok();
        EXPECT_EQ(engine->reportFileName(), row.file) << row.key;
        EXPECT_EQ(engine->runs(), 1) << row.key;
    }
    EXPECT_TRUE(errors.empty());
}

// A zero record count ends the run with the "No data to Print" notice. The request still logs on
// to the settings' admin data source, with window state 2 and six switches. The report window
// titled after the family is destroyed.
TEST_F(OkTest, TheRequestRunsWithTheCommonSettingsAndAnEmptyResultSaysSo) {
    engine->recordCount = 0;
    click("Stockout");
    ok();
    ASSERT_TRUE(engine->logOn());
    EXPECT_EQ(engine->logOn()->dataSource, settings().adminDataSource);
    EXPECT_EQ(engine->windowState(), 2);
    EXPECT_EQ(engine->switches().size(), 6u);
    EXPECT_EQ(engine->windowTitle(), "Stockout Items");
    EXPECT_EQ(host.destroyedWindows, std::vector<std::string>{"Stockout Items"});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "No data to Print");
    EXPECT_EQ(host.messages[0].icon, forms::MsgIcon::Information);
}

// A start date after the end date is refused for both families before any parameter field is
// filled.
TEST_F(OkTest, ReversedDatesAreRefusedWithoutRunning) {
    for (const char* key : {"ItemRec", "ITEMDTS"}) {
        attachEngine();
        host.messages.clear();
        click(key);
        dates({2026, 3, 31}, {2026, 3, 1});
        ok();
        ASSERT_EQ(host.messages.size(), 1u) << key;
        EXPECT_EQ(host.messages[0].text, "End Date must be Greater than or Equal to Start Date");
        EXPECT_EQ(engine->runs(), 0) << key;
        EXPECT_TRUE(engine->parameterFields().empty()) << key;
    }
}

// The engine is made to fail its run with each description. An invalid file name becomes a
// not-found message naming the report file, and a file in use is named too. The printer text is
// shown after "The report could not be run: ". Each row logs one ShowReport error carrying the
// engine's own description.
TEST_F(OkTest, AFailedRunIsReportedAndShownOnce) {
    struct Row {
        const char* description;
        const char* message;
    };
    const std::string file = "C:\\Suite\\Inventory\\Reports\\rptGodownMovement.rpt";
    const Row rows[] = {
        {"Invalid file name.",
         "Report file 'C:\\Suite\\Inventory\\Reports\\rptGodownMovement.rpt' not found in your system"},
        {"The file is in use by another application.",
         "The file 'C:\\Suite\\Inventory\\Reports\\rptGodownMovement.rpt' is in use by another application."},
        {"Printer not ready", "The report could not be run: Printer not ready"},
    };
    for (const auto& row : rows) {
        attachEngine();
        host.messages.clear();
        // Errors and messages are cleared per row, so each row's counts are its own.
        errors.clear();
        engine->failOn("run", QuarnelError(errnum::EngineError, "report engine", row.description));
        click("ItmMove");
        ok();
        ASSERT_EQ(errors.size(), 1u) << row.description;
        EXPECT_EQ(errors[0].procedure, "ShowReport");
        EXPECT_EQ(errors[0].description, row.description);
        ASSERT_EQ(host.messages.size(), 1u) << row.description;
        EXPECT_EQ(host.messages[0].text, row.message);
        EXPECT_EQ(host.messages[0].icon, forms::MsgIcon::Critical);
        EXPECT_EQ(host.messages[0].title, runContext().msgBoxTitle);
        // The pointer is restored after the failure as well.
        EXPECT_EQ(window().mousePointer(), forms::kMousePointerDefault);
    }
}

// The error routine still records the failure; the user is told what to do.
TEST_F(OkTest, ADocumentReportWithoutASelectedRowAsksForADocument) {
    // Selection -1 drops the row pickDocument chose, so OK finds no document. The logged
    // description is the object-not-set text, the message box is informational, and the engine
    // never runs.
    pickDocument("StkVer");
    (*this)("lvwTrans").setSelectedRow(-1);
    ok();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].procedure, "ShowReport");
    EXPECT_EQ(errors[0].description, "Object variable or With block variable not set");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Select a document in the list first.");
    EXPECT_EQ(host.messages[0].icon, forms::MsgIcon::Information);
    EXPECT_EQ(engine->runs(), 0);
}

// DataGateway: the statements it composes from strtablename, a field and a
// criterion, and what it reads and fills on the demo database.
#include "suite/data_gateway.h"

#include <gtest/gtest.h>

#include <set>

#include "common/error.h"
#include "demo/demo_context.h"
#include "forms/recording_host.h"
#include "common/error_of.h"
#include "suite/test_lists_form.h"
#include "support/demo_db.h"

using quarnel::QuarnelError;
using quarnel::suite::DataGateway;
namespace errnum = quarnel::errnum;
namespace demo = quarnel::demo;

namespace {

using quarnel::testing::errorOf;

// demoGateway opens a connection to the demo database and sets the table text, leaving the other
// members at their defaults.
DataGateway demoGateway(const std::string& tables) {
    DataGateway g;
    g.adocon = quarnel::testing::openDemoConnection();
    g.strtablename = tables;
    return g;
}

}  // namespace

// fieldStatement builds SELECT field FROM table text, then adds the criterion after WHERE, or
// after AND when the table text already has its own where. Only a standalone where outside
// brackets counts, so aSomewhere and [where] still get WHERE.
TEST(DataGateway, ComposesItsStatementsFromTheTableTextFieldAndCriterion) {
    struct Case {
        std::string tables, field, criterion, expected;
    } cases[] = {
        {"aGodown", "GodownName", "", "SELECT GodownName FROM aGodown"},
        {"aGodown", "GodownName", "GodownId = 1", "SELECT GodownName FROM aGodown WHERE GodownId = 1"},
        {"loUsers where userid = 5", "username", "godownid = 1",
         "SELECT username FROM loUsers where userid = 5 AND godownid = 1"},
        {"lousers WHERE userid=5", "username", "", "SELECT username FROM lousers WHERE userid=5"},
        // "where" inside a name or a bracketed name is not the table text's own WHERE.
        {"aSomewhere s", "x", "s.id = 1", "SELECT x FROM aSomewhere s WHERE s.id = 1"},
        {"[where] w", "x", "w.id = 1", "SELECT x FROM [where] w WHERE w.id = 1"},
    };
    // No connection is needed just to compose statements.
    for (const Case& c : cases) {
        DataGateway g;
        g.strtablename = c.tables;
        EXPECT_EQ(g.fieldStatement(c.field, c.criterion), c.expected);
    }
    DataGateway g;
    g.strtablename = "aItem i, aGodownItemCategory gc";
    // populateStatement puts the id and text columns after SELECT, joined by a comma, and the
    // criterion may carry an ORDER BY.
    EXPECT_EQ(g.populateStatement("DISTINCT 1", "brand", "i.ItemCategoryId = gc.CategoryId ORDER BY Brand"),
              "SELECT DISTINCT 1, brand FROM aItem i, aGodownItemCategory gc WHERE "
              "i.ItemCategoryId = gc.CategoryId ORDER BY Brand");
}

TEST(DataGateway, ReadsTheFirstRowOrNullWhenThereIsNone) {
    auto g = demoGateway("lousers where userid=" + std::to_string(demo::kDemoUserId));
    // fnreturnfield returns the field from the first row, and the optional criterion narrows the
    // table text's own where with AND.
    EXPECT_FALSE(g.fnreturnfield("username").toText().empty());
    EXPECT_FALSE(g.fnreturnfield("username", "godownid = " + std::to_string(demo::kDemoGodownId)).isNull());

    g.strtablename = "lousers where userid=32000";
    // With no matching row the value is null, and null converts to empty text.
    EXPECT_TRUE(g.fnreturnfield("username").isNull());
    EXPECT_EQ(g.fnreturnfield("username").toText(), "");
}

TEST(DataGateway, FillsAListAfreshWithTheIdColumnAsItemData) {
    quarnel::forms::RecordingHost host;
    quarnel::testing::ListsForm form(host);
    auto& list = form.list();
    // A stale entry is added first to show that filling clears the list before adding rows.
    list.addItem("stale entry", 99);

    auto g = demoGateway("aGodown");
    // Each row's GodownId goes into item data, and the ORDER BY makes the ids strictly increasing.
    g.PopulateComboOrList(list, "GodownId", "GodownName", "GodownId > 0 ORDER BY GodownId");
    ASSERT_GE(list.listCount(), 2);
    for (int i = 0; i < list.listCount(); ++i) {
        EXPECT_NE(list.listText(i), "stale entry");
        if (i > 0) {
            EXPECT_LT(list.itemData(i - 1), list.itemData(i));
        }
    }
    // Reading the name back by the first item's id shows that the text and the item data come from
    // the same row.
    EXPECT_EQ(g.fnreturnfield("GodownName", "GodownId = " + std::to_string(list.itemData(0))).toText(),
              list.listText(0));
}

TEST(DataGateway, DistinctIdColumnListsEachTextOnce) {
    quarnel::forms::RecordingHost host;
    quarnel::testing::ListsForm form(host);
    auto& combo = form.combo();
    auto g = demoGateway("aItem");
    // With DISTINCT 1 as the id column, the DISTINCT covers both columns, so each brand appears
    // once and every item data is 1.
    g.PopulateComboOrList(combo, "DISTINCT 1", "Brand", "Brand IS NOT NULL ORDER BY Brand");
    ASSERT_GT(combo.listCount(), 1);
    std::set<std::string> seen;
    for (int i = 0; i < combo.listCount(); ++i) {
        EXPECT_TRUE(seen.insert(combo.listText(i)).second) << combo.listText(i);
        EXPECT_EQ(combo.itemData(i), 1);
    }
    // Filling the combo raises no click event on the form.
    EXPECT_EQ(form.comboClicks, 0);  // filling raises no click
}

TEST(DataGateway, FailuresRaiseErrorsInTheCaller) {
    quarnel::forms::RecordingHost host;
    quarnel::testing::ListsForm form(host);

    DataGateway unset;
    unset.strtablename = "aGodown";
    // Without adocon, both reads and fills raise ObjectVariableNotSet in the caller.
    EXPECT_EQ(errorOf([&] { unset.fnreturnfield("GodownName"); }).number(), errnum::ObjectVariableNotSet);
    EXPECT_EQ(errorOf([&] { unset.PopulateComboOrList(form.combo(), "GodownId", "GodownName"); }).number(),
              errnum::ObjectVariableNotSet);

    auto g = demoGateway("aGodown");
    // A text id cannot be item data.
    EXPECT_EQ(errorOf([&] { g.PopulateComboOrList(form.combo(), "GodownName", "GodownName"); }).number(),
              errnum::TypeMismatch);
    // A label is not a list, so filling it also raises TypeMismatch.
    EXPECT_EQ(errorOf([&] { g.PopulateComboOrList(form.label(), "GodownId", "GodownName"); }).number(),
              errnum::TypeMismatch);
    // A statement the database rejects.
    g.strtablename = "noSuchTable";
    // A statement the database rejects raises an error with a nonzero number.
    EXPECT_NE(errorOf([&] { g.fnreturnfield("x"); }).number(), 0);
}

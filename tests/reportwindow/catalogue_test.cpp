// Loading the window: the report tree by rights, aliases and activity, the
// duplicate-key mend, and what a failing load leaves.
#include <gtest/gtest.h>

#include "common/error.h"
#include "common/settings.h"
#include "entry/cls_quarnel.h"
#include "entry/run_context.h"
#include "support/demo_db.h"
#include "support/report_window_fixture.h"

namespace quarnel {
namespace {

using testing::DemoCopy;
using testing::ReportWindowTest;

// One more report in the category of "Itemstock", granted to the demo user.
std::string addReport(int id, const std::string& name, const std::string& key, int active = 1) {
    // The new report copies ReportCatId and ReportDetailId from the Itemstock row, so it lands
    // under the same category node. The second statement grants it under module 'inv' to user 1 of
    // company 1. For example, addReport(9001, "Shop Godown Stock", "ProbeA") gives a node keyed
    // "ProbeA" whose text is the report name, and active defaults to 1.
    const std::string ids = std::to_string(id);
    return "INSERT INTO areports (ReportID, ReportName, Reportconst, ReportCatId, ReportDetailId, reportactive) "
           "SELECT " + ids + ", '" + name + "', '" + key + "', ReportCatId, ReportDetailId, " + std::to_string(active) +
           " FROM areports WHERE Reportconst = 'Itemstock';"
           "INSERT INTO aloreportrights (reportid, modulecode, userid, Companyid) VALUES (" + ids + ", 'inv', 1, 1);";
}

// Uses the window the fixture already opened. The tree has three levels: ROOT, the categories, and
// the reports. Reports carry image 1 and selected image 2.
TEST_F(ReportWindowTest, TreeHoldsTheUsersCategoriesAndReports) {
    forms::Control& tree = (*this)("tvwReport");
    const forms::TreeNode* root = tree.findNode("ROOT");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text, "Reports");
    EXPECT_TRUE(root->bold);
    EXPECT_TRUE(root->expanded);

    const forms::TreeNode* trans = tree.findNode("TRANS");
    ASSERT_NE(trans, nullptr);
    EXPECT_EQ(trans->parentKey, "ROOT");
    EXPECT_FALSE(trans->expanded);
    // The bool comparison adds 0 or 1 for each node, so kinds counts the direct children of TRANS.
    int kinds = 0;
    for (const auto& n : tree.nodes()) kinds += n.parentKey == "TRANS";
    EXPECT_EQ(kinds, 11);

    const forms::TreeNode* stock = tree.findNode("Itemstock");
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->text, "Godown Stock Details");
    EXPECT_EQ(stock->image, 1);
    EXPECT_EQ(stock->selectedImage, 2);
    // The report's parent is a category, and that category's own parent is ROOT.
    EXPECT_EQ(tree.node(stock->parentKey).parentKey, "ROOT");

    // Labels keep their design captions without aliases.
    EXPECT_EQ((*this)("lblgodown").caption(), "Godown :");
    EXPECT_EQ((*this)("lblUserGodown").caption(), "&Godown:");
    // With no package alias, the labels keep their design captions.
    EXPECT_FALSE(runContext().packageAlias);
    EXPECT_FALSE(window().godownName.empty());
    EXPECT_FALSE(window().userName.empty());
    EXPECT_FALSE(window().currencySymbol.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReportWindowTest, UserWithoutRightsSeesOnlyTheRoot) {
    // A user with no granted reports still gets ROOT, bold and expanded, and no error is reported.
    open({.user = demo::kDemoUserWithoutRightsId});
    const auto& nodes = (*this)("tvwReport").nodes();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].key, "ROOT");
    EXPECT_TRUE(nodes[0].bold && nodes[0].expanded);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReportWindowTest, AliasesRenameShopAndGodownCaseExactly) {
    // Alias = 1 turns on renaming, and the match is case-sensitive. "Shop Godown Stock" becomes
    // "Outlet Store Stock", but the lower-case "godown list" is left as it was. The labels change
    // to "Store" as well.
    DemoCopy copy("UPDATE aPackageSettings SET Alias = 1;" + addReport(9001, "Shop Godown Stock", "ProbeA") +
                  addReport(9002, "godown list", "ProbeB"));
    open({}, copy.path());
    forms::Control& tree = (*this)("tvwReport");
    ASSERT_NE(tree.findNode("ProbeA"), nullptr);
    EXPECT_EQ(tree.node("ProbeA").text, "Outlet Store Stock");
    EXPECT_EQ(tree.node("ProbeB").text, "godown list");
    EXPECT_EQ(tree.node("Itemstock").text, "Store Stock Details");
    EXPECT_EQ((*this)("lblgodown").caption(), "Store :");
    EXPECT_EQ((*this)("lblUserGodown").caption(), "&Store:");
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReportWindowTest, InactiveReportsAndTheirEmptyCategoriesStayOut) {
    // Category detail 901 holds only an inactive report, so its DORMANT node must not appear. An
    // inactive report is left out even when it has been granted.
    DemoCopy copy(
        "INSERT INTO reportcategorydetail (RepCatId, RepDetailId, RepDetailName, RepConstant) "
        "VALUES (2, 901, 'Dormant', 'DORMANT');"
        "INSERT INTO areports (ReportID, ReportName, Reportconst, ReportCatId, ReportDetailId, reportactive) "
        "VALUES (9003, 'Old Report', 'OldOne', 2, 901, 0);"
        "INSERT INTO aloreportrights (reportid, modulecode, userid, Companyid) VALUES (9003, 'inv', 1, 1);" +
        addReport(9004, "Retired", "Retired", 0));
    open({}, copy.path());
    forms::Control& tree = (*this)("tvwReport");
    EXPECT_EQ(tree.findNode("DORMANT"), nullptr);
    EXPECT_EQ(tree.findNode("OldOne"), nullptr);
    EXPECT_EQ(tree.findNode("Retired"), nullptr);
    EXPECT_NE(tree.findNode("Itemstock"), nullptr);
}

TEST_F(ReportWindowTest, ReportGrantedTwiceIsReportedAndTheRestStillLoads) {
    // The node count is taken from the default window before the copy with the duplicate grant is
    // opened.
    const std::size_t full = (*this)("tvwReport").nodes().size();
    DemoCopy copy(
        "INSERT INTO aloreportrights (reportid, modulecode, userid, Companyid) "
        "SELECT ReportID, 'inv', 1, 1 FROM areports WHERE Reportconst = 'Itemstock';");
    // Granting Itemstock twice makes Loadreports report KeyNotUnique. The tree still ends up the
    // same size as a normal load.
    open({}, copy.path());
    ASSERT_EQ(procedures(), std::vector<std::string>{"Loadreports"});
    EXPECT_EQ(errors[0].number, errnum::KeyNotUnique);
    EXPECT_EQ(errors[0].formName, "frmnewReport");
    EXPECT_EQ((*this)("tvwReport").nodes().size(), full);
    EXPECT_TRUE((*this)("tvwReport").node("ROOT").expanded) << "the load went on";
}

TEST_F(ReportWindowTest, UnopenableWindowConnectionLeavesAnEmptyTree) {
    // Removing the window's data source makes its own connection fail to open. Form_Load then
    // reports the failure and leaves the tree empty and the gateway null.
    settings().dataSources.erase(settings().windowConnectionString);
    errors.clear();
    // A second object is built with the demo ids and its own open connection, so that its Show
    // runs the load.
    clsQuarnel again;
    again.intCompanyID = demo::kDemoCompanyId;
    again.intUserID = demo::kDemoUserId;
    again.intGodownId = demo::kDemoGodownId;
    again.setAdocon(testing::openDemoConnection());
    // The window below is this object's own: its session is bound for the
    // rest of the test, with the fixture's host and watcher.
    const SessionScope bound(again.session());
    setUiHost(host);
    // The observer receives the errors vector's address as its context pointer and appends each
    // report to it.
    setErrorObserver([](const ErrorReport& r, void* to) { static_cast<std::vector<ErrorReport>*>(to)->push_back(r); },
                     &errors);
    again.Show();

    ASSERT_EQ(procedures(), std::vector<std::string>{"Form_Load "});
    EXPECT_TRUE((*this)("tvwReport").nodes().empty());
    EXPECT_EQ(window().gateway, nullptr);
    // Later handlers fail on the missing components and report it.
    (*this)("cbogodown").addItem("Somewhere", 1);
    (*this)("cbogodown").setListIndex(0);
    // With the gateway null, the godown click handler fails and reports the failure under its own
    // name.
    EXPECT_EQ(procedures().back(), "cbogodown_Click");
    window().unload();  // off the host's stack before the object and its window go
}

}  // namespace
}  // namespace quarnel

// The criteria panel per report: what a node click leaves on screen, the
// values and fills it sets, and its failure handling.
#include <gtest/gtest.h>

#include <algorithm>

#include "entry/run_context.h"
#include "forms/ui_host.h"
#include "support/report_window_fixture.h"

namespace quarnel {
namespace {

using Names = std::set<std::string>;
using testing::ReportWindowTest;

// These are the date-row controls that many of the panels below share.
const Names kDateRange{"fraGDnBinCard", "lblstart", "dtpBinCardFrom", "lblend", "dtpBinCardTo"};
// a is taken by value, so the result is the union and neither argument is changed.
Names with(Names a, const Names& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// This is a strict rectangle intersection, so rectangles that only touch do not overlap. For
// example, a at top 0 with height 100 and b at top 100 gives 100 < 100, which is false.
bool overlap(const forms::Control& a, const forms::Control& b) {
    return a.top() < b.top() + b.height() && b.top() < a.top() + a.height() && a.left() < b.left() + b.width() &&
           b.left() < a.left() + a.width();
}

struct PanelCase {
    const char* key;
    Names shown;  // criteria controls on screen, the heading included
};

// The expected sets are compared whole with shownCriteria, so an extra control on screen fails the
// test just as a missing one does. ROOT shows nothing, not even the heading.
const std::vector<PanelCase> kPanels{
    {"ROOT", {}},
    {"GbincardAudit",
     {"lblhead", "fraGDnBinCard", "lblcate", "cboBinCategory", "lblitem", "cboItem", "cmdBarcode", "lblstart",
      "dtpBinCardFrom", "lblend", "dtpBinCardTo"}},
    {"Itemmove",
     {"lblhead", "fraGDnBinCard", "lblcate", "cboBinCategory", "lblitem", "cboItem", "cmdBarcode", "lblstart",
      "dtpBinCardFrom", "lblend", "dtpBinCardTo"}},
    {"ItemFlowAnal", with(kDateRange, {"lblhead", "lblbrand", "cbobrand", "lblcate", "lstcate"})},
    {"ShipStockVar", with(kDateRange, {"lblhead"})},
    {"Stkveranal", with(kDateRange, {"lblhead"})},
    {"ItmMove", with(kDateRange, {"lblhead"})},
    {"GodDiff", with(kDateRange, {"lblhead"})},
    {"StkWroffanal",
     with(kDateRange, {"lblhead", "lblitem", "cboItem", "cmdBarcode", "lblcate", "lstcate", "chkAll", "lblbrand",
                       "cbobrand"})},
    {"Stockout", {"lblhead", "fraGDnBinCard", "cbogodown", "lblgodown"}},
    {"Itemstock",
     {"lblhead", "fraGDnBinCard", "lblcate", "lstcate", "chkneg", "chkopen", "chkExpWise", "chkLocWise", "lblbrand",
      "cbobrand", "chkpartocode"}},
    {"serialitemstock", {"lblhead", "fraGDnBinCard", "lblcate", "lstcate"}},
    {"Items", {"lblhead", "fraGDnBinCard", "chkactive", "lblcate", "lstcate", "lblbrand", "cbobrand"}},
    {"GoodsArr",
     {"lblhead", "fraTrans", "Label1", "DtpTransFrom", "Label2", "dtpTransTo", "lvwTrans", "lblTransHeading",
      "chksummary"}},
    {"TotalStockVerific",
     {"lblhead", "fraTrans", "Label1", "DtpTransFrom", "Label2", "dtpTransTo", "lvwTrans", "chksummary"}},
    {"Godownlocwise",
     {"lblhead", "fraGDnBinCard", "lblcate", "cboBinCategory", "lblitem", "cboItem", "cmdBarcode", "lblbrand",
      "cbobrand", "lblLocation", "cbolocation"}},
    {"GodownExpWise", with(kDateRange, {"lblhead"})},
    {"UserInv",
     {"lblhead", "fraUserAuditing", "CboUser", "Lbluser", "lblUserGodown", "cboUserGodown", "lblUserInterface",
      "cboUserInterface", "fraUserDateRange", "lblUserFrom", "dtpUserFrom", "lblUserTo", "dtpUserTo"}},
    {"AINVAR", {"lblhead", "fraUserAuditing", "CboUser", "Lbluser", "lblUserInterface", "cboUserInterface"}},
    {"ITEMEXPIRY", with(kDateRange, {"lblhead", "lblcate", "lstcate", "chkAll"})},
};

TEST_F(ReportWindowTest, EachReportShowsExactlyItsCriteria) {
    // Controls that share a place on the panel never show there together
    // (the location-wise panel moves the location row up first).
    const std::vector<std::pair<const char*, const char*>> sharing{
        {"cbobrand", "cbodistributor"}, {"lblgodown", "lblshop"}, {"cboBinCategory", "lstcate"},
        {"cboItem", "cbolocation"}};
    // The panels are clicked in one window, one after another, so each panel must also hide
    // whatever the panel before it showed.
    for (const auto& [key, expected] : kPanels) {
        click(key);
        EXPECT_EQ(shownCriteria(), expected) << key;
        // The click stores the clicked key in strnodesel.
        EXPECT_EQ(window().strnodesel, key);
        for (const auto& [a, b] : sharing) {
            EXPECT_FALSE((*this)(a).shown() && (*this)(b).shown() && overlap((*this)(a), (*this)(b))) << key;
        }
        if (!expected.empty()) {
            // Whenever a panel is shown, its heading repeats the text of the clicked tree node.
            EXPECT_EQ((*this)("lblhead").caption(), (*this)("tvwReport").node(key).text);
        }
    }
    EXPECT_TRUE(host.messages.empty());
    // gtest builds the message only on failure, so errors[0] is read only when errors is
    // non-empty.
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].procedure + ": " + errors[0].description);
}

TEST_F(ReportWindowTest, HidingLeavesTheOptionBoxesConsistent) {
    // Dirty state is left on the Itemstock panel: chkneg on, a category ticked, and a bin category
    // chosen. The GbincardAudit click must then reset all of it.
    click("Itemstock");
    (*this)("chkneg").setValue(1);
    (*this)("lstcate").setSelected(0, true);
    (*this)("cboBinCategory").setListIndex(0);
    click("GbincardAudit");
    for (const char* on : {"chkopen", "chkLocWise", "chkactive", "chkpartocode", "chkAll"})
        EXPECT_EQ((*this)(on).value(), 1) << on;
    // chksummary is expected unchecked after the report node click.
    EXPECT_EQ((*this)("chksummary").value(), 0) << "a report node unchecks the summary again";
    for (const char* off : {"chkneg", "chkShipment", "chkExpWise"}) EXPECT_EQ((*this)(off).value(), 0) << off;
    EXPECT_EQ((*this)("lstcate").selCount(), 0);
    EXPECT_EQ((*this)("cboBinCategory").listIndex(), -1);
}

TEST_F(ReportWindowTest, StockDetailsUnchecksEveryOptionAndPlacesPartCode) {
    // Opening Itemstock clears all five option boxes and hides chkShipment.
    click("Itemstock");
    for (const char* box : {"chkneg", "chkopen", "chkShipment", "chkExpWise", "chkLocWise"})
        EXPECT_EQ((*this)(box).value(), 0) << box;
    EXPECT_FALSE((*this)("chkShipment").visible());
    EXPECT_EQ((*this)("chkpartocode").left(), 990);
    // The part-code box is placed 500 below the brand row's default top of 1710, that is at 2210,
    // and 990 from the left.
    EXPECT_EQ((*this)("chkpartocode").top(), 1710 + 500);
}

TEST_F(ReportWindowTest, CategoryListsStartWithAllTicked) {
    // Both panels start with "all categories": chkAll is 1, no entry is selected, and the list is
    // filled.
    for (const char* key : {"StkWroffanal", "ITEMEXPIRY"}) {
        click(key);
        EXPECT_EQ((*this)("chkAll").value(), 1) << key;
        EXPECT_EQ((*this)("lstcate").selCount(), 0) << key;
        EXPECT_GT((*this)("lstcate").listCount(), 0) << key;
    }
    click("Items");
    EXPECT_EQ((*this)("chkactive").value(), 1);
    // The active box sits 550 below 420, that is at 970.
    EXPECT_EQ((*this)("chkactive").top(), 420 + 550);
}

TEST_F(ReportWindowTest, StockOutPresetsTheGodownAndLocksIt) {
    // The godown combo lists every godown of company 1. It selects the user's godown by item data
    // and is disabled so the choice cannot change.
    click("Stockout");
    forms::Control& godowns = (*this)("cbogodown");
    const auto names = testing::firstColumn("SELECT GodownName FROM aGodown WHERE CompanyID=1");
    ASSERT_EQ(godowns.listCount(), static_cast<int>(names.size()));
    EXPECT_EQ(godowns.text(), window().godownName);
    EXPECT_EQ(godowns.itemData(godowns.listIndex()), demo::kDemoGodownId);
    EXPECT_FALSE(godowns.enabled());
    EXPECT_EQ((*this)("cbolocation").listCount(), 0) << "no location row on this panel";
}

TEST_F(ReportWindowTest, LocationWiseFillsTheGodownsLocationsAndKeepsTheRowsMoved) {
    // The expected locations come straight from LOiLocation for godown 1, in the same order as the
    // combo.
    const auto locations =
        testing::firstColumn("SELECT lLocationName FROM LOiLocation WHERE lCompanyID=1 AND lGodownID=1");
    ASSERT_FALSE(locations.empty());
    // Two passes show that the rows are not moved again on a second click: every position is the
    // same each time.
    for (int pass = 0; pass < 2; ++pass) {
        click("Godownlocwise");
        forms::Control& loc = (*this)("cbolocation");
        ASSERT_EQ(loc.listCount(), static_cast<int>(locations.size())) << pass;
        for (int i = 0; i < loc.listCount(); ++i) EXPECT_EQ(loc.listText(i), locations[static_cast<std::size_t>(i)]);
        EXPECT_EQ((*this)("cbogodown").text(), window().godownName);
        EXPECT_FALSE((*this)("cbogodown").visible());
        EXPECT_EQ(loc.top(), 905);
        EXPECT_EQ((*this)("lblLocation").top(), 950);
        // On this panel the brand row sits 100 lower than its default of 1710.
        EXPECT_EQ((*this)("cbobrand").top(), 1810);
        EXPECT_EQ((*this)("lblbrand").top(), 1825);
        for (const char* label : {"lblbrand", "lblcate", "lblitem"}) EXPECT_EQ((*this)(label).left(), 45) << label;
    }
    // The brand row goes back on the next click; the labels stay where they were moved.
    click("Items");
    EXPECT_EQ((*this)("cbobrand").top(), 1710);
    EXPECT_EQ((*this)("lblcate").left(), 45);
}

TEST_F(ReportWindowTest, UserAuditFillsItsCombosWithoutChoosing) {
    (*this)("dtpUserFrom").setDate({2020, 1, 1});
    click("UserInv");
    EXPECT_EQ((*this)("dtpUserFrom").date(), demo::kDemoProcessDate);
    EXPECT_EQ((*this)("dtpUserTo").date(), demo::kDemoProcessDate);
    const auto users = testing::firstColumn("SELECT fullName FROM lousers WHERE godownid=1 AND fullname IS NOT NULL");
    // CboUser holds the users of godown 1 that have a full name. cboUserGodown holds one entry,
    // and all three combos are left without a choice.
    EXPECT_EQ((*this)("CboUser").listCount(), static_cast<int>(users.size()));
    EXPECT_EQ((*this)("cboUserGodown").listCount(), 1);
    EXPECT_GT((*this)("cboUserInterface").listCount(), 0);
    for (const char* combo : {"CboUser", "cboUserGodown", "cboUserInterface"})
        EXPECT_EQ((*this)(combo).listIndex(), -1) << combo;
}

TEST_F(ReportWindowTest, CategoryNodesShowOnlyTheirHeading) {
    // Only the direct children of ROOT are clicked. TRANS shows nothing, and every other category
    // shows only its heading.
    for (const auto& node : (*this)("tvwReport").nodes()) {
        if (node.parentKey != "ROOT") continue;
        click(node.key);
        const Names expected = node.key == "TRANS" ? Names{} : Names{"lblhead"};
        EXPECT_EQ(shownCriteria(), expected) << node.key;
    }
    // The message is built only on failure, so front() is read only when messages is non-empty.
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().text;
}

TEST_F(ReportWindowTest, UnknownReportKeySaysSoWithoutTitle) {
    // The granted report 'Mystery' shares Itemstock's category but has no panel of its own.
    testing::DemoCopy copy(
        "INSERT INTO areports (ReportID, ReportName, Reportconst, ReportCatId, ReportDetailId, reportactive) "
        "SELECT 9001, 'Mystery Report', 'Mystery', ReportCatId, ReportDetailId, 1 FROM areports "
        "WHERE Reportconst = 'Itemstock';"
        "INSERT INTO aloreportrights (reportid, modulecode, userid, Companyid) VALUES (9001, 'inv', 1, 1);");
    open({}, copy.path());
    click("Mystery");
    ASSERT_EQ(host.messages.size(), 1u);
    // The message names the key, has an empty title and a critical icon. Only the heading stays
    // shown, and the pointer goes back to default.
    EXPECT_EQ(host.messages[0].text, "Unexpected Error. The key 'Mystery' not found");
    EXPECT_EQ(host.messages[0].title, "");
    EXPECT_EQ(host.messages[0].icon, forms::MsgIcon::Critical);
    EXPECT_EQ(shownCriteria(), Names{"lblhead"});
    EXPECT_EQ(window().mousePointer(), forms::kMousePointerDefault);
}

TEST_F(ReportWindowTest, FailedClickIsReportedAndThePointerComesBack) {
    // Renaming aGodown makes the Stockout godown fill fail inside the node click handler.
    testing::DemoCopy copy("ALTER TABLE aGodown RENAME TO aGodownGone");
    open({}, copy.path());
    errors.clear();
    host.mousePointers.clear();
    click("Stockout");
    ASSERT_EQ(procedures(), std::vector<std::string>{"tvwReport_NodeClick"});
    EXPECT_EQ(errors[0].formName, "frmnewReport");
    // The failure is reported once, under tvwReport_NodeClick, with an empty context.
    EXPECT_EQ(errors[0].context, "");
    EXPECT_TRUE((*this)("cbogodown").visible()) << "what was shown before the failure stays";
    // The last pointer change the host saw is back to default, and both the window and the tree
    // end with the default pointer.
    ASSERT_FALSE(host.mousePointers.empty());
    EXPECT_EQ(host.mousePointers.back().second, forms::kMousePointerDefault);
    EXPECT_EQ(window().mousePointer(), forms::kMousePointerDefault);
    EXPECT_EQ((*this)("tvwReport").mousePointer(), forms::kMousePointerDefault);
}

}  // namespace
}  // namespace quarnel

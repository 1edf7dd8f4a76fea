// The handlers that keep the criteria consistent, driven as a user would.
#include <gtest/gtest.h>

#include "support/report_window_fixture.h"

namespace quarnel {
namespace {

using testing::ReportWindowTest;

// On the Stockout panel there is no location row, so choosing a godown leaves cbolocation empty.
TEST_F(ReportWindowTest, GodownChoiceLoadsLocationsOnlyWithTheLocationRow) {
    click("Stockout");  // godown row only: choosing a godown loads nothing
    forms::Control& godowns = (*this)("cbogodown");
    forms::Control& locations = (*this)("cbolocation");
    ASSERT_GT(godowns.listCount(), 1);
    // The index is set to one other than the current index, so the choice really changes.
    godowns.setListIndex(godowns.listIndex() == 0 ? 1 : 0);
    EXPECT_EQ(locations.listCount(), 0);

    // Location label without the godown label: the entry is a shop.
    (*this)("lblLocation").setVisible(true);
    (*this)("lblgodown").setVisible(false);
    // Going through -1 first makes index 1 a new choice even if it was already selected.
    godowns.setListIndex(-1);
    godowns.setListIndex(1);
    // With lblLocation visible and lblgodown hidden, the handler reads locations from LOsLocation
    // by lshopID. The shop id is the item data of the chosen entry.
    const auto shopLocations = testing::firstColumn(
        "SELECT lLocationName FROM LOsLocation WHERE lCompanyID=1 AND lshopID=" +
        std::to_string(godowns.itemData(1)));
    ASSERT_EQ(locations.listCount(), static_cast<int>(shopLocations.size()));
    for (int i = 0; i < locations.listCount(); ++i)
        EXPECT_EQ(locations.listText(i), shopLocations[static_cast<std::size_t>(i)]);

    // Clearing the choice loads nothing and leaves the locations as they were.
    const auto before = locations.entries().size();
    godowns.setListIndex(-1);
    EXPECT_EQ(locations.entries().size(), before);
    EXPECT_TRUE(errors.empty());
}

// A category change empties cboItem. Choosing the same category again leaves cboItem alone.
TEST_F(ReportWindowTest, ChangingTheCategoryEmptiesTheItemCombo) {
    click("GbincardAudit");
    forms::Control& category = (*this)("cboBinCategory");
    forms::Control& item = (*this)("cboItem");
    ASSERT_GT(category.listCount(), 1);
    item.addItem("Some item", 42);
    category.setListIndex(0);  // index 0 first in the window's life: the item stays
    EXPECT_EQ(item.listCount(), 1);
    // Index 1 differs from the previous index 0, so the item combo is emptied.
    category.setListIndex(1);
    EXPECT_EQ(item.listCount(), 0);
    item.addItem("Other item", 43);
    category.click();  // the same category again
    EXPECT_EQ(item.listCount(), 1);
}

// chkAll and the list of single categories exclude each other. Ticking chkAll clears every
// selection, and ticking any entry clears chkAll.
TEST_F(ReportWindowTest, AllAndSingleCategoriesExcludeEachOther) {
    click("StkWroffanal");
    forms::Control& all = (*this)("chkAll");
    forms::Control& list = (*this)("lstcate");
    ASSERT_GE(list.listCount(), 3);
    // Ticking three entries leaves chkAll at 0.
    for (int i = 0; i < 3; ++i) list.setSelected(i, true);
    EXPECT_EQ(all.value(), 0);
    all.click();
    EXPECT_EQ(all.value(), 1);
    EXPECT_EQ(list.selCount(), 0);
    list.setSelected(1, true);
    EXPECT_EQ(all.value(), 0);
    EXPECT_EQ(list.selCount(), 1);
    list.setSelected(1, false);  // unticking changes nothing else
    EXPECT_EQ(all.value(), 0);
}

// Each click toggles its box. chkneg and chkopen clear every other box. chkShipment stays on when
// chkExpWise or chkLocWise is clicked, but those two clear each other. For example, after the
// chkShipment and chkExpWise steps, clicking chkLocWise leaves chkShipment and chkLocWise on.
TEST_F(ReportWindowTest, OptionBoxesExcludeEachOther) {
    click("Itemstock");
    struct Step {
        const char* box;
        std::vector<const char*> checked;  // afterwards, of the five
    };
    const std::vector<Step> steps{
        {"chkopen", {"chkopen"}},   {"chkneg", {"chkneg"}},           {"chkneg", {}},
        {"chkneg", {"chkneg"}},     {"chkShipment", {"chkShipment"}}, {"chkExpWise", {"chkShipment", "chkExpWise"}},
        {"chkLocWise", {"chkShipment", "chkLocWise"}},
    };
    for (const auto& step : steps) {
        (*this)(step.box).click();
        for (const char* box : {"chkneg", "chkopen", "chkShipment", "chkExpWise", "chkLocWise"}) {
            // Names are compared as strings, not as pointers, so the box is wanted exactly when
            // its name appears in checked.
            const bool want = std::find_if(step.checked.begin(), step.checked.end(),
                                           [&](const char* c) { return std::string(c) == box; }) != step.checked.end();
            EXPECT_EQ((*this)(box).value(), want ? 1 : 0) << "after clicking " << step.box << ": " << box;
        }
    }
}

TEST_F(ReportWindowTest, CloseUnloadsTheWindowAndItsConnection) {
    // The connection is kept before the close, so it can still be checked once the window is
    // unloaded.
    auto connection = window().windowConnection;
    ASSERT_TRUE(connection && connection->isOpen());
    (*this)("cmdCancel").click();
    EXPECT_FALSE(window().loaded());
    EXPECT_FALSE(connection->isOpen());
    EXPECT_EQ(host.unloaded.back(), "frmnewReport");
}

TEST_F(ReportWindowTest, F3OpensTheItemLookupOnlyForItsReports) {
    (*this)("tvwReport").sendKey(forms::keys::F3);
    click("Itemstock");
    (*this)("tvwReport").sendKey(forms::keys::F3);
    EXPECT_EQ(std::count(host.modalShown.begin(), host.modalShown.end(), "FrmFetch"), 0);
    click("GbincardAudit");
    (*this)("cboItem").sendKey(forms::keys::F3);
    EXPECT_EQ(std::count(host.modalShown.begin(), host.modalShown.end(), "FrmFetch"), 1);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace quarnel

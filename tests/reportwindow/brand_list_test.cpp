// The brand list is read beside the window's load, on a connection of its
// own: what the combo holds and how its failure is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error.h"
#include "entry/run_context.h"
#include "entry/shared_lookups.h"
#include "reportwindow/window_criteria.h"
#include "support/report_window_fixture.h"

namespace quarnel {
namespace {

using testing::ReportWindowTest;

std::vector<std::pair<std::string, std::int32_t>> textsAndData(const std::vector<forms::ListEntry>& entries) {
    std::vector<std::pair<std::string, std::int32_t>> out;
    for (const auto& e : entries) out.emplace_back(e.text, e.itemData);
    return out;
}

// Read ahead in front of a person, or when first used by a driver: the same
// entries either way.
TEST_F(ReportWindowTest, TheBrandComboHoldsTheBrandListOfTheRunContextConnection) {
    for (const bool attended : {true, false}) {
        SCOPED_TRACE(attended ? "attended" : "driven");
        host.attendedWindows = attended;
        open();
        forms::Control& brands = (*this)("cbobrand");
        EXPECT_TRUE(brands.entriesPending()) << "the load does not wait for the brands";
        EXPECT_FALSE(window().godownName.empty()) << "the rest of the load is done";
        const auto expected = brandListEntries(runContext().connection, runContext().godownId);
        ASSERT_GT(expected.size(), 1u);
        EXPECT_EQ(textsAndData(brands.entries()), textsAndData(expected));
        EXPECT_EQ(brands.listIndex(), -1);

        // A brand is chosen as before, and Show again reads the list afresh.
        brands.setListIndex(1);
        EXPECT_EQ(brands.text(), expected[1].text);
        open();
        EXPECT_EQ(textsAndData((*this)("cbobrand").entries()), textsAndData(expected));
        EXPECT_TRUE(errors.empty());
    }
}

// A driver that runs a report without the brand row never runs the brand
// statement: here it would fail, and nothing is reported, not even at unload.
// Choosing a report and reading its criteria as OK does (every combo's index
// and text) needs no entries.
TEST_F(ReportWindowTest, ADriverThatNeverShowsTheBrandsNeverReadsThem) {
    testing::DemoCopy copy("ALTER TABLE aItem RENAME COLUMN Brand TO Make");
    open({}, copy.path());
    click("GbincardAudit");
    const requests::Criteria criteria = reportwindow::readCriteria(window());
    EXPECT_EQ(criteria.brand.index, -1);
    EXPECT_EQ(criteria.brand.text, "");
    EXPECT_TRUE((*this)("cbobrand").entriesPending());
    window().unload();
    EXPECT_TRUE(errors.empty()) << errors.front().description;
}

// A brand statement that fails is reported as a failure of the load, once,
// where the list is first used; the rest of the load stands.
TEST_F(ReportWindowTest, AFailedBrandListIsReportedOnceAsTheLoadsFailure) {
    testing::DemoCopy copy("ALTER TABLE aItem RENAME COLUMN Brand TO Make");
    open({}, copy.path());
    ASSERT_TRUE(errors.empty()) << errors.front().description;
    EXPECT_FALSE(window().godownName.empty());
    EXPECT_FALSE(window().currencySymbol.empty());
    EXPECT_FALSE((*this)("tvwReport").nodes().empty());

    click("Itemstock");
    EXPECT_EQ((*this)("cbobrand").listCount(), 0);
    ASSERT_EQ(procedures(), std::vector<std::string>{"Form_Load "});
    EXPECT_EQ(errors[0].formName, "frmnewReport");
    EXPECT_NE(errors[0].description.find("no such column: brand"), std::string::npos) << errors[0].description;
    EXPECT_EQ((*this)("cbobrand").text(), "");
    window().unload();
    EXPECT_EQ(errors.size(), 1u) << "reported once";
}

}  // namespace
}  // namespace quarnel

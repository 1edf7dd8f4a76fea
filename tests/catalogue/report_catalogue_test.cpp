// The report catalogue checked as a whole: the demo's reports all have a row,
// every file a row names is a shipped definition, and the rows agree.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "catalogue/report_row.h"
#include "requests/families.h"
#include "common/text.h"
#include "contract/report_paths.h"
#include "requests/report_files.h"
#include "support/demo_db.h"

using namespace quarnel;
using catalogue::ReportRow;
using catalogue::RowKind;

TEST(ReportCatalogue, EveryActiveInventoryReportOfTheDemoHasAReportRow) {
    auto connection = quarnel::testing::openDemoConnection();
    auto reports = connection->execute(
        "SELECT Reportconst FROM areports WHERE ReportCatId = 2 AND reportactive = 1 ORDER BY Reportconst");
    int seen = 0;
    for (; !reports->eof(); reports->moveNext(), ++seen) {
        const std::string key = reports->field(0).toText();
        const ReportRow* row = catalogue::rowFor(key);
        ASSERT_NE(row, nullptr) << key;
        EXPECT_EQ(row->kind, RowKind::Report) << key;
    }
    EXPECT_GT(seen, 0);
}

TEST(ReportCatalogue, EveryFileARowNamesIsAShippedDefinition) {
    const std::string own = contract::defaultComponentFolder();
    auto resolves = [&](const ReportRow& row, std::string_view relative) {
        return contract::resolveReportPath(requests::composeReportPath(&row, own, relative)).has_value();
    };
    for (const ReportRow& row : catalogue::rows()) {
        if (row.kind != RowKind::Report) continue;
        if (row.fileRule == catalogue::FileRule::StockVariant) {
            for (int variant = 0; variant < 8; ++variant) {
                const auto file = requests::relativeFileOf(row, variant & 1, (variant >> 1) & 1, (variant >> 2) & 1);
                EXPECT_TRUE(resolves(row, file)) << row.key << " " << file;
            }
        } else {
            EXPECT_TRUE(resolves(row, row.relativePath)) << row.key << " " << row.relativePath;
        }
        // A summary runs from the own folder.
        if (row.summary) {
            EXPECT_TRUE(contract::resolveReportPath(own + std::string(row.summary->file)).has_value())
                << row.key << " " << row.summary->file;
        }
    }
}

// The composers' tables and the catalogue name the same reports, each once.
TEST(ReportCatalogue, EveryComposerServesOneReportOfTheCatalogue) {
    std::set<std::string_view> seen;
    for (const requests::Composer& c : requests::allComposers()) {
        EXPECT_TRUE(seen.insert(c.reportKey).second) << c.reportKey << " has two composers";
        EXPECT_NE(c.compose, nullptr) << c.reportKey;
        const ReportRow* row = catalogue::rowFor(c.reportKey);
        EXPECT_TRUE(row && row->kind == RowKind::Report) << c.reportKey << " is no report of the catalogue";
    }
}

TEST(ReportCatalogue, RowsAgree) {
    std::set<std::string_view> keys;
    for (const ReportRow& row : catalogue::rows()) {
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        // A fetch that compares its key without regard to case finds this row only.
        if (row.fetchKeyIgnoresCase) {
            for (const ReportRow& other : catalogue::rows()) {
                if (&other != &row) {
                    EXPECT_FALSE(equalsIgnoringCase(other.key, row.key)) << row.key;
                }
            }
        }

        const bool report = row.kind == RowKind::Report;
        EXPECT_EQ(requests::familyFor(row.key) != nullptr, report) << row.key << ": a report has a composer, nothing else has";
        EXPECT_EQ(!row.relativePath.empty() || row.fileRule == catalogue::FileRule::StockVariant, report)
            << row.key;
        if (!report) {
            EXPECT_TRUE(row.controls.empty() && row.arrange == catalogue::Arrange::None) << row.key;
        }

        // A transaction kind lists its documents, has a summary and shows the list.
        const bool listed = row.arrange == catalogue::Arrange::TransactionList ||
                            row.arrange == catalogue::Arrange::TransactionListNoHeading;
        EXPECT_EQ(row.isTransactionKind(), listed) << row.key;
        EXPECT_EQ(row.summary != nullptr, listed) << row.key;
        if (row.check == catalogue::LaunchCheck::TransactionCount) {
            EXPECT_TRUE(listed) << row.key;
        }

        // A report F3 opens the lookup for shows the lookup's button, and a
        // report that checks its item lets the user find one.
        bool showsLookupButton = false;
        for (std::string_view control : row.controls) showsLookupButton |= control == "cmdBarcode";
        if (report && row.f3OpensLookup) {
            EXPECT_TRUE(showsLookupButton) << row.key;
        }
        if (row.check == catalogue::LaunchCheck::CategoryOrItem) {
            EXPECT_TRUE(showsLookupButton) << row.key;
        }
        if (row.fetchKeyIgnoresCase) {
            EXPECT_NE(row.fetchHead, catalogue::FetchHead::None) << row.key;
        }
    }
}

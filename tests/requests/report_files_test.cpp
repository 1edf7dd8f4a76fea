// The report file table, the "Itemstock" file choice and the folder rules.
#include "requests/report_files.h"

#include <gtest/gtest.h>

using namespace quarnel::requests;

// siblingFolder upper-cases the whole path and turns each occurrence of inventory, whatever its
// case, into VELDA. A path without it, such as /srv/reports/Stock, is only upper-cased.
TEST(ReportFolders, SiblingFolderUpperCasesAndRenamesInventory) {
    EXPECT_EQ(siblingFolder("C:\\Suite\\Inventory"), "C:\\SUITE\\VELDA");
    EXPECT_EQ(siblingFolder("/opt/inventory/x/Inventory"), "/OPT/VELDA/X/VELDA");  // every occurrence
    EXPECT_EQ(siblingFolder("/srv/reports/Stock"), "/SRV/REPORTS/STOCK");          // no INVENTORY: upper case only
}

TEST(ReportFolders, OwnAndSiblingPathsKeepTheRelativeTextAsWritten) {
    // For an Own file, composeReportPath appends the relative text to the folder exactly as given,
    // so ItmMove keeps both the folder's spelling and its own Reports spelling.
    EXPECT_EQ(
        composeReportPath(reportFileFor("ItmMove"), "C:\\Suite\\Inventory", reportFileFor("ItmMove")->relativePath),
        "C:\\Suite\\Inventory\\Reports\\rptGodownMovement.rpt");
    // A Sibling file goes under siblingFolder of the folder instead, so C:\Suite\Inventory becomes
    // C:\SUITE\VELDA, while the relative text, here lower-case reports, is not upper-cased with
    // it.
    EXPECT_EQ(composeReportPath(reportFileFor("GbincardAudit"), "C:\\Suite\\Inventory",
                                reportFileFor("GbincardAudit")->relativePath),
              "C:\\SUITE\\VELDA\\reports\\rptGodownBincardAudit.rpt");
    // A null file, which is what reportFileFor returns for an unknown key, yields empty text
    // whatever folder is passed.
    EXPECT_EQ(composeReportPath(nullptr, "C:\\Suite\\Inventory", ""), "");
}

// Each row pins the launch check, the folder rule and the relative path with its exact case,
// because composed paths keep that case and only resolution on disk ignores it.
TEST(ReportFileTable, ChecksFoldersAndFilesOfSelectedKeys) {
    const struct {
        const char* key;
        LaunchCheck check;
        ReportFolder folder;
        const char* path;
    } rows[] = {
        {"GbincardAudit", LaunchCheck::CategoryOrItem, ReportFolder::Sibling, "\\reports\\rptGodownBincardAudit.rpt"},
        {"Itemmove", LaunchCheck::CategoryOrItem, ReportFolder::Sibling, "\\reports\\rptgdnitemflowanalysis.rpt"},
        {"GoodsArr", LaunchCheck::TransactionCount, ReportFolder::Own, "\\Reports\\rptGoodsArrivalFromGodown.rpt"},
        {"Assettransfer", LaunchCheck::None, ReportFolder::Own, "\\Reports\\rptLocalGdnWriteoffAnalysis.rpt"},
        {"Godownlocwise", LaunchCheck::Godown, ReportFolder::Sibling, "\\reports\\rptGodownLocationWise.rpt"},
        {"GodownExpWise", LaunchCheck::Godown, ReportFolder::Sibling, "\\reports\\rptgodownexpiry.rpt"},
        {"Stockclearanal", LaunchCheck::None, ReportFolder::Sibling, "\\Reports\\rptGdnClearAnalysis.rpt"},
        {"AINVAR", LaunchCheck::None, ReportFolder::Own, "\\reports\\RptLocalUserRights.rpt"},
        {"ITEMDTS", LaunchCheck::None, ReportFolder::Own, "\\reports\\RptItemDespatchTOShop.rpt"},
    };
    for (const auto& row : rows) {
        const ReportFile* file = reportFileFor(row.key);
        // ASSERT_NE ends the test at a missing key, so the dereferences below are never reached
        // with a null pointer.
        ASSERT_NE(file, nullptr) << row.key;
        EXPECT_EQ(file->check, row.check) << row.key;
        EXPECT_EQ(file->folder, row.folder) << row.key;
        EXPECT_EQ(file->relativePath, row.path) << row.key;
    }
    // Keys are compared exactly: other spellings and category keys have no file.
    for (const char* key : {"itmmove", "ITEMSTOCK", "Trans", "ROOT", ""}) EXPECT_EQ(reportFileFor(key), nullptr) << key;
}

// itemstockFile checks expiry first, then location, then opening, and the first set flag picks the
// file; with all three zero it falls back to the plain stock items file. For example, (0,1,1)
// skips expiry and stops at location.
TEST(ReportFileTable, ItemstockFileFollowsTheFirstCheckedVariant) {
    const struct {
        int expiry, location, opening;
        const char* file;
    } rows[] = {
        {1, 0, 1, "\\reports\\rptgodownExpiryOpeningStock.rpt"},  // expiry wins over opening
        {1, 1, 0, "\\reports\\rptgodownExpiryOpeningStock.rpt"},
        {0, 1, 1, "\\reports\\rptgodownLocationOpeningStock.rpt"},
        {0, 0, 1, "\\reports\\rptGodownOpeningStock.rpt"},
        {0, 0, 0, "\\reports\\rptgodownstockitems.rpt"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(itemstockFile(row.expiry, row.location, row.opening), row.file)
            << row.expiry << row.location << row.opening;
    // The table supplies the Itemstock folder rule, while the relative text is chosen by
    // itemstockFile and passed to composeReportPath as a separate argument.
    EXPECT_EQ(reportFileFor("Itemstock")->folder, ReportFolder::Sibling);
}

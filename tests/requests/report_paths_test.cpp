// Resolving composed report paths on a file system that tells cases apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "common/settings.h"
#include "requests/report_files.h"
#include "contract/report_paths.h"

using namespace quarnel;
using namespace quarnel::requests;
using namespace quarnel::contract;
namespace fs = std::filesystem;

namespace {
// The fixture builds an own folder with a mixed-case Reports folder and an upper-case VELDA
// sibling with a lower-case reports folder. Lookups must therefore bridge case differences in both
// directions.
class ReportPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart, and remove_all clears whatever an
        // earlier, interrupted run left at the same path.
        root = fs::temp_directory_path() / ("quarnel-paths-" + std::to_string(::getpid()));
        fs::remove_all(root);
        touch(root / "suite/Inventory/Reports/rptGodownMovement.rpt");
        touch(root / "suite/VELDA/reports/rptgodownstockitems.rpt");
    }
    void TearDown() override { fs::remove_all(root); }
    static void touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        // One byte of content is enough, since only the file's existence and its on-disk spelling
        // matter to the lookups.
        std::ofstream(p) << "x";
    }
    fs::path root;
};
}  // namespace

// resolveReportPath splits on backslashes and matches each component against the directory without
// regard to case. It returns the path spelled as on disk, so reports\RPTGODOWNMOVEMENT.RPT comes
// back as Reports/rptGodownMovement.rpt.
TEST_F(ReportPathsTest, BackslashesSeparateAndEveryComponentIgnoresCase) {
    const std::string own = (root / "suite/Inventory").string();
    EXPECT_EQ(resolveReportPath(own + "\\Reports\\rptGodownMovement.rpt"),
              (root / "suite/Inventory/Reports/rptGodownMovement.rpt").string());
    EXPECT_EQ(resolveReportPath(own + "\\reports\\RPTGODOWNMOVEMENT.RPT"),
              (root / "suite/Inventory/Reports/rptGodownMovement.rpt").string());
    // The sibling rule upper-cases the whole folder; it still finds suite/VELDA.
    const ReportFile* stock = reportFileFor("Itemstock");
    // siblingFolder also upper-cases the temporary root, so this path only resolves because the
    // case-insensitive match covers every component, not just the report's own.
    const std::string sibling = composeReportPath(stock, own, itemstockFile(0, 0, 0));
    EXPECT_EQ(sibling, siblingFolder(own) + "\\reports\\rptgodownstockitems.rpt");
    EXPECT_EQ(resolveReportPath(sibling), (root / "suite/VELDA/reports/rptgodownstockitems.rpt").string());
}

TEST_F(ReportPathsTest, MissingFilesFoldersAndEmptyPathsResolveToNothing) {
    const std::string own = (root / "suite/Inventory").string();
    EXPECT_EQ(resolveReportPath(own + "\\Reports\\rptNoSuchReport.rpt"), std::nullopt);
    EXPECT_EQ(resolveReportPath(own + "\\NoFolder\\rptGodownMovement.rpt"), std::nullopt);
    // A path that ends at a directory resolves to nothing, because only a file counts as found.
    EXPECT_EQ(resolveReportPath(own + "\\Reports"), std::nullopt);  // a folder is not a report file
    EXPECT_EQ(resolveReportPath(""), std::nullopt);
}

TEST(ComponentFolder, SettingWinsAndTheDefaultSiblingIsTheVeldaFolder) {
    // settings() is shared by the whole test process, so the original folder is saved here and put
    // back once the two checks that change it are done.
    const std::string saved = settings().componentFolder;
    settings().componentFolder = "/srv/suite/Inventory";
    EXPECT_EQ(componentFolder(), "/srv/suite/Inventory");
    settings().componentFolder.clear();
    // An empty setting makes componentFolder fall back to defaultComponentFolder.
    EXPECT_EQ(componentFolder(), defaultComponentFolder());
    settings().componentFolder = saved;

    // In the build tree the default is the repository's reports/Inventory,
    // and the sibling rule leads to reports/VELDA.
    const fs::path own = fs::path(QUARNEL_SOURCE_DIR) / "reports/Inventory";
    // QUARNEL_SOURCE_DIR is the source tree path compiled into the test. The default folder sits
    // under it, and even after siblingFolder upper-cases the entire path, README.md is still found
    // under reports/VELDA.
    EXPECT_EQ(defaultComponentFolder(), own.string());
    EXPECT_EQ(resolveReportPath(siblingFolder(defaultComponentFolder()) + "\\README.md"),
              (fs::path(QUARNEL_SOURCE_DIR) / "reports/VELDA/README.md").string());
}

// The audit line of a report run to files says how the files ended, not only
// how the report ran: an export stopped part-way is "stopped" with no files,
// an export that failed is "failed" with its error, and neither leaves a
// file changed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/settings.h"
#include "component/headless_window.h"
#include "demo/demo_context.h"
#include "entry/cls_quarnel.h"
#include "entry/run_context.h"
#include "suite/run_audit.h"
#include "support/demo_db.h"

using namespace quarnel;
namespace fs = std::filesystem;

namespace {

class ReportRunAudit : public ::testing::Test {
protected:
    void SetUp() override {
        savedContext_ = runContext();
        savedSettings_ = settings();
        dir_ = fs::temp_directory_path() / ("quarnel-run-audit-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        settings().useOneDatabase(quarnel::testing::demoDatabasePath());
        settings().errorLogPath = (dir_ / "error.log").string();
    }
    void TearDown() override {
        fs::remove_all(dir_);
        setSettings(savedSettings_);
        runContext() = savedContext_;
    }

    // Runs the godown stock report to files; the audit line it left.
    nlohmann::json runStock(const std::vector<std::string>& files, std::shared_ptr<engine::RunControl> control) {
        clsQuarnel component;
        component.intCompanyID = demo::kDemoCompanyId;
        component.intUserID = demo::kDemoUserId;
        component.intGodownId = demo::kDemoGodownId;
        component.ProcessDate = DateTime(2026, 3, 31);
        component.setAdocon(quarnel::testing::openDemoConnection());
        {
            component::HeadlessWindow window(component);
            window.clickNode("Itemstock");
            component::runReportToFiles(window, files, std::move(control));
        }
        const auto records = suite::readRunRecords((dir_ / "audit.log").string(), {});
        return records.empty() ? nlohmann::json() : records.back();
    }

    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;

private:
    RunContext savedContext_;
    Settings savedSettings_;
};

TEST_F(ReportRunAudit, SaysHowTheFilesEnded) {
    const auto written = runStock({file("stock.csv")}, nullptr);
    EXPECT_EQ(written["outcome"], "printed");
    EXPECT_EQ(written["exports"], nlohmann::json::array({file("stock.csv")}));

    // Stopped while the PDF prints, after the CSV was complete: neither is
    // put in place, and the files there before stay as they were.
    std::ofstream(file("again.csv")) << "earlier run";
    auto control = std::make_shared<engine::RunControl>();
    control->onProgress = [raw = control.get()](const engine::RunProgress& p) {
        if (p.pageCount > 0) raw->stop();
    };
    const auto stopped = runStock({file("again.csv"), file("stock.pdf")}, control);
    EXPECT_EQ(stopped["outcome"], "stopped");
    EXPECT_TRUE(stopped["exports"].empty()) << stopped.dump();
    EXPECT_EQ(contents(file("again.csv")), "earlier run");
    EXPECT_FALSE(fs::exists(file("stock.pdf")));

    // One output that cannot be written: none is.
    const auto failed = runStock({file("third.csv"), file("missing/stock.pdf")}, nullptr);
    EXPECT_EQ(failed["outcome"], "failed");
    EXPECT_TRUE(failed["exports"].empty()) << failed.dump();
    EXPECT_FALSE(fs::exists(file("third.csv")));
    EXPECT_NE(failed.dump().find("cannot be written"), std::string::npos) << failed.dump();

    // One file named twice would replace itself.
    const auto twice = runStock({file("fourth.csv"), dir_.string() + "/./fourth.csv"}, nullptr);
    EXPECT_EQ(twice["outcome"], "failed");
    EXPECT_NE(twice.dump().find("twice in one run"), std::string::npos) << twice.dump();
    EXPECT_FALSE(fs::exists(file("fourth.csv")));
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << "left behind: " << entry.path();
    }
}

}  // namespace

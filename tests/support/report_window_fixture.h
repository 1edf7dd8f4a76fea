#pragma once
// Opens the report window on the demo database (or on a changed copy of it)
// through clsQuarnel::Show with a RecordingHost, and records every error
// report the routine receives.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "demo/demo_context.h"
#include "entry/cls_quarnel.h"
#include "entry/error_routine.h"
#include "entry/session.h"
#include "forms/recording_host.h"
#include "reportwindow/frmnewreport.h"

namespace quarnel::testing {

struct WindowContext {
    std::int16_t company = demo::kDemoCompanyId;
    std::int32_t user = demo::kDemoUserId;
    std::int32_t godown = demo::kDemoGodownId;
    DateTime processDate = demo::kDemoProcessDate;
    std::string title = demo::kDemoMsgBoxTitle;
};

// A copy of the demo database in a temporary file with the SQL applied, for
// the cases that need other data; removed when the object goes.
class DemoCopy {
public:
    explicit DemoCopy(const std::string& sql);
    ~DemoCopy();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class ReportWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // (Re)opens the window on the database file with the context.
    void open(const WindowContext& context = {}, const std::string& databasePath = {});

    reportwindow::frmnewReport& window() { return reportwindow::reportWindow(); }
    forms::Control& operator()(std::string_view name) { return window()[name]; }
    void click(const std::string& key) { window()["tvwReport"].clickNode(key); }

    // Names of the criteria controls shown on screen (own flag and every
    // container's), picture boxes aside.
    std::set<std::string> shownCriteria();
    std::vector<std::string> procedures() const;  // of the error reports, in order

    forms::RecordingHost host;
    std::vector<ErrorReport> errors;

private:
    // The window belongs to this object's session, bound to the test's
    // thread for the whole test as a host's call binds it.
    clsQuarnel component_;
    std::unique_ptr<SessionScope> bound_;
    forms::UiHost* previousHost_ = nullptr;
};

// Rows of a statement on the window's run-context connection, first column as text.
std::vector<std::string> firstColumn(const std::string& sql);

}  // namespace quarnel::testing

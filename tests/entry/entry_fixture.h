#pragma once
// The run context set to the demo world for one test and put back afterwards,
// and a watch on every report the error routine receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/demo_context.h"
#include "entry/error_routine.h"
#include "entry/run_context.h"
#include "support/demo_db.h"

namespace quarnel::testing {

class DemoContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = runContext();
        RunContext& ctx = runContext();
        ctx.companyId = demo::kDemoCompanyId;
        ctx.userId = demo::kDemoUserId;
        ctx.godownId = demo::kDemoGodownId;
        ctx.processDate = demo::kDemoProcessDate;
        ctx.msgBoxTitle = demo::kDemoMsgBoxTitle;
        ctx.connection = openDemoConnection();
        setErrorObserver(
            [](const ErrorReport& r, void* self) { static_cast<DemoContextTest*>(self)->reports.push_back(r); },
            this);
    }
    void TearDown() override {
        setErrorObserver(nullptr, nullptr);
        runContext() = saved_;
    }

    // First column of the first row, as text ("" when there is none).
    static std::string scalar(const std::string& sql) {
        auto rs = runContext().connection->execute(sql);
        return rs->eof() ? std::string() : rs->field(0).toText();
    }

    std::vector<ErrorReport> reports;

private:
    RunContext saved_;
};

}  // namespace quarnel::testing

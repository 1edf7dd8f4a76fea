#pragma once
// The report window on the demo database with a recording engine in place of
// the report engine, and the values its requests carry, so that expected
// texts can name them ($GODOWN, $USER, $LOGIN, $DEPT, $CUR, $DOC).
#include <memory>
#include <string>

#include "requests/recording_engine.h"
#include "support/report_window_fixture.h"

namespace quarnel::testing {

class RequestWindowTest : public ReportWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts a fresh recording engine on the (re)opened window.
    void attachEngine();
    void ok() { window()["CmdOk"].click(); }
    void dates(const DateTime& from, const DateTime& to);
    // Clicks a transaction kind, lists its documents from `from` to the
    // process date and selects the first one; returns its text.
    std::string pickDocument(const std::string& key, const DateTime& from = {2026, 1, 1});
    // Replaces the $ names by the window's values.
    std::string expand(std::string text) const;
    std::map<int, std::string> expand(const std::map<int, std::string>& fields) const;

    std::shared_ptr<requests::RecordingEngine> engine;
    std::string document;  // the row pickDocument chose

private:
    std::string savedComponentFolder_;
};

}  // namespace quarnel::testing

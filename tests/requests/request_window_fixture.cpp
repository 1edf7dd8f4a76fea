/*
 * Prepares the report window test with a fixed component folder and a recording engine on the
 * window, and helps tests drive the window and build expected request texts. SetUp saves the
 * process-wide component folder and sets its own before the base setup, then attaches the engine;
 * TearDown undoes this in reverse order. pickDocument stores the chosen row in document, which
 * expand substitutes for $DOC, so it has to run before any expected text naming $DOC is expanded.
 */
#include "request_window_fixture.h"

#include "common/settings.h"
#include "entry/run_context.h"
#include "common/text.h"

namespace quarnel::testing {

// The process-wide component folder is saved before being replaced, and the fixed folder is in
// place before the base SetUp runs.
void RequestWindowTest::SetUp() {
    savedComponentFolder_ = settings().componentFolder;
    settings().componentFolder = "C:\\Suite\\Inventory";
    ReportWindowTest::SetUp();
    attachEngine();
}

// The base teardown runs first, and the folder is restored after it, mirroring the order in SetUp.
void RequestWindowTest::TearDown() {
    ReportWindowTest::TearDown();
    settings().componentFolder = savedComponentFolder_;
}

void RequestWindowTest::attachEngine() {
    // Each call makes a new engine, so steps and failures recorded by an earlier run do not carry
    // into the next case.
    engine = std::make_shared<requests::RecordingEngine>(&host);
    window().crptreport = engine;
}

void RequestWindowTest::dates(const DateTime& from, const DateTime& to) {
    (*this)("dtpBinCardFrom").setDate(from);
    (*this)("dtpBinCardTo").setDate(to);
}

std::string RequestWindowTest::pickDocument(const std::string& key, const DateTime& from) {
    click(key);
    (*this)("DtpTransFrom").setDate(from);
    int enter = forms::keys::Enter;
    // The Enter key-up on the from-date picker is what fills lvwTrans with documents.
    window().DtpTransFrom_KeyUp(enter, 0);
    auto& list = (*this)("lvwTrans");
    // With no documents, the test is marked failed but keeps running, document keeps its earlier
    // value and empty text is returned.
    if (list.rows().empty()) {
        ADD_FAILURE() << "no " << key << " document in the demo database";
        return {};
    }
    list.setSelectedRow(0);
    // The text of the first cell of the first row becomes the value that $DOC expands to.
    document = list.rows().front().front();
    return document;
}

std::string RequestWindowTest::expand(std::string text) const {
    const std::string godown = std::to_string(runContext().godownId);
    // one returns the first column of the first row, or empty text when the query finds no row.
    const auto one = [&](const std::string& sql) {
        const auto rows = firstColumn(sql);
        return rows.empty() ? std::string{} : rows.front();
    };
    // $LOGIN and $DEPT are read from the database for the run context's user and godown, while the
    // other names come from the window or the picked document.
    const std::pair<const char*, std::string> names[] = {
        {"$GODOWN", reportwindow::reportWindow().godownName},
        {"$USER", reportwindow::reportWindow().userName},
        {"$LOGIN", one("SELECT username FROM lousers WHERE userid=" + std::to_string(runContext().userId))},
        {"$DEPT", one("SELECT departmentname FROM adepartmentmaster a, agodown b WHERE "
                      "a.departmentid=b.departmentid AND b.godownid=" + godown)},
        {"$CUR", reportwindow::reportWindow().currencySymbol},
        {"$DOC", document},
    };
    // Each name is replaced throughout the text, in the order of this table.
    for (const auto& [name, value] : names) text = replaceAll(text, name, value);
    return text;
}

std::map<int, std::string> RequestWindowTest::expand(const std::map<int, std::string>& fields) const {
    std::map<int, std::string> out;
    // Every slot's text is expanded on its own and kept under the same slot.
    for (const auto& [slot, text] : fields) out[slot] = expand(text);
    return out;
}

}  // namespace quarnel::testing

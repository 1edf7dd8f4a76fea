#pragma once
// The report engine as the report requests drive it, and nothing more: log-on,
// preparation, report file, window title and state, preview switches,
// parameter fields by slot, the selection formula, run and the record count.
// Our own engine implements it for the screen; RecordingEngine keeps what it
// was told for tests and the headless driver.
#include <string>

namespace quarnel::contract {

// Window state the requests ask for: the preview fills the screen.
inline constexpr int kWindowMaximized = 2;

// Buttons and controls of the preview window a request switches on. Every
// request switches on the first six; the transaction summary also GroupTree.
enum class PreviewSwitch {
    PrintButton,
    ExportButton,
    SearchButton,
    ZoomButton,
    NavigationControls,
    CloseButton,
    GroupTree,
};
inline constexpr int kPreviewSwitchCount = 7;

class ReportEngine {
public:
    virtual ~ReportEngine() = default;

    // The data source the report's tables are read through: driver, data
    // source, database, user, password (a secret: never log or show it).
    virtual void logOnServer(const std::string& driver, const std::string& dataSource,
                             const std::string& database, const std::string& user,
                             const std::string& password) = 0;
    // Called once right after the log-on: forgets data kept from an earlier run.
    virtual void discardSavedData() = 0;

    virtual void setReportFileName(const std::string& path) = 0;
    virtual std::string reportFileName() const = 0;

    virtual void setWindowTitle(const std::string& title) = 0;
    virtual std::string windowTitle() const = 0;

    virtual void setWindowState(int state) = 0;
    virtual void setPreviewSwitch(PreviewSwitch which, bool on) = 0;

    // A parameter field text "name;value;flag" in a slot (0 upward); writing a
    // slot again replaces its text.
    virtual void setParameterField(int slot, const std::string& text) = 0;
    virtual std::string parameterField(int slot) const = 0;

    // Replaces the record selection formula.
    virtual void setSelectionFormula(const std::string& formula) = 0;

    // Runs the report into the preview window (the engine's action 1). The
    // preview is a top-level window whose caption is the window title.
    virtual void run() = 0;

    // Records the last run printed; negative when the engine cannot tell.
    virtual long recordsPrinted() const = 0;
    // Pages the last run made; negative when the engine cannot tell.
    virtual int pagesPrinted() const { return -1; }
    // Whether the user stopped the last run before it was finished.
    virtual bool stoppedByUser() const { return false; }
};

}  // namespace quarnel::contract

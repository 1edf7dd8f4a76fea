#pragma once
// The steps every report request takes on the engine before and after its own
// settings: the log-on with the suite's data source, the preview window's
// state and switches, and the common end (run, find the preview by its title,
// let pending events run, close an empty preview with "No data to Print").
#include <string>

#include "contract/report_engine.h"

namespace quarnel::forms {
class UiHost;
}

namespace quarnel::requests {

// Log-on with the data source, driver, database, user and password of the
// settings, then the preparation call.
void logOnWithSettings(contract::ReportEngine& engine);

// Maximized preview with the six switches every request sets; the transaction
// summary also switches on the group tree first.
enum class Switches { Six, SevenWithGroupTree };
void showPreviewMaximized(contract::ReportEngine& engine, Switches switches);

// Runs the report, finds the preview by the engine's window title, lets
// pending events run and, when exactly 0 records were printed, destroys the
// preview and says so (emptyMessage) under the message-box title.
void runAndCloseEmptyPreview(contract::ReportEngine& engine, forms::UiHost& host, const std::string& msgBoxTitle,
                             const std::string& emptyMessage = "No data to Print");

}  // namespace quarnel::requests

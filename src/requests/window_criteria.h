#pragma once
// Reads what a report request needs from the report window: the shared values
// (run context, the window's names and symbol, the category lists) and the
// criteria controls.
#include <string>

#include "requests/report_criteria.h"

namespace quarnel::forms {
class Control;
struct TreeNode;
}
namespace quarnel::reportwindow {
class frmnewReport;
}

namespace quarnel::requests {

class ReportEngine;

// The ticked entries of the category list box.
CategoryLists categoryLists(const forms::Control& lstcate);

// Every shared value but the department name, which the request looks up.
RequestValues readRequestValues(const reportwindow::frmnewReport& window);
Criteria readCriteria(const reportwindow::frmnewReport& window);

// The report tree's selected node; with none selected this fails (error 91).
const forms::TreeNode& selectedNode(const reportwindow::frmnewReport& window);

// The window's report engine; without one this fails (error 91).
ReportEngine& reportEngine(const reportwindow::frmnewReport& window);

}  // namespace quarnel::requests

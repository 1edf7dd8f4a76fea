#pragma once
// Reads what a report request needs from the report window: the shared values
// (run context, the window's names and symbol, the category lists) and the
// criteria controls.
#include <string>

#include "contract/report_engine.h"
#include "requests/report_criteria.h"

namespace quarnel::forms {
class Control;
struct TreeNode;
}

namespace quarnel::reportwindow {

class frmnewReport;

// The ticked entries of the category list box.
requests::CategoryLists categoryLists(const forms::Control& lstcate);

// Every shared value but the department name, which the request looks up.
requests::RequestValues readRequestValues(const frmnewReport& window);
requests::Criteria readCriteria(const frmnewReport& window);

// The report tree's selected node; with none selected this fails (error 91).
const forms::TreeNode& selectedNode(const frmnewReport& window);

// The window's report engine; without one this fails (error 91).
contract::ReportEngine& reportEngine(const frmnewReport& window);

}  // namespace quarnel::reportwindow

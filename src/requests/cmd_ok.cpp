// OK: nothing on a category node, the period summary when asked for it, else
// the mandatory criteria, the report file of the report constant and
// ShowReport.
#include "entry/run_context.h"
#include "forms/ui_host.h"
#include "reportwindow/frmnewreport.h"
#include "requests/report_files.h"
#include "requests/report_paths.h"
#include "requests/window_criteria.h"

namespace quarnel::reportwindow {

namespace {

using requests::LaunchCheck;

// Refuses the request: the message, then the focus on the control to correct.
void refuse(frmnewReport& window, const std::string& message, const char* control) {
    // The pointer goes back to default here because pressOk sets the hourglass before it runs
    // these checks.
    window.host().messageBox(message, runContext().msgBoxTitle, forms::MsgIcon::Information);
    window[control].setFocus();
    window.setMousePointer(forms::kMousePointerDefault);
}

// Returns early, with nothing shown, on the root, on a Transactions node, on category nodes, and
// on an empty transaction list under Transactions. Otherwise it checks the report's criteria and
// shows its file.
void pressOk(frmnewReport& window) {
    const forms::TreeNode& node = requests::selectedNode(window);
    if (node.text == "Transactions" || node.text == "Reports") return;
    const forms::TreeNode* parent = window["tvwReport"].findNode(node.parentKey);
    if (!parent) throw requests::objectNotSet("tvwReport");
    // A category node has no report of its own.
    if (parent->parentKey.empty()) return;
    const bool underTransactions = parent->text == "Transactions";
    // The summary is chosen only when chksummary is exactly 1 and the node is under Transactions;
    // it bypasses the report file lookup.
    if (window["chksummary"].value() == 1 && underTransactions) {
        window.traSummaryRpt(window.strnodesel);
        window.setMousePointer(forms::kMousePointerDefault);
        return;
    }
    const auto transactionCount = window["lvwTrans"].rows().size();
    // This return comes before the hourglass is set, so the pointer needs no reset.
    if (underTransactions && transactionCount == 0) return;

    window.setMousePointer(forms::kMousePointerHourglass);
    // With no row for the constant, no check runs, relativePath stays empty and composeReportPath
    // gets the null row.
    const requests::ReportFile* row = requests::reportFileFor(window.strnodesel);
    std::string_view relativePath;
    if (row) {
        switch (row->check) {
            case LaunchCheck::None: break;
            case LaunchCheck::CategoryOrItem:
                // An item is always needed: with neither set the user is asked for a category, and
                // with only the category set, for the item.
                if (window["cboBinCategory"].listIndex() == -1 && window["cboItem"].listIndex() == -1) {
                    return refuse(window, "Select Category", "cboBinCategory");
                }
                if (window["cboItem"].listIndex() == -1) return refuse(window, "Select Item", "cboItem");
                break;
            case LaunchCheck::Godown:
                if (window["cbogodown"].listIndex() == -1) return refuse(window, "select Godown ", "cbogodown");
                break;
            case LaunchCheck::TransactionCount:
                if (transactionCount == 0) {
                    window.setMousePointer(forms::kMousePointerDefault);
                    return;
                }
                break;
        }
        // The Itemstock file is chosen from the expiry, location and opening check boxes; every
        // other report uses its stored path.
        relativePath = row->key == "Itemstock"
                           ? requests::itemstockFile(window["chkExpWise"].value(), window["chkLocWise"].value(),
                                                     window["chkopen"].value())
                           : row->relativePath;
    }
    window.ShowReport(requests::composeReportPath(row, requests::componentFolder(), relativePath));
    window.setMousePointer(forms::kMousePointerDefault);
}

}  // namespace

void frmnewReport::CmdOk_Click() {
    // guarded returning false means pressOk failed, possibly with the hourglass still showing, so
    // the pointer is reset.
    if (!guarded({name(), "cmdok_Click ", "N/A"}, [&] { pressOk(*this); })) {
        setMousePointer(forms::kMousePointerDefault);
    }
}

}  // namespace quarnel::reportwindow

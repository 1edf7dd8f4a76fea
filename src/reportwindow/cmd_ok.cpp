// OK: nothing on a category node, the period summary when asked for it, else
// the launch check and the report file of the report's catalogue row and
// ShowReport.
#include "contract/report_paths.h"
#include "entry/run_context.h"
#include "forms/ui_host.h"
#include "reportwindow/frmnewreport.h"
#include "reportwindow/window_criteria.h"
#include "requests/report_files.h"

namespace quarnel::reportwindow {

namespace {

using requests::LaunchCheck;

// Refuses the request: the message, then the focus on the control to correct.
void refuse(frmnewReport& window, const std::string& message, const char* control) {
    window.host().messageBox(message, runContext().msgBoxTitle, forms::MsgIcon::Information);
    window[control].setFocus();
    window.setMousePointer(forms::kMousePointerDefault);
}

void pressOk(frmnewReport& window) {
    const forms::TreeNode& node = selectedNode(window);
    // The root and the category nodes have no report of their own.
    if (node.parentKey.empty()) return;
    const forms::TreeNode* parent = window["tvwReport"].findNode(node.parentKey);
    if (!parent) throw objectNotSet("tvwReport");
    if (parent->parentKey.empty()) return;
    // The report's row, read once: what it checks, its file, and whether it
    // is a transaction kind (whatever its category is called).
    const requests::ReportFile* row = requests::reportFileFor(window.strnodesel);
    const bool underTransactions = row && row->isTransactionKind();
    if (window["chksummary"].value() == 1 && underTransactions) {
        window.traSummaryRpt(window.strnodesel);
        window.setMousePointer(forms::kMousePointerDefault);
        return;
    }
    const auto transactionCount = window["lvwTrans"].rows().size();
    if (underTransactions && transactionCount == 0) return;

    window.setMousePointer(forms::kMousePointerHourglass);
    std::string_view relativePath;
    if (row) {
        switch (row->check) {
            case LaunchCheck::None: break;
            case LaunchCheck::CategoryOrItem:
                if (window["cboBinCategory"].listIndex() == -1 && window["cboItem"].listIndex() == -1) {
                    return refuse(window, "Select Category", "cboBinCategory");
                }
                if (window["cboItem"].listIndex() == -1) return refuse(window, "Select Item", "cboItem");
                break;
            case LaunchCheck::Godown:
                // "select Godown " keeps its lower case and trailing blank: users and tests know it so.
                if (window["cbogodown"].listIndex() == -1) return refuse(window, "select Godown ", "cbogodown");
                break;
            case LaunchCheck::TransactionCount:
                if (transactionCount == 0) {
                    window.setMousePointer(forms::kMousePointerDefault);
                    return;
                }
                break;
        }
        relativePath = requests::relativeFileOf(*row, window["chkExpWise"].value(), window["chkLocWise"].value(),
                                                window["chkopen"].value());
    }
    window.ShowReport(requests::composeReportPath(row, contract::componentFolder(), relativePath));
    window.setMousePointer(forms::kMousePointerDefault);
}

}  // namespace

void frmnewReport::CmdOk_Click() {
    // "cmdok_Click " with its trailing blank is how the error log has always named OK.
    if (!guarded({name(), "cmdok_Click ", "N/A"}, [&] { pressOk(*this); })) {
        setMousePointer(forms::kMousePointerDefault);
    }
}

}  // namespace quarnel::reportwindow

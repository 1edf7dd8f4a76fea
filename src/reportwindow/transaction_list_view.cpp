// The transaction list in the window: a new date range lists the documents
// again, and ShowListView fills the list view from the kept statement.
#include <vector>

#include "common/text.h"
#include "db/shown_text.h"
#include "entry/run_context.h"
#include "forms/ui_host.h"
#include "reportwindow/frmnewreport.h"
#include "suite/statement_runner.h"
#include "transactions/transaction_list.h"

namespace quarnel::reportwindow {

// Only Enter acts. A From date after the To date is refused with a message and nothing is listed.
// When listStatement returns no statement, the previous liststatement is kept and listed again if
// it is not empty.
void frmnewReport::DtpTransFrom_KeyUp(int& keyCode, int /*shift*/) {
    guarded(site("DtpTransFrom_KeyUp"), [&] {
        if (keyCode != forms::keys::Enter) return;
        const RunContext& ctx = runContext();
        const DateTime& from = (*this)["DtpTransFrom"].date();
        const DateTime& to = (*this)["dtpTransTo"].date();
        if (from > to) {
            host().messageBox("From Date should be less than To date", ctx.msgBoxTitle, forms::MsgIcon::Information,
                              forms::MsgButtons::Ok);
            return;
        }
        if (auto statement = transactions::listStatement(strnodesel, from, to, ctx.godownId)) liststatement = *statement;
        if (!liststatement.empty()) ShowListView();
    });
}

// Forwards to the From handler with a copy of the key code, so Enter in either picker checks and
// lists the same range.
void frmnewReport::dtpTransTo_KeyUp(int& keyCode, int /*shift*/) {
    guarded(site("dtpTransTo_KeyUp"), [&] {
        int code = keyCode;
        DtpTransFrom_KeyUp(code, 0);
    });
}

// Runs liststatement, rebuilds the columns from the result's field names, then adds one row per
// record. The pointer is reset after the guarded block, not inside it.
void frmnewReport::ShowListView() {
    guarded(site("ShowListView"), [&] {
        setMousePointer(forms::kMousePointerHourglass);
        auto result = suite::runStatement(runContext().connection, liststatement);

        forms::Control& list = (*this)["lvwTrans"];
        list.clearRows();
        list.setColumns({});
        std::vector<forms::ListViewColumn> columns;
        const int fields = result->fieldCount();
        for (int i = 0; i < fields; ++i) {
            const std::string header = result->fieldName(i);
            double width = transactions::kDefaultColumnWidth;
            // The identifier leads every row but stays hidden.
            width = i == 0 ? 0 : width * 1.5;
            if (equalsIgnoringCase(header, "REMARKS")) width *= 2.5;
            columns.push_back({header, static_cast<int>(width + 0.5)});
        }
        // Only the last column is checked; a CANCELLED column there is doubled after rounding, for
        // example 1500 to 3000.
        if (!columns.empty() && equalsIgnoringCase(columns.back().header, "CANCELLED")) columns.back().width *= 2;
        list.setColumns(std::move(columns));

        for (; !result->eof(); result->moveNext()) {
            std::vector<std::string> row;
            row.reserve(static_cast<std::size_t>(fields));
            // The identifier goes in as raw text with a trailing blank, unlike the other fields,
            // which go through shownText.
            row.push_back(result->field(0).toText() + " ");
            for (int j = 1; j < fields; ++j) row.push_back(db::shownText(result->field(j)));  // null gives ""
            list.addRow(std::move(row));
        }
        result->close();
    });
    setMousePointer(forms::kMousePointerDefault);
}

}  // namespace quarnel::reportwindow

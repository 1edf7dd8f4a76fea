#pragma once
// Opening the item lookup window ("Fetch Item") over the report window, as its
// item button and F3 do. The chosen item comes back into cboItem.
namespace quarnel::reportwindow {
class frmnewReport;
}

namespace quarnel::fetch {

// Shows FrmFetch modally for the given report window; returns when it closes.
void showItemLookup(reportwindow::frmnewReport& reportWindow);

}  // namespace quarnel::fetch

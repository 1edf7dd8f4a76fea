#pragma once
// Opening the item lookup window ("Fetch Item") over the report window, as its
// item button and F3 do. The chosen item comes back into cboItem.
#include <string>

namespace quarnel::forms {
class Form;
}

namespace quarnel::fetch {

// Shows FrmFetch modally for the given report window and the key of the
// report it prepares; returns when it closes.
void showItemLookup(forms::Form& reportWindow, const std::string& reportKey);

}  // namespace quarnel::fetch

// The handlers that keep the criteria consistent while the user edits them.
// Values set here raise the other controls' handlers (the event convention),
// so each exclusion is written once.
#include <string_view>

#include "entry/run_context.h"
#include "entry/shared_lookups.h"
#include "fetch/item_lookup.h"
#include "reportwindow/frmnewreport.h"

namespace quarnel::reportwindow {

// Fills cbolocation with the locations under the chosen godown or shop. It acts only while the
// location label is showing, so in the other reports a godown selection leaves the location list
// alone.
void frmnewReport::cbogodown_Click() {
    guarded(site("cbogodown_Click"), [&] {
        forms::Control& godowns = (*this)["cbogodown"];
        const int index = godowns.listIndex();
        const bool godownLabel = (*this)["lblgodown"].visible();
        const bool locationLabel = (*this)["lblLocation"].visible();
        if (index <= -1 || !locationLabel) return;
        // The godown label tells godown locations from shop locations.
        const std::string company = std::to_string(runContext().companyId);
        // The chosen row's item data is the id in the condition. With company 3 and id 7, the shop
        // condition reads "lCompanyID=3 and  lshopID = 7".
        const std::string id = std::to_string(godowns.itemData(index));
        suite::DataGateway& gw = dataGateway();
        if (godownLabel) {
            // The gateway takes its table from strtablename, so the name is set right before each
            // fill.
            gw.strtablename = "LOiLocation";
            gw.PopulateComboOrList((*this)["cbolocation"], "lLocationID", "lLocationName",
                                   "lCompanyID=" + company + " and " + " lGodownID = " + id);
        } else {
            gw.strtablename = "LOsLocation";
            gw.PopulateComboOrList((*this)["cbolocation"], "lLocationID", "lLocationName",
                                   "lCompanyID=" + company + " and " + " lshopID = " + id);
        }
    });
}

// Clears the item combo only when the category index differs from the one last seen.
// lngoldlistindex starts at 0 on each load, so choosing the same row again keeps the items.
void frmnewReport::cboBinCategory_Click() {
    guarded(site("cboBinCategory_Click"), [&] {
        const int index = (*this)["cboBinCategory"].listIndex();
        if (index != lngoldlistindex) (*this)["cboItem"].clear();
        lngoldlistindex = index;
    });
}

void frmnewReport::chkAll_Click() {
    guarded(ErrorSite{"frmnewreport", "chkAll_Click", " "}, [&] {
        // Unchecking All does nothing. Checking it deselects every category, and a deselection
        // never makes lstcate_ItemCheck uncheck All again.
        if ((*this)["chkAll"].value() != 1) return;
        forms::Control& categories = (*this)["lstcate"];
        for (int i = 0; i < categories.listCount(); ++i) categories.setSelected(i, false);
    });
}

void frmnewReport::lstcate_ItemCheck(int item) {
    guarded(site("lstcate_ItemCheck"), [&] {
        // Selecting a category clears All, so the two exclude each other.
        if ((*this)["lstcate"].selected(item)) (*this)["chkAll"].setValue(0);
    });
}

namespace {
// Checking one box of a group unchecks the others named, in order.
void uncheckOthers(forms::Form& form, std::string_view clicked, std::initializer_list<std::string_view> others) {
    // Only a click that leaves the box checked clears the others. The zeros raise the others'
    // handlers, which stop here because their value is not 1.
    if (form[clicked].value() != 1) return;
    for (std::string_view other : others) form[other].setValue(0);
}
}  // namespace

// chkneg, chkopen and chkShipment exclude one another, as do chkExpWise and chkLocWise below.
void frmnewReport::chkneg_Click() {
    guarded(site("chkneg_Click"), [&] { uncheckOthers(*this, "chkneg", {"chkShipment", "chkopen"}); });
}

void frmnewReport::chkopen_Click() {
    guarded(site("chkopen_Click"), [&] { uncheckOthers(*this, "chkopen", {"chkShipment", "chkneg"}); });
}

void frmnewReport::chkShipment_Click() {
    guarded(site("chkShipment_Click"), [&] { uncheckOthers(*this, "chkShipment", {"chkopen", "chkneg"}); });
}

void frmnewReport::chkExpWise_Click() {
    guarded(site("chkExpWise_Click"), [&] { uncheckOthers(*this, "chkExpWise", {"chkLocWise"}); });
}

void frmnewReport::chkLocWise_Click() {
    guarded(site("chkLocWise_Click"), [&] { uncheckOthers(*this, "chkLocWise", {"chkExpWise"}); });
}

void frmnewReport::chksummary_Click() {
    guarded(site("chksummary_Click"), [&] {
        forms::Control& options = (*this)["Frasummrpt"];
        // When checked, the transaction rows are cleared and the summary options are shown with
        // All chosen. When unchecked, the options hide and an Enter key-up on DtpTransFrom is
        // replayed through that field's handler.
        if ((*this)["chksummary"].value() == 1) {
            (*this)["lvwTrans"].clearRows();
            options.setEnabled(true);
            options.setVisible(true);
            (*this)["optall"].setValue(1);
        } else {
            options.setVisible(false);
            // A local is needed because the key handler takes the key by reference.
            int enter = forms::keys::Enter;
            DtpTransFrom_KeyUp(enter, 0);
        }
    });
}

void frmnewReport::cmdBarcode_Click() {
    // The item lookup receives the selected report's key.
    guarded(site("cmdBarcode_Click"), [&] { fetch::showItemLookup(*this, strnodesel); });
}

void frmnewReport::cmdCancel_Click() {
    guarded(site("cmdCancel_Click"), [&] { unload(); });
}

// Enter moves the focus on; the key reaches the control unchanged.
void frmnewReport::enterMovesOn(const char* procedure, int& key) {
    // Each key handler passes its own procedure name, so an error is logged under that name.
    guarded(site(procedure), [&] { enterAsTab(key); });
}

void frmnewReport::cboBinCategory_KeyPress(int& k) { enterMovesOn("cboBinCategory_KeyPress", k); }
void frmnewReport::cbobrand_KeyPress(int& k) { enterMovesOn("cbobrand_KeyPress", k); }
void frmnewReport::cbogodown_KeyPress(int& k) { enterMovesOn("cbogodown_KeyPress", k); }
void frmnewReport::cboItem_KeyPress(int& k) { enterMovesOn("cboItem_KeyPress", k); }
void frmnewReport::cbolocation_KeyPress(int& k) { enterMovesOn("cbolocation_KeyPress", k); }
void frmnewReport::chkactive_KeyPress(int& k) { enterMovesOn("chkactive_KeyPress", k); }
void frmnewReport::chkAll_KeyPress(int& k) { enterMovesOn("chkAll_KeyPress", k); }
void frmnewReport::chkneg_KeyPress(int& k) { enterMovesOn("chkneg_KeyPress", k); }
void frmnewReport::chkopen_KeyPress(int& k) { enterMovesOn("chkopen_KeyPress", k); }
void frmnewReport::lstcate_KeyPress(int& k) { enterMovesOn("lstcate_KeyPress", k); }
void frmnewReport::dtpBinCardFrom_KeyDown(int& k, int /*shift*/) { enterMovesOn("dtpBinCardFrom_KeyDown", k); }
void frmnewReport::dtpBinCardTo_KeyDown(int& k, int /*shift*/) { enterMovesOn("dtpBinCardTo_KeyDown", k); }

void frmnewReport::tvwReport_KeyPress(int& keyAscii) {
    guarded(site("tvwReport_KeyPress"), [&] {
        // On the root, or before any click, Enter stays on the tree.
        if (strnodesel.empty()) return;
        if ((*this)["tvwReport"].node(strnodesel).parentKey.empty()) return;
        enterAsTab(keyAscii);
    });
}

}  // namespace quarnel::reportwindow

/*
 * Gathers what a report request needs from the report window. readRequestValues joins run-context
 * fields with the window's godown, user, currency and department values and the category lists
 * built from lstcate. readCriteria copies the date pickers, eight combo choices, the check boxes
 * and the first cell of the selected transaction row. selectedNode and reportEngine return
 * references into the window and throw objectNotSet when there is nothing to refer to. Nothing is
 * cached: each call reads the controls as they are now.
 */
#include "reportwindow/window_criteria.h"

#include "common/error.h"
#include "contract/report_engine.h"
#include "entry/run_context.h"
#include "entry/shared_lookups.h"
#include "reportwindow/frmnewreport.h"

namespace quarnel::reportwindow {

using namespace requests;

namespace {
// Index and text are always copied, but item data is read only when chosen() holds; otherwise data
// is 0, so an unpicked combo never asks for item data at its list index.
void readCombo(const forms::Control& combo, ComboChoice& choice) {
    choice.index = combo.listIndex();
    choice.text = combo.text();
    choice.data = choice.chosen() ? combo.itemData(choice.index) : 0;
}
}  // namespace

CategoryLists categoryLists(const forms::Control& lstcate) {
    CategoryLists lists;
    // Ids are joined twice, with "," and with ", ", for the two forms the requests use. Each
    // ticked name gets its own trailing comma, so ticking "A" and "B" gives "A,B,", and ticking
    // none gives "".
    lists.ids = selectedIdsJoin(lstcate, ",", "");
    for (int i = 0; i < lstcate.listCount(); ++i)
        if (lstcate.selected(i)) lists.names += lstcate.listText(i) + ",";
    lists.idsSpaced = selectedIdsJoin(lstcate, ", ", "");
    return lists;
}

RequestValues readRequestValues(const frmnewReport& window) {
    const RunContext& rc = runContext();
    RequestValues v;
    v.companyId = rc.companyId;
    v.userId = rc.userId;
    v.godownId = rc.godownId;
    v.processDate = rc.processDate;
    v.packageAlias = rc.packageAlias;
    v.shopAlias = rc.aliasText1;
    v.godownAlias = rc.aliasText2;
    v.godownName = window.godownName;
    v.userName = window.userName;
    v.currencySymbol = window.currencySymbol;
    v.departmentId = window.departmentId;
    v.categories = categoryLists(window["lstcate"]);
    return v;
}

Criteria readCriteria(const frmnewReport& window) {
    const auto& w = window;
    Criteria c;
    c.from = w["dtpBinCardFrom"].date();
    c.to = w["dtpBinCardTo"].date();
    c.transFrom = w["DtpTransFrom"].date();
    c.transTo = w["dtpTransTo"].date();
    c.userFrom = w["dtpUserFrom"].date();
    c.userTo = w["dtpUserTo"].date();
    // Each ComboChoice carries its own control name, so this one loop fills all eight choices
    // through readCombo.
    for (ComboChoice* combo : {&c.brand, &c.item, &c.binCategory, &c.location, &c.godown, &c.user, &c.userInterface,
                               &c.userGodown}) {
        readCombo(w[combo->control], *combo);
    }
    c.shipment = w["chkShipment"].value();
    c.locationWise = w["chkLocWise"].value();
    c.opening = w["chkopen"].value();
    c.negative = w["chkneg"].value();
    c.expiryWise = w["chkExpWise"].value();
    c.partCode = w["chkpartocode"].value();
    c.partCodeVisible = w["chkpartocode"].visible();
    c.activeOnly = w["chkactive"].value();
    c.allCategories = w["chkAll"].value();
    const forms::Control& list = w["lvwTrans"];
    // A negative row means nothing is selected, and an empty row has no first cell; in both cases
    // selectedDocument keeps its default. The first cell is the hidden identifier column of the
    // transaction list.
    if (const int row = list.selectedRow(); row >= 0 && !list.rows()[static_cast<std::size_t>(row)].empty()) {
        c.selectedDocument = list.rows()[static_cast<std::size_t>(row)].front();
    }
    return c;
}

const forms::TreeNode& selectedNode(const frmnewReport& window) {
    const forms::Control& tree = window["tvwReport"];
    const forms::TreeNode* node = tree.findNode(tree.selectedNodeKey());
    // The key may name no node (for example, when nothing is selected); a null node becomes the
    // objectNotSet error instead of a dereference.
    if (!node) throw objectNotSet("tvwReport");
    return *node;
}

contract::ReportEngine& reportEngine(const frmnewReport& window) {
    if (!window.crptreport) throw objectNotSet("crptreport");
    return *window.crptreport;
}

}  // namespace quarnel::reportwindow

// The criteria panel: hiding every criterion, then showing, filling and
// placing what the clicked report needs.
#include <string_view>

#include "common/text.h"
#include "entry/run_context.h"
#include "forms/ui_host.h"
#include "reportwindow/frmnewreport.h"
#include "transactions/transaction_list.h"

namespace quarnel::reportwindow {
namespace {

using forms::ControlKind;

// Each key is matched exactly and with case, so "Root" and "ROOT" must both be listed.
bool isOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys)
        if (key == k) return true;
    return false;
}

}  // namespace

void frmnewReport::HideControls() {
    guarded(site("HideControls"), [&] {
        // In control order: the handlers the new values raise run in that order.
        for (const auto& control : controls()) {
            forms::Control& c = *control;
            switch (c.kind()) {
                case ControlKind::TextBox:
                case ControlKind::Label:
                case ControlKind::OptionButton:
                case ControlKind::Frame:
                case ControlKind::DatePicker:
                case ControlKind::ListBox:
                    // List boxes are only hidden; their selections stay.
                    c.setVisible(false);
                    break;
                case ControlKind::ComboBox:
                    c.setVisible(false);
                    // Index -1 clears the selection and raises the combo's click handler.
                    // cboBinCategory then clears cboItem if its last index was not -1, and
                    // cbogodown returns at once.
                    c.setListIndex(-1);
                    break;
                case ControlKind::CheckBox:
                    c.setVisible(false);
                    // Every check box except CHKWITH is reset to checked, which raises its click
                    // handler. If chkneg comes before chkopen in control order, chkopen's handler
                    // then unchecks chkneg, so only the last box of each group stays checked.
                    // Setting chkAll to 1 also deselects all categories.
                    c.setValue(equalsIgnoringCase(c.name(), "CHKWITH") ? 0 : 1);
                    break;
                case ControlKind::CommandButton:
                    // Of the command buttons, only the barcode button is hidden; OK and Cancel
                    // stay as they are.
                    if (equalsIgnoringCase(c.name(), "CMDBARCODE")) c.setVisible(false);
                    break;
                default:
                    break;
            }
        }
    });
}

void frmnewReport::tvwReport_NodeClick(const forms::TreeNode& node) {
    // The tree is fetched outside the guard so that the pointer reset after the guard can reach
    // it.
    forms::Control& tree = (*this)["tvwReport"];
    guarded(site("tvwReport_NodeClick"), [&] {
        setMousePointer(forms::kMousePointerHourglass);
        tree.setMousePointer(forms::kMousePointerHourglass);
        // The key is stored before HideControls, so the handlers that its new values raise already
        // see the new report.
        strnodesel = node.key;
        HideControls();

        // The root has no parent, so it skips the heading and the summary settings.
        if (!node.parentKey.empty()) {
            const forms::TreeNode parent = tree.node(node.parentKey);
            // The TRANS node itself gets no heading; its children show the transaction date range
            // below.
            if (node.key != "TRANS") {
                (*this)["lblhead"].setVisible(true);
                (*this)["lblhead"].setCaption(node.text);
            }
            if (parent.key == "TRANS") setTransRangeVisible(true);
            // This tests the parent's caption, not its key. Under a parent captioned Trans the
            // summary controls hide. Elsewhere chksummary shows unchecked, and setting it to 0
            // raises its handler, which hides Frasummrpt and replays Enter on DtpTransFrom.
            if (parent.text != "Trans") {
                (*this)["chksummary"].setVisible(true);
                (*this)["Frasummrpt"].setVisible(false);
                showControls({"optall", "optCancelled", "optvalid"});
                (*this)["chksummary"].setValue(0);
            } else {
                for (std::string_view n : {"chksummary", "Frasummrpt", "optall", "optCancelled", "optvalid"})
                    (*this)[n].setVisible(false);
            }
        }

        (*this)["cbobrand"].setTop(1710);
        (*this)["lblbrand"].setTop(1725);

        // The brand row was first put back at its default top, because the godown location rows
        // move it 100 twips lower. showCriteriaFor may move it again before the tab order is
        // arranged.
        showCriteriaFor(node);
        arrangeTabOrder();
    });
    // Even after a failure part-way the pointer goes back to the default, so
    // the window does not look hung.
    setMousePointer(forms::kMousePointerDefault);
    tree.setMousePointer(forms::kMousePointerDefault);
}

void frmnewReport::showCriteriaFor(const forms::TreeNode& node) {
    auto& self = *this;
    // Same value as node.key, stored by the click.
    const std::string& key = strnodesel;
    auto showDateRange = [&] { showControls({"fraGDnBinCard", "lblstart", "dtpBinCardFrom", "lblend", "dtpBinCardTo"}); };

    if (isOneOf(key, {"GbincardAudit", "Itemmove"})) {
        showControls({"fraGDnBinCard", "lblcate", "cboBinCategory", "lblitem", "cboItem", "cmdBarcode", "lblstart",
                      "dtpBinCardFrom", "lblend", "dtpBinCardTo"});
    } else if (isOneOf(key, {"ItemFlowAnal", "ShipStockVar", "Stockclearanal", "Stkveranal", "ItemRec", "ITEMDTS"})) {
        showDateRange();
        // The item flow request filters by brand and categories, so the user
        // must be able to choose them.
        if (key == "ItemFlowAnal") showControls({"lblbrand", "cbobrand", "lstcate", "lblcate"});
    } else if (isOneOf(key, {"ItmMove", "GodDiff"})) {
        showDateRange();
    } else if (key == "StkWroffanal") {
        showDateRange();
        showControls({"lblitem", "cboItem", "cmdBarcode", "lblcate", "lstcate", "chkAll"});
        // Setting All to 1 raises its handler, which deselects every category.
        self["chkAll"].setValue(1);
        showControls({"lblbrand", "cbobrand"});
    } else if (key == "Stockout") {
        showControls({"fraGDnBinCard", "cbogodown", "lblgodown"});
        // The godown combo shows the session's godown and is locked.
        presetGodown("godownID=");
    } else if (key == "Itemstock") {
        showControls({"fraGDnBinCard", "lblcate", "lstcate", "chkneg", "chkopen", "chkExpWise", "chkLocWise"});
        // Zeroing raises each box's handler, which does nothing for an unchecked box, so all five
        // start clear, chkShipment included although it stays hidden.
        for (std::string_view n : {"chkneg", "chkopen", "chkShipment", "chkExpWise", "chkLocWise"}) self[n].setValue(0);
        showControls({"lblbrand", "cbobrand", "chkpartocode"});
        self["chkpartocode"].setLeft(self["cbobrand"].left());
        // The part-code box sits at the brand combo's left edge, 500 twips below it.
        self["chkpartocode"].setTop(self["cbobrand"].top() + 500);
    } else if (isOneOf(key, {"serialitemstock", "serialitemissuestock", "StockCheck"})) {
        showControls({"fraGDnBinCard", "lblcate", "lstcate"});
    } else if (key == "Items") {
        showControls({"fraGDnBinCard", "chkactive", "lblcate", "lstcate", "lblbrand", "cbobrand"});
        // chkactive is placed 550 twips below the category list and starts checked.
        self["chkactive"].setTop(self["lstcate"].top() + 550);
        self["chkactive"].setValue(1);
    } else if (isOneOf(key, {"GoodsArr", "Desptoshop", "StkWriteoff", "PurchaseReturn", "Assettransfer", "DesptoGdn",
                             "StkVer", "Damclear", "spldesptoshop", "ItemSplit"})) {
        // The listed transaction kinds get the list with its heading; TotalStockVerific gets it
        // without.
        showTransactionList(true);
    } else if (key == "TotalStockVerific") {
        showTransactionList(false);
    } else if (key == "Godownlocwise") {
        showControls({"fraGDnBinCard", "lblcate", "cboBinCategory", "lblitem", "cboItem", "cmdBarcode", "lblbrand",
                      "cbobrand"});
        showGodownLocationRows();
    } else if (key == "GodownExpWise") {
        self["fraGDnBinCard"].setVisible(true);
        // The frame shows, but the godown combo and label stay hidden; presetGodown still selects
        // and locks the session's godown.
        self["cbogodown"].setVisible(false);
        self["lblgodown"].setVisible(false);
        showControls({"lblend", "lblstart", "dtpBinCardFrom", "dtpBinCardTo"});
        presetGodown("godownID=");
    } else if (isOneOf(key, {"Trans", "ROOT", "Root", "Oth"})) {
        // the categories and the root show no criteria
    } else if (key == "UserInv") {
        showControls({"CboUser", "Lbluser", "lblUserGodown", "cboUserGodown", "lblUserInterface", "cboUserInterface",
                      "fraUserDateRange", "lblUserFrom", "dtpUserFrom", "lblUserTo", "dtpUserTo"});
        // Both audit dates start at the run's process date.
        self["dtpUserFrom"].setDate(runContext().processDate);
        self["dtpUserTo"].setDate(runContext().processDate);
        self["fraUserAuditing"].setVisible(true);
        fillUserAuditInterfaces();
        fillUserAuditGodowns();
        fillUserAuditUsers();
    } else if (key == "AINVAR") {
        showControls({"CboUser", "Lbluser", "lblUserInterface", "cboUserInterface", "fraUserAuditing"});
        fillUserAuditInterfaces();
        fillUserAuditUsers();
    } else if (key == "ITEMEXPIRY") {
        showDateRange();
        showControls({"lblcate", "lstcate", "chkAll"});
        self["chkAll"].setValue(1);
    } else {
        // A category is a plain heading, never an unexpected error; only a
        // report the window does not know is.
        const forms::TreeNode* parent = self["tvwReport"].findNode(node.parentKey);
        // A category node is a child of the root, and the root's parent key is empty.
        const bool categoryNode = parent && parent->parentKey.empty();
        if (!categoryNode) {
            host().messageBox("Unexpected Error. The key '" + strnodesel + "' not found", "",
                              forms::MsgIcon::Critical, forms::MsgButtons::Ok);
        }
    }
}

void frmnewReport::showTransactionList(bool withHeading) {
    transvisible();
    (*this)["lvwTrans"].setVisible(true);
    if (withHeading) (*this)["lblTransHeading"].setVisible(true);
    const RunContext& ctx = runContext();
    // A statement is built from the report key, the two transaction dates and the session's
    // godown. When none comes back, liststatement keeps its earlier text for ShowListView.
    if (auto statement = transactions::listStatement(strnodesel, (*this)["DtpTransFrom"].date(),
                                                     (*this)["dtpTransTo"].date(), ctx.godownId)) {
        liststatement = *statement;
    }
    ShowListView();
}

void frmnewReport::presetGodown(const std::string& nameCondition) {
    const RunContext& ctx = runContext();
    suite::DataGateway& gw = dataGateway();
    forms::Control& godowns = (*this)["cbogodown"];
    gw.strtablename = "agodown";
    // All the company's godowns are listed first. Then the session godown's name is looked up with
    // nameCondition plus its id, so "godownID=" and 5 give "godownID=5", and that name is
    // selected.
    gw.PopulateComboOrList(godowns, "GodownID", "GodownName", "CompanyID=" + std::to_string(ctx.companyId));
    const std::string name = gw.fnreturnfield("GodownName", nameCondition + std::to_string(ctx.godownId)).toText();
    uiToolkit().SelectComboItemByname(godowns, name);
    // Disabled, so the user cannot pick another godown.
    godowns.setEnabled(false);
}

void frmnewReport::showGodownLocationRows() {
    auto& self = *this;
    // The brand row moves 100 twips below its default to make room for the location row at 905.
    self["cbobrand"].setTop(1810);
    self["lblbrand"].setTop(1825);
    showControls({"cbogodown", "lblgodown"});
    self["cbolocation"].setTop(905);
    showControls({"cbolocation", "lblLocation"});
    self["lblLocation"].setTop(950);
    const int left = self["lblLocation"].left();
    // The labels line up with the location label's left edge.
    for (std::string_view label : {"lblbrand", "lblcate", "lblitem", "lblbrand"}) self[label].setLeft(left);
    // With both labels showing, selecting the godown fills its locations.
    presetGodown("godownID = ");
    // These are hidden only after the preset, while both labels still showed. With lblgodown
    // hidden, cbogodown_Click would take the shop table instead.
    self["cbogodown"].setVisible(false);
    self["lblgodown"].setVisible(false);
}

void frmnewReport::fillUserAuditInterfaces() {
    suite::DataGateway& gw = dataGateway();
    gw.strtablename = "aInterface";
    // Only interfaces of the inv and invadm modules that need a prefix.
    gw.PopulateComboOrList((*this)["cboUserInterface"], "InterfaceId", "InterfaceName",
                           "ModuleCode IN ('inv', 'invadm') AND PrefixNeeded = 1");
}

void frmnewReport::fillUserAuditGodowns() {
    suite::DataGateway& gw = dataGateway();
    gw.strtablename = "aGodown";
    // The list holds just the session's godown.
    gw.PopulateComboOrList((*this)["cboUserGodown"], "GodownId", "GodownName",
                           "godownid=" + std::to_string(runContext().godownId));
}

void frmnewReport::fillUserAuditUsers() {
    suite::DataGateway& gw = dataGateway();
    gw.strtablename = "lousers";
    // Users of the session's godown that have a full name.
    gw.PopulateComboOrList((*this)["CboUser"], "userid", "fullName",
                           "godownid= " + std::to_string(runContext().godownId) + " and not fullname  is null");
}

}  // namespace quarnel::reportwindow

// The criteria panel: hiding every criterion, then showing, filling and
// placing what the clicked report needs, as its catalogue row says.
#include <string_view>

#include "catalogue/report_row.h"
#include "common/text.h"
#include "entry/run_context.h"
#include "forms/ui_host.h"
#include "reportwindow/frmnewreport.h"
#include "transactions/transaction_list.h"

namespace quarnel::reportwindow {
namespace {

using forms::ControlKind;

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
                    c.setVisible(false);
                    break;
                case ControlKind::ComboBox:
                    c.setVisible(false);
                    c.setListIndex(-1);
                    break;
                case ControlKind::CheckBox:
                    c.setVisible(false);
                    c.setValue(equalsIgnoringCase(c.name(), "CHKWITH") ? 0 : 1);
                    break;
                case ControlKind::CommandButton:
                    if (equalsIgnoringCase(c.name(), "CMDBARCODE")) c.setVisible(false);
                    break;
                default:
                    break;
            }
        }
    });
}

void frmnewReport::tvwReport_NodeClick(const forms::TreeNode& node) {
    forms::Control& tree = (*this)["tvwReport"];
    guarded(site("tvwReport_NodeClick"), [&] {
        setMousePointer(forms::kMousePointerHourglass);
        tree.setMousePointer(forms::kMousePointerHourglass);
        strnodesel = node.key;
        HideControls();

        if (!node.parentKey.empty()) {
            const forms::TreeNode parent = tree.node(node.parentKey);
            if (node.key != "TRANS") {
                (*this)["lblhead"].setVisible(true);
                (*this)["lblhead"].setCaption(node.text);
            }
            if (parent.key == "TRANS") setTransRangeVisible(true);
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

        showCriteriaFor(node);
        arrangeTabOrder();
    });
    // Even after a failure part-way the pointer goes back to the default, so
    // the window does not look hung.
    setMousePointer(forms::kMousePointerDefault);
    tree.setMousePointer(forms::kMousePointerDefault);
}

void frmnewReport::showCriteriaFor(const forms::TreeNode& node) {
    const catalogue::ReportRow* row = catalogue::rowFor(strnodesel);
    if (!row || row->kind == catalogue::RowKind::LookupOnly) {
        // A category is a plain heading, never an unexpected error; only a
        // report the window does not know is.
        const forms::TreeNode* parent = (*this)["tvwReport"].findNode(node.parentKey);
        const bool categoryNode = parent && parent->parentKey.empty();
        if (!categoryNode) {
            host().messageBox("Unexpected Error. The key '" + strnodesel + "' not found", "",
                              forms::MsgIcon::Critical, forms::MsgButtons::Ok);
        }
        return;
    }
    for (std::string_view name : row->controls) (*this)[name].setVisible(true);
    arrangeCriteria(row->arrange);
}

void frmnewReport::arrangeCriteria(catalogue::Arrange arrange) {
    auto& self = *this;
    using enum catalogue::Arrange;
    switch (arrange) {
        case None: break;
        case TickAllCategories: self["chkAll"].setValue(1); break;
        case TickAllThenBrand:
            self["chkAll"].setValue(1);
            showControls({"lblbrand", "cbobrand"});
            break;
        case PresetGodown: presetGodown("godownID="); break;
        case StockVariants:
            for (std::string_view n : {"chkneg", "chkopen", "chkShipment", "chkExpWise", "chkLocWise"})
                self[n].setValue(0);
            showControls({"lblbrand", "cbobrand", "chkpartocode"});
            self["chkpartocode"].setLeft(self["cbobrand"].left());
            self["chkpartocode"].setTop(self["cbobrand"].top() + 500);
            break;
        case ActiveItems:
            self["chkactive"].setTop(self["lstcate"].top() + 550);
            self["chkactive"].setValue(1);
            break;
        case TransactionList: showTransactionList(true); break;
        case TransactionListNoHeading: showTransactionList(false); break;
        case GodownLocations: showGodownLocationRows(); break;
        case GodownExpiry:
            self["cbogodown"].setVisible(false);
            self["lblgodown"].setVisible(false);
            showControls({"lblend", "lblstart", "dtpBinCardFrom", "dtpBinCardTo"});
            presetGodown("godownID=");
            break;
        case UserAudit:
            self["dtpUserFrom"].setDate(runContext().processDate);
            self["dtpUserTo"].setDate(runContext().processDate);
            self["fraUserAuditing"].setVisible(true);
            fillUserAuditInterfaces();
            fillUserAuditGodowns();
            fillUserAuditUsers();
            break;
        case UserRights:
            fillUserAuditInterfaces();
            fillUserAuditUsers();
            break;
    }
}

void frmnewReport::showTransactionList(bool withHeading) {
    transvisible();
    (*this)["lvwTrans"].setVisible(true);
    if (withHeading) (*this)["lblTransHeading"].setVisible(true);
    const RunContext& ctx = runContext();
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
    gw.PopulateComboOrList(godowns, "GodownID", "GodownName", "CompanyID=" + std::to_string(ctx.companyId));
    const std::string name = gw.fnreturnfield("GodownName", nameCondition + std::to_string(ctx.godownId)).toText();
    uiToolkit().SelectComboItemByname(godowns, name);
    godowns.setEnabled(false);
}

void frmnewReport::showGodownLocationRows() {
    auto& self = *this;
    self["cbobrand"].setTop(1810);
    self["lblbrand"].setTop(1825);
    showControls({"cbogodown", "lblgodown"});
    self["cbolocation"].setTop(905);
    showControls({"cbolocation", "lblLocation"});
    self["lblLocation"].setTop(950);
    const int left = self["lblLocation"].left();
    for (std::string_view label : {"lblbrand", "lblcate", "lblitem", "lblbrand"}) self[label].setLeft(left);
    // With both labels showing, selecting the godown fills its locations.
    presetGodown("godownID = ");
    self["cbogodown"].setVisible(false);
    self["lblgodown"].setVisible(false);
}

void frmnewReport::fillUserAuditInterfaces() {
    suite::DataGateway& gw = dataGateway();
    gw.strtablename = "aInterface";
    gw.PopulateComboOrList((*this)["cboUserInterface"], "InterfaceId", "InterfaceName",
                           "ModuleCode IN ('inv', 'invadm') AND PrefixNeeded = 1");
}

void frmnewReport::fillUserAuditGodowns() {
    suite::DataGateway& gw = dataGateway();
    gw.strtablename = "aGodown";
    gw.PopulateComboOrList((*this)["cboUserGodown"], "GodownId", "GodownName",
                           "godownid=" + std::to_string(runContext().godownId));
}

void frmnewReport::fillUserAuditUsers() {
    suite::DataGateway& gw = dataGateway();
    gw.strtablename = "lousers";
    gw.PopulateComboOrList((*this)["CboUser"], "userid", "fullName",
                           "godownid= " + std::to_string(runContext().godownId) + " and not fullname  is null");
}

}  // namespace quarnel::reportwindow

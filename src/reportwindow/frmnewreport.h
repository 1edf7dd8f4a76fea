#pragma once
// The report window "Inventory Reports" as a model: its 71 design controls,
// the report tree, the criteria panel and its handlers, OK and Close. The
// request building (requests/), the transaction list and summaries
// (transactions/) and the item lookup (fetch/) are called from here and read
// the window through this class.
#include <cstdint>
#include <memory>
#include <string>

#include "forms/form.h"
#include "suite/data_gateway.h"
#include "suite/ui_toolkit.h"

namespace quarnel::requests {
class ReportEngine;
}

namespace quarnel::reportwindow {

class frmnewReport : public forms::Form {
public:
    explicit frmnewReport(forms::UiHost& host);
    ~frmnewReport() override;

    // --- window state (Part of the window's life; read by requests, lists, lookup)
    std::string strnodesel;                 // key of the node clicked last
    std::string liststatement;              // the transaction list statement kept last
    db::ConnectionPtr windowConnection;     // the window's own connection (admindsnv2)
    std::unique_ptr<suite::DataGateway> gateway;
    std::unique_ptr<suite::UiToolkit> toolkit;
    std::string currencySymbol;
    std::string godownName;
    std::string userName;
    long departmentId = 0;                  // set by the transaction summary
    int lngoldlistindex = -1;               // cboBinCategory_Click's memory

    // The report engine control (crptreport). Whoever opens the window sets it
    // (the recording engine headlessly, our engine on screen).
    std::shared_ptr<requests::ReportEngine> crptreport;

    // --- named procedures
    void Loadreports();
    void HideControls();
    void transvisible();
    void transvisiblefalse();
    void ShowListView();
    void arrangeTabOrder();                 // the tab-order arrangement
    void ShowReport(const std::string& reportFile);
    void traSummaryRpt(const std::string& reportKey);

    // --- event handlers
    void Form_Load();
    void Form_KeyUp(int& keyCode, int shift);
    void Form_Unload();
    void tvwReport_NodeClick(const forms::TreeNode& node);
    void tvwReport_KeyPress(int& keyAscii);
    void cbogodown_Click();
    void cboBinCategory_Click();
    void chkAll_Click();
    void lstcate_ItemCheck(int item);
    void chkneg_Click();
    void chkopen_Click();
    void chkShipment_Click();
    void chkExpWise_Click();
    void chkLocWise_Click();
    void chksummary_Click();
    void cmdBarcode_Click();
    void cmdCancel_Click();
    void CmdOk_Click();
    void DtpTransFrom_KeyUp(int& keyCode, int shift);
    void dtpTransTo_KeyUp(int& keyCode, int shift);

protected:
    void createControls() override;
    void onLoad() override;
    void onUnload() override;
};

// The one shared instance (created on first use, reused by every Show).
frmnewReport& reportWindow();

}  // namespace quarnel::reportwindow

#pragma once
// The report window "Inventory Reports" as a model: its 71 design controls,
// the report tree, the criteria panel and its handlers, OK and Close. What a
// report needs comes from its catalogue row (catalogue/); the request
// families (requests/), the transaction lists and summaries (transactions/)
// and the item lookup (fetch/) are called from here with the values they need
// and know nothing of this class.
#include <cstdint>
#include <initializer_list>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/report_row.h"
#include "entry/error_routine.h"
#include "forms/form.h"
#include "reportwindow/background_list.h"
#include "suite/data_gateway.h"
#include "suite/ui_toolkit.h"

namespace quarnel::contract {
class ReportEngine;
}

namespace quarnel::reportwindow {

class frmnewReport : public forms::Form {
public:
    explicit frmnewReport(forms::UiHost& host);
    ~frmnewReport() override;

    // --- window state (kept while the window is loaded)
    std::string strnodesel;                 // key of the node clicked last
    std::string liststatement;              // the transaction list statement kept last
    db::ConnectionPtr windowConnection;     // the window's own connection (admindsnv2)
    std::unique_ptr<suite::DataGateway> gateway;
    std::unique_ptr<suite::UiToolkit> toolkit;
    std::string currencySymbol;
    std::string godownName;
    std::string userName;
    long departmentId = 0;                  // set by the transaction summary
    int lngoldlistindex = 0;                // cboBinCategory_Click's memory
    // The brands of cbobrand, read beside the load: the load does not wait
    // for them, their first use does.
    std::unique_ptr<BackgroundList> brandList;

    // The report engine control (crptreport). Whoever opens the window sets it
    // (the recording engine headlessly, our engine on screen).
    std::shared_ptr<contract::ReportEngine> crptreport;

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

    // Enter as Tab in the criteria controls.
    void cboBinCategory_KeyPress(int& keyAscii);
    void cbobrand_KeyPress(int& keyAscii);
    void cbogodown_KeyPress(int& keyAscii);
    void cboItem_KeyPress(int& keyAscii);
    void cbolocation_KeyPress(int& keyAscii);
    void chkactive_KeyPress(int& keyAscii);
    void chkAll_KeyPress(int& keyAscii);
    void chkneg_KeyPress(int& keyAscii);
    void chkopen_KeyPress(int& keyAscii);
    void lstcate_KeyPress(int& keyAscii);
    void dtpBinCardFrom_KeyDown(int& keyCode, int shift);
    void dtpBinCardTo_KeyDown(int& keyCode, int shift);

    // Where this window's procedures report an error: the window's name, the
    // procedure and an empty context.
    ErrorSite site(std::string procedure) const;

    // The components the load created; when the load failed before creating
    // them, using them fails (error 91) and the calling handler reports it.
    suite::DataGateway& dataGateway() const;
    suite::UiToolkit& uiToolkit() const;

protected:
    void createControls() override;
    void onLoad() override;
    void onUnload() override;

private:
    void wireHandlers();
    void showControls(std::initializer_list<std::string_view> names);
    void setTransRangeVisible(bool visible);
    void showCriteriaFor(const forms::TreeNode& node);
    void arrangeCriteria(catalogue::Arrange arrange);
    void startBrandList();
    void fillBrandsWhenUsed();
    void endBrandList();
    void presetGodown(const std::string& nameCondition);
    void showGodownLocationRows();
    void fillUserAuditInterfaces();
    void fillUserAuditGodowns();
    void fillUserAuditUsers();
    void showTransactionList(bool withHeading);
    void enterMovesOn(const char* procedure, int& key);
};

// The calling session's window (created on its first use, reused by every
// Show of that object). Each use binds it to the current uiHost().
frmnewReport& reportWindow();

// Makes clsQuarnel::Show open the session's window. Whoever starts the
// component calls it (the quarnel executable, the shared library on a host's
// first call, the screen host): nothing registers the window behind the
// caller's back, so a program that links the window always gets it.
void openReportWindowOnShow();

// The engine every new report window starts with (on screen, the one that
// opens previews); none by default. Set once by whoever starts the screen.
using ReportEngineMaker = std::function<std::shared_ptr<contract::ReportEngine>()>;
void setReportEngineMaker(ReportEngineMaker maker);

}  // namespace quarnel::reportwindow

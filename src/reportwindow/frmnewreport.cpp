/*
 * Builds the report window as a form with the layout's name, caption and size, and gives its
 * handlers error sites and checked access to the data gateway and toolkit. Each load clears the
 * window's state before Form_Load runs, and wireHandlers ties the controls' events to the handlers
 * defined with the window's other members. One window is kept per session, made on first use with
 * a report engine from a process-wide maker that setReportEngineMaker can replace under a mutex.
 */
#include "reportwindow/frmnewreport.h"

#include <mutex>

#include "common/error.h"
#include "entry/cls_quarnel.h"
#include "entry/session.h"
#include "reportwindow/window_layout.h"

namespace quarnel::reportwindow {

frmnewReport::frmnewReport(forms::UiHost& host)
    : Form(host, std::string(kReportWindowName), std::string(kReportWindowCaption), kReportWindowWidth,
           kReportWindowHeight) {}

frmnewReport::~frmnewReport() = default;

// Sites built here leave the third field empty; chkAll_Click builds its own site with a blank.
ErrorSite frmnewReport::site(std::string procedure) const { return {name(), std::move(procedure), ""}; }

suite::DataGateway& frmnewReport::dataGateway() const {
    // The gateway is reset on each load, so a call made before it is set again throws objectNotSet
    // with the window's name.
    if (!gateway) throw objectNotSet(name());
    return *gateway;
}

suite::UiToolkit& frmnewReport::uiToolkit() const {
    if (!toolkit) throw objectNotSet(name());
    return *toolkit;
}

void frmnewReport::onLoad() {
    // Every Show loads the window afresh: nothing of an earlier load carries over.
    strnodesel.clear();
    liststatement.clear();
    lngoldlistindex = 0;
    departmentId = 0;
    brandList.reset();
    windowConnection.reset();
    gateway.reset();
    toolkit.reset();
    currencySymbol.clear();
    godownName.clear();
    userName.clear();
    // Form_Load runs last, on the cleared state.
    Form_Load();
}

void frmnewReport::onUnload() { Form_Unload(); }

void frmnewReport::wireHandlers() {
    auto& self = *this;
    // Every handler captures this, so the window must outlive its controls' callbacks. Key
    // handlers get the key by reference and may change it.
    onKeyUp = [this](int& k, int s) { Form_KeyUp(k, s); };

    self["tvwReport"].onNodeClick = [this](const forms::TreeNode& n) { tvwReport_NodeClick(n); };
    self["tvwReport"].onKeyPress = [this](int& k) { tvwReport_KeyPress(k); };

    self["cbogodown"].onClick = [this] { cbogodown_Click(); };
    self["cboBinCategory"].onClick = [this] { cboBinCategory_Click(); };
    self["chkAll"].onClick = [this] { chkAll_Click(); };
    self["lstcate"].onItemCheck = [this](int item) { lstcate_ItemCheck(item); };
    self["chkneg"].onClick = [this] { chkneg_Click(); };
    self["chkopen"].onClick = [this] { chkopen_Click(); };
    self["chkShipment"].onClick = [this] { chkShipment_Click(); };
    self["chkExpWise"].onClick = [this] { chkExpWise_Click(); };
    self["chkLocWise"].onClick = [this] { chkLocWise_Click(); };
    self["chksummary"].onClick = [this] { chksummary_Click(); };
    self["cmdBarcode"].onClick = [this] { cmdBarcode_Click(); };
    self["cmdCancel"].onClick = [this] { cmdCancel_Click(); };
    self["CmdOk"].onClick = [this] { CmdOk_Click(); };

    self["DtpTransFrom"].onKeyUp = [this](int& k, int s) { DtpTransFrom_KeyUp(k, s); };
    self["dtpTransTo"].onKeyUp = [this](int& k, int s) { dtpTransTo_KeyUp(k, s); };

    self["cboBinCategory"].onKeyPress = [this](int& k) { cboBinCategory_KeyPress(k); };
    self["cbobrand"].onKeyPress = [this](int& k) { cbobrand_KeyPress(k); };
    self["cbogodown"].onKeyPress = [this](int& k) { cbogodown_KeyPress(k); };
    self["cboItem"].onKeyPress = [this](int& k) { cboItem_KeyPress(k); };
    self["cbolocation"].onKeyPress = [this](int& k) { cbolocation_KeyPress(k); };
    self["chkactive"].onKeyPress = [this](int& k) { chkactive_KeyPress(k); };
    self["chkAll"].onKeyPress = [this](int& k) { chkAll_KeyPress(k); };
    self["chkneg"].onKeyPress = [this](int& k) { chkneg_KeyPress(k); };
    self["chkopen"].onKeyPress = [this](int& k) { chkopen_KeyPress(k); };
    self["lstcate"].onKeyPress = [this](int& k) { lstcate_KeyPress(k); };
    self["dtpBinCardFrom"].onKeyDown = [this](int& k, int s) { dtpBinCardFrom_KeyDown(k, s); };
    self["dtpBinCardTo"].onKeyDown = [this](int& k, int s) { dtpBinCardTo_KeyDown(k, s); };
}

void frmnewReport::showControls(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) (*this)[n].setVisible(true);
}

void frmnewReport::setTransRangeVisible(bool visible) {
    // The five controls of the transaction date range.
    for (std::string_view n : {"fraTrans", "Label1", "DtpTransFrom", "Label2", "dtpTransTo"})
        (*this)[n].setVisible(visible);
}

void frmnewReport::transvisible() {
    // These wrappers log a failure under their own procedure names.
    guarded(site("transvisible"), [&] { setTransRangeVisible(true); });
}

void frmnewReport::transvisiblefalse() {
    guarded(site("transvisiblefalse"), [&] { setTransRangeVisible(false); });
}

namespace {

std::mutex engineMakerMutex;
ReportEngineMaker engineMaker;

std::shared_ptr<contract::ReportEngine> newWindowEngine() {
    // The maker is read and replaced under the same mutex, so a call to setReportEngineMaker never
    // overlaps this read.
    const std::lock_guard lock(engineMakerMutex);
    // With no maker set, the window gets a null engine.
    return engineMaker ? engineMaker() : nullptr;
}

}  // namespace

void setReportEngineMaker(ReportEngineMaker maker) {
    const std::lock_guard lock(engineMakerMutex);
    engineMaker = std::move(maker);
}

frmnewReport& reportWindow() {
    auto& slot = currentSession().reportWindow;
    // The window is made once per session, and its engine is chosen only then.
    if (!slot) {
        auto made = std::make_unique<frmnewReport>(uiHost());
        made->crptreport = newWindowEngine();
        slot = std::move(made);
    }
    auto& window = static_cast<frmnewReport&>(*slot);
    // The host is set again on every call, so the window uses the current host.
    window.setHost(uiHost());
    return window;
}

void openReportWindowOnShow() {
    // The registered factory returns the session's window, making it on the first call.
    registerReportWindow([]() -> forms::Form& { return reportWindow(); });
}

}  // namespace quarnel::reportwindow

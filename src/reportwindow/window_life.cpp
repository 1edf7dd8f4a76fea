// The window's life: loading, the report tree, the F3 short cut, unloading.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "catalogue/report_row.h"
#include "common/error.h"
#include "common/settings.h"
#include "common/text.h"
#include "entry/run_context.h"
#include "entry/session.h"
#include "entry/shared_lookups.h"
#include "reportwindow/frmnewreport.h"
#include "suite/form_painter.h"
#include "suite/data_gateway.h"
#include "suite/statement_runner.h"

namespace quarnel::reportwindow {
namespace {

std::string categoryStatement(const RunContext& ctx) {
    return std::string("SELECT DISTINCT rd.RepDetailName ,rd.RepConstant,rd.RepDetailId ") +
           " FROM reportcategoryheader rh, reportcategorydetail rd, " + " areports ar, aloreportrights r " +
           " WHERE rh.repCatId=rd.RepCatId " + " AND rd.repCatId=ar.ReportCatId " +
           " AND rd.RepDetailId=ar.ReportDetailId " + " AND r.reportid=ar.ReportID " +
           " AND r.modulecode='inv' " + " AND rh.repCatId=2 " + " AND userid=" + std::to_string(ctx.userId) +
           " AND Companyid=" + std::to_string(ctx.companyId) + " and ar.reportactive=1";
}

std::string reportStatement(const RunContext& ctx, std::int64_t repDetailId) {
    return std::string("SELECT ar.ReportID ,ar.ReportName,ar.Reportconst ") +
           " FROM reportcategoryheader rh, reportcategorydetail rd,areports ar," + " aloreportrights r " +
           " WHERE rh.repCatId=rd.RepCatId " + " AND rd.repCatId=ar.ReportCatId " +
           " AND rd.RepDetailId=ar.ReportDetailId  " + " AND r.reportid=ar.ReportID " +
           " AND r.modulecode='inv'  " + " AND rh.repCatId=2 " + " AND userid= " + std::to_string(ctx.userId) +
           " AND Companyid= " + std::to_string(ctx.companyId) + " AND rd.RepDetailId = " + std::to_string(repDetailId) +
           " and ar.reportactive=1 ORDER BY ar.ReportName";
}

// The report name as the user's package calls shops and godowns.
std::string aliasedReportName(const RunContext& ctx, const std::string& name) {
    if (!ctx.packageAlias) return name;
    return replaceAll(replaceAll(name, "Shop", ctx.aliasText1), "Godown", ctx.aliasText2);
}

// The load's procedure name keeps its trailing blank: the error log and its
// readers match it so.
constexpr const char* kFormLoad = "Form_Load ";

constexpr int kImageClosed = 1;
constexpr int kImageSelected = 2;

}  // namespace

void frmnewReport::Form_Load() {
    guarded(site(kFormLoad), [&] {
        RunContext& ctx = runContext();
        const std::string godown = std::to_string(ctx.godownId);

        windowConnection = std::make_shared<db::Connection>();
        windowConnection->open(settings().windowConnectionString);
        // A window shown again may have another host: nothing of the last
        // load's read is used.
        brandList.reset();
        if (host().attended()) startBrandList();

        gateway = std::make_unique<suite::DataGateway>();
        toolkit = std::make_unique<suite::UiToolkit>();
        gateway->adocon = ctx.connection;

        gateway->strtablename = "aPAckageSettings";
        ctx.packageAlias = gateway->fnreturnfield("Alias").toBoolean();
        if (ctx.packageAlias) {
            gateway->strtablename = "aAlias";
            ctx.aliasText1 = gateway->fnreturnfield("Alias", "Aliasid=" + std::to_string(1)).toText();
            ctx.aliasText2 = gateway->fnreturnfield("Alias", "Aliasid=" + std::to_string(2)).toText();
        }

        // Kept by the session after the window unloads: the item lookup
        // window paints itself with the same instance.
        auto& painter = currentSession().formPainter;
        painter = std::make_unique<suite::FormPainter>(settings().colours);
        ctx.formPainter = painter.get();
        painter->Applyformcolor(*this);

        Loadreports();
        (*this)["tvwReport"].setNodeExpanded("ROOT", true);

        for (std::string_view picker :
             {"dtpBinCardFrom", "dtpBinCardTo", "DtpTransFrom", "dtpTransTo", "dtproomfrom", "dtpExpDate", "dtproomto"})
            (*this)[picker].setDate(ctx.processDate);

        gateway->strtablename = "adistributormaster";
        gateway->PopulateComboOrList((*this)["cbodistributor"], "did", "dname");

        gateway->strtablename = "agodownitemcategory gc, aitemcategory ic";
        const std::string categoryCriterion = std::string(" gc.categoryid = ic.itemcategoryid") +
                                              " and gc.godownid = " + godown;
        gateway->PopulateComboOrList((*this)["cboBinCategory"], " itemcategoryid", "ic.categorynamedescription",
                                     categoryCriterion);
        gateway->PopulateComboOrList((*this)["lstcate"], " itemcategoryid", "ic.categorynamedescription",
                                     categoryCriterion);

        HideControls();
        fillBrandsWhenUsed();

        gateway->strtablename = "agodown";
        godownName = gateway->fnreturnfield("godownname", " godownid = " + godown).toText();

        gateway->strtablename = "loUsers where userid = " + std::to_string(ctx.userId);
        userName = gateway->fnreturnfield("UserName").toText();

        if (ctx.packageAlias) {
            for (std::string_view label : {"lblgodown", "lblUserGodown"}) {
                forms::Control& c = (*this)[label];
                c.setCaption(replaceAll(c.caption(), "Godown", ctx.aliasText2));
            }
        }

        gateway->strtablename = std::string(" agodown a, adepartmentmaster b, acurrencymaster c") +
                                " where a.DepartmentId = b.DepartmentId " + " and b.depcurrencyid = c.currencyid" +
                                " and a.godownid = " + godown;
        currencySymbol = gateway->fnreturnfield("Symbol").toText();
    });
}

void frmnewReport::Loadreports() {
    guarded(site("Loadreports"), [&] {
        const RunContext& ctx = runContext();
        forms::Control& tree = (*this)["tvwReport"];
        tree.addNode("", "ROOT", "Reports", kImageClosed);
        tree.setNodeBold("ROOT", true);

        // The statement leaves the order open and the backends differ in it:
        // the categories come in the order the suite numbers them.
        struct Category {
            std::string key;
            std::string name;
            std::int64_t detailId;
        };
        std::vector<Category> categories;
        {
            auto rows = suite::runStatement(ctx.connection, categoryStatement(ctx), db::CursorType::Keyset);
            for (; !rows->eof(); rows->moveNext()) {
                categories.push_back({rows->field("RepConstant").toText(), rows->field("RepDetailName").toText(),
                                      rows->field("RepDetailId").toInteger()});
            }
            rows->close();
        }
        std::stable_sort(categories.begin(), categories.end(),
                         [](const Category& a, const Category& b) { return a.detailId < b.detailId; });
        for (const Category& category : categories) {
            const std::string& categoryKey = category.key;
            tree.addNode("ROOT", categoryKey, category.name, kImageClosed);

            auto reports = suite::runStatement(ctx.connection, reportStatement(ctx, category.detailId));
            while (!reports->eof()) {
                try {
                    tree.addNode(categoryKey, reports->field("Reportconst").toText(),
                                 aliasedReportName(ctx, reports->field("ReportName").toText()), kImageClosed,
                                 kImageSelected);
                } catch (const QuarnelError& e) {
                    // A report granted twice (two rights rows) must not hide the
                    // rest of the user's reports: record it and go on.
                    if (e.number() != errnum::KeyNotUnique) throw;
                    reportCurrentError(site("Loadreports"));
                }
                reports->moveNext();
            }
            reports->close();
        }
    });
}

void frmnewReport::Form_KeyUp(int& keyCode, int /*shift*/) {
    guarded(site("Form_KeyUp"), [&] {
        if (keyCode != forms::keys::F3) return;
        const catalogue::ReportRow* row = catalogue::rowFor(strnodesel);
        if (row && row->f3OpensLookup) cmdBarcode_Click();
    });
}

void frmnewReport::Form_Unload() {
    guarded(site("Form_Unload"), [&] {
        endBrandList();
        if (windowConnection && windowConnection->isOpen()) windowConnection->close();
    });
}

// The brand statement reads every item of the godown's categories: on a
// large database it takes longer than the rest of the load together. In
// front of a person it is read ahead, while they pick a report. It runs on a
// connection of its own, since the run context's connection goes
// on serving the load on this thread.
void frmnewReport::startBrandList() {
    const RunContext& ctx = runContext();
    brandList = std::make_unique<BackgroundList>(
        suite::requireConnection(ctx.connection).anotherConnection(),
        [godownId = ctx.godownId](const db::ConnectionPtr& connection) { return brandListEntries(connection, godownId); });
}

void frmnewReport::fillBrandsWhenUsed() {
    (*this)["cbobrand"].setPendingEntries([this] {
        // Its failure is the load's, reported where the brands are first used.
        guarded(site(kFormLoad), [&] {
            // Not read ahead (no one at the window): read now, on the run
            // context's connection, as the load itself would.
            if (brandList) {
                suite::fillList((*this)["cbobrand"], brandList->take());
            } else {
                fillBrandList((*this)["cbobrand"], runContext().godownId);
            }
        });
    });
}

// A read still running is stopped; one that ended fills the list (or reports
// its failure) now, so that what the window read is never lost unseen.
void frmnewReport::endBrandList() {
    forms::Control& brands = (*this)["cbobrand"];
    if (brandList) brandList->stop();
    // Nothing read (no read ahead, or one stopped early): nothing to lose.
    if (!brandList || brandList->stoppedEarly()) {
        brands.setPendingEntries(nullptr);
    } else {
        brands.entries();
    }
}

}  // namespace quarnel::reportwindow

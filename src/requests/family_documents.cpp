// One transaction document, chosen in the transaction list: its identifier
// goes into a parameter field; no selection formula.
#include <string>

#include "requests/families.h"
#include "requests/request_text.h"
#include "suite/data_gateway.h"

namespace quarnel::requests {

using std::to_string;

namespace {

// The run context's user name as the document reports read it themselves.
std::string lookedUpUserName(const FamilyInput& in, const char* table) {
    suite::DataGateway& gateway = in.dataGateway();
    gateway.strtablename = table;
    return gateway.fnreturnfield("username", "userid=" + to_string(in.values.userId)).toText();
}

void transactionDatesInTitle(const FamilyInput& in, ReportRequest& r) {
    r.appendTitle(titleDates(in.criteria.transFrom, in.criteria.transTo));
}

// Write-off, purchase return and asset conversion share one layout.
void writeOffLayout(const FamilyInput& in, ReportRequest& r, const char* reportName, const char* type,
                    const std::string& transactionId) {
    const auto& v = in.values;
    r.field(0, reportName);
    r.field(1, "intgodownid;" + to_string(v.godownId) + ";true");
    r.field(3, "username;" + lookedUpUserName(in, "lousers") + ";true");
    r.field(4, "inttransid;" + transactionId + ";true");
    r.field(5, type);
    r.field(6, "strDepartmentName;" + v.departmentName + ";True");
    transactionDatesInTitle(in, r);
}

}  // namespace

void composeGoodsArr(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    r.field(0, "reportname;Goods Arrival ;true");
    r.field(1, "strfromtodates;;true");
    r.field(2, "arrivalid;" + in.criteria.documentId() + ";true");
    r.field(3, "godownid;" + to_string(v.godownId) + ";true");
    r.field(4, "username;" + lookedUpUserName(in, "loUsers") + ";true");
    r.field(5, "InterfaceId;1001;true");
    r.field(6, "strDepartmentName;" + v.departmentName + ";True");
    transactionDatesInTitle(in, r);
}

void composeDesptoshop(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const std::string godownId = to_string(v.godownId);
    suite::DataGateway& gateway = in.dataGateway();
    gateway.strtablename = "agodown";
    const std::string godownName = gateway.fnreturnfield("godownname", " godownid=" + godownId).toText();
    r.field(0, "reportname; Despatch To Shop - " + godownName + ";true");
    shopAliasRewrite(r, v, 0);
    r.field(1, "strfromtodates;;true");
    r.field(2, "despatchid;" + in.criteria.documentId() + ";true");
    r.field(3, "godownid;" + godownId + ";true");
    r.field(4, "username;" + lookedUpUserName(in, "lousers") + ";true");
    gateway.strtablename = "agodown a,adepartmentmaster b where godownid=" + godownId + " and " +
                           " a.departmentid=b.departmentid";
    r.field(5, "strDepartmentName;" + gateway.fnreturnfield("Departmentname").toText() + ";true");
    transactionDatesInTitle(in, r);
}

void composeStkWriteoff(const FamilyInput& in, ReportRequest& r) {
    writeOffLayout(in, r, "strreportname;Stock Write Off ;true", "strtype;W;true",
                   leadingNumberText(in.criteria.documentId()));
}

void composePurchaseReturn(const FamilyInput& in, ReportRequest& r) {
    writeOffLayout(in, r, "strreportname;Purchase Return ;true", "strtype;R;true", in.criteria.documentId());
}

void composeAssettransfer(const FamilyInput& in, ReportRequest& r) {
    writeOffLayout(in, r, "strreportname;Asset Conversion ;true", "strtype;A;true", in.criteria.documentId());
}

void composeDesptoGdn(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    r.field(0, "strreportname;Despatch to Godown ;true");
    godownAliasRewrite(r, v, 0);
    r.field(1, "intgodownid;" + to_string(v.godownId) + ";true");
    r.field(2, "intdespatchid;" + trimBlanks(in.criteria.documentId()) + ";true");
    r.field(3, "username;" + lookedUpUserName(in, "lousers") + ";true");
    r.field(4, "strDepartmentName;" + v.departmentName + ";True");
    r.field(6, "strDepartmentName;" + v.departmentName + ";True");
    transactionDatesInTitle(in, r);
}

void composeStkVer(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    r.field(0, "intgodownid;" + to_string(v.godownId) + ";true");
    r.field(1, "intsvhid;" + in.criteria.documentId() + ";true");
    r.field(2, "strreportname;Stock Verification ;true");
    r.field(3, "username;" + lookedUpUserName(in, "lousers") + ";true");
    r.field(4, "strDepartmentName;" + v.departmentName + ";True");
    transactionDatesInTitle(in, r);
}

void composeDamclear(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    r.field(0, "godownid;" + to_string(v.godownId) + ";true");
    r.field(1, "clearingid;" + in.criteria.documentId() + ";true");
    r.field(2, "username;" + lookedUpUserName(in, "lousers") + ";true");
    r.field(3, "strDepartmentName;" + v.departmentName + ";True");
    transactionDatesInTitle(in, r);
}

void composeSplDesptoshop(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    r.field(0, "strreportname;Special Despatch To Shop ;true");
    shopAliasRewrite(r, v, 0);
    r.field(1, "strfromtodates;;true");
    r.field(2, "intdespatchid;" + in.criteria.documentId() + ";true");
    r.field(3, "intgodownid;" + to_string(v.godownId) + ";true");
    r.field(4, "username;" + lookedUpUserName(in, "lousers") + ";true");
    transactionDatesInTitle(in, r);
}

void composeItemSplit(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    r.field(0, "strreportname;Item Split ;true");
    r.field(1, "intsplitid;" + in.criteria.documentId() + ";true");
    r.field(2, "intgodownid;" + to_string(v.godownId) + ";true");
    r.field(3, "strusername;" + lookedUpUserName(in, "lousers") + ";true");
    r.field(4, "strDepartmentName;" + v.departmentName + ";True");
    transactionDatesInTitle(in, r);
}

// The reports this file composes, by report constant.
std::span<const Composer> documentsComposers() {
    static constexpr Composer kComposers[] = {
        {"GoodsArr", composeGoodsArr},
        {"Desptoshop", composeDesptoshop},
        {"StkWriteoff", composeStkWriteoff},
        {"PurchaseReturn", composePurchaseReturn},
        {"Assettransfer", composeAssettransfer},
        {"DesptoGdn", composeDesptoGdn},
        {"StkVer", composeStkVer},
        {"Damclear", composeDamclear},
        {"spldesptoshop", composeSplDesptoshop},
        {"ItemSplit", composeItemSplit},
    };
    return kComposers;
}

}  // namespace quarnel::requests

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
    // The gateway keeps its table name between calls, so each lookup sets its own table just
    // before it reads. The table is used as given: "loUsers" for goods arrival and "lousers"
    // elsewhere.
    suite::DataGateway& gateway = in.dataGateway();
    gateway.strtablename = table;
    return gateway.fnreturnfield("username", "userid=" + to_string(in.values.userId)).toText();
}

// Uses the transaction list's from and to dates, not the report's date range.
void transactionDatesInTitle(const FamilyInput& in, ReportRequest& r) {
    r.appendTitle(titleDates(in.criteria.transFrom, in.criteria.transTo));
}

// Write-off, purchase return and asset conversion share one layout.
void writeOffLayout(const FamilyInput& in, ReportRequest& r, const char* reportName, const char* type,
                    const std::string& transactionId) {
    // The layout leaves slot 2 unset. The type letter separates the three callers: W for
    // write-off, R for purchase return and A for asset conversion.
    const auto& v = in.values;
    setParameter(r, 0, "strreportname", reportName);
    setParameter(r, 1, "intgodownid", v.godownId);
    setParameter(r, 3, "username", lookedUpUserName(in, "lousers"));
    setParameter(r, 4, "inttransid", transactionId);
    setParameter(r, 5, "strtype", type);
    setParameter(r, 6, "strDepartmentName", v.departmentName, Flag::Capital);
    transactionDatesInTitle(in, r);
}

}  // namespace

// Goods arrival sends an empty from and to text and a fixed interface id of "1001". The document
// id goes into "arrivalid" as it stands.
void composeGoodsArr(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    setParameter(r, 0, "reportname", "Goods Arrival ");
    setParameter(r, 1, "strfromtodates", "");
    setParameter(r, 2, "arrivalid", in.criteria.documentId());
    setParameter(r, 3, "godownid", v.godownId);
    setParameter(r, 4, "username", lookedUpUserName(in, "loUsers"));
    setParameter(r, 5, "InterfaceId", "1001");
    setParameter(r, 6, "strDepartmentName", v.departmentName, Flag::Capital);
    transactionDatesInTitle(in, r);
}

// Makes three gateway lookups, each after setting its own table. The first reads the godown name
// from agodown for the report name. The user name lookup then moves the table to "lousers". The
// last lookup puts the whole join and its condition into the table name and passes no condition
// argument, which reads the department name for slot 5.
void composeDesptoshop(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    // The godown id is kept as text because it goes into the lookup conditions and into slot 3.
    const std::string godownId = to_string(v.godownId);
    suite::DataGateway& gateway = in.dataGateway();
    gateway.strtablename = "agodown";
    const std::string godownName = gateway.fnreturnfield("godownname", " godownid=" + godownId).toText();
    setParameter(r, 0, "reportname", " Despatch To Shop - " + godownName);
    shopAliasRewrite(r, v, 0);
    setParameter(r, 1, "strfromtodates", "");
    setParameter(r, 2, "despatchid", in.criteria.documentId());
    setParameter(r, 3, "godownid", godownId);
    setParameter(r, 4, "username", lookedUpUserName(in, "lousers"));
    gateway.strtablename = "agodown a,adepartmentmaster b where godownid=" + godownId + " and " +
                           " a.departmentid=b.departmentid";
    setParameter(r, 5, "strDepartmentName", gateway.fnreturnfield("Departmentname").toText());
    transactionDatesInTitle(in, r);
}

// Only the write-off passes the document id through leadingNumberText. Purchase return and asset
// conversion hand it on unchanged.
void composeStkWriteoff(const FamilyInput& in, ReportRequest& r) {
    writeOffLayout(in, r, "Stock Write Off ", "W", leadingNumberText(in.criteria.documentId()));
}

void composePurchaseReturn(const FamilyInput& in, ReportRequest& r) {
    writeOffLayout(in, r, "Purchase Return ", "R", in.criteria.documentId());
}

void composeAssettransfer(const FamilyInput& in, ReportRequest& r) {
    writeOffLayout(in, r, "Asset Conversion ", "A", in.criteria.documentId());
}

// The document id has its blanks trimmed before it goes into "intdespatchid".
void composeDesptoGdn(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    setParameter(r, 0, "strreportname", "Despatch to Godown ");
    godownAliasRewrite(r, v, 0);
    setParameter(r, 1, "intgodownid", v.godownId);
    setParameter(r, 2, "intdespatchid", trimBlanks(in.criteria.documentId()));
    setParameter(r, 3, "username", lookedUpUserName(in, "lousers"));
    setParameter(r, 4, "strDepartmentName", v.departmentName, Flag::Capital);
    setParameter(r, 6, "strDepartmentName", v.departmentName, Flag::Capital);
    transactionDatesInTitle(in, r);
}

void composeStkVer(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    setParameter(r, 0, "intgodownid", v.godownId);
    setParameter(r, 1, "intsvhid", in.criteria.documentId());
    setParameter(r, 2, "strreportname", "Stock Verification ");
    setParameter(r, 3, "username", lookedUpUserName(in, "lousers"));
    setParameter(r, 4, "strDepartmentName", v.departmentName, Flag::Capital);
    transactionDatesInTitle(in, r);
}

// Damage clearing has no report name slot: its four slots hold the godown, clearing id, user and
// department.
void composeDamclear(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    setParameter(r, 0, "godownid", v.godownId);
    setParameter(r, 1, "clearingid", in.criteria.documentId());
    setParameter(r, 2, "username", lookedUpUserName(in, "lousers"));
    setParameter(r, 3, "strDepartmentName", v.departmentName, Flag::Capital);
    transactionDatesInTitle(in, r);
}

// Special despatch sets no department slot, unlike the other shop and godown documents.
void composeSplDesptoshop(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    setParameter(r, 0, "strreportname", "Special Despatch To Shop ");
    shopAliasRewrite(r, v, 0);
    setParameter(r, 1, "strfromtodates", "");
    setParameter(r, 2, "intdespatchid", in.criteria.documentId());
    setParameter(r, 3, "intgodownid", v.godownId);
    setParameter(r, 4, "username", lookedUpUserName(in, "lousers"));
    transactionDatesInTitle(in, r);
}

void composeItemSplit(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    setParameter(r, 0, "strreportname", "Item Split ");
    setParameter(r, 1, "intsplitid", in.criteria.documentId());
    setParameter(r, 2, "intgodownid", v.godownId);
    setParameter(r, 3, "strusername", lookedUpUserName(in, "lousers"));
    setParameter(r, 4, "strDepartmentName", v.departmentName, Flag::Capital);
    transactionDatesInTitle(in, r);
}

// The reports this file composes, by report constant.
std::span<const Composer> documentsComposers() {
    // Keys are matched exactly, so "spldesptoshop" must be requested in lower case, unlike its
    // neighbours.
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

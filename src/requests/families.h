#pragma once
// The report families: for each report constant, the parameter fields,
// selection formula and window title its request adds after the common start.
// Each composer reads only its FamilyInput and writes the request.
#include <string>
#include <string_view>

#include "requests/report_criteria.h"
#include "requests/report_request.h"

namespace quarnel::requests {

using FamilyComposer = void (*)(const FamilyInput&, ReportRequest&);

// The composer of a report constant's family, as its catalogue row names it
// (keys compared exactly); null for a key with no family. A new family is
// declared here and bound in family_dispatch.cpp.
FamilyComposer familyFor(std::string_view reportKey);

// Item movement and bin card.
void composeItmMove(const FamilyInput& in, ReportRequest& r);
void composeGodDiff(const FamilyInput& in, ReportRequest& r);
void composeGbincardAudit(const FamilyInput& in, ReportRequest& r);
void composeItemFlowAnal(const FamilyInput& in, ReportRequest& r);
// Godown stock, every variant.
void composeItemstock(const FamilyInput& in, ReportRequest& r);
// Serial number, item list and stock-out.
void composeSerialItemStock(const FamilyInput& in, ReportRequest& r);
void composeSerialItemIssueStock(const FamilyInput& in, ReportRequest& r);
void composeItems(const FamilyInput& in, ReportRequest& r);
void composeStockout(const FamilyInput& in, ReportRequest& r);
// Stock analysis.
void composeShipStockVar(const FamilyInput& in, ReportRequest& r);
void composeStockclearanal(const FamilyInput& in, ReportRequest& r);
void composeStkveranal(const FamilyInput& in, ReportRequest& r);
void composeStkWroffanal(const FamilyInput& in, ReportRequest& r);
// Transaction documents.
void composeGoodsArr(const FamilyInput& in, ReportRequest& r);
void composeDesptoshop(const FamilyInput& in, ReportRequest& r);
void composeStkWriteoff(const FamilyInput& in, ReportRequest& r);
void composePurchaseReturn(const FamilyInput& in, ReportRequest& r);
void composeAssettransfer(const FamilyInput& in, ReportRequest& r);
void composeDesptoGdn(const FamilyInput& in, ReportRequest& r);
void composeStkVer(const FamilyInput& in, ReportRequest& r);
void composeDamclear(const FamilyInput& in, ReportRequest& r);
void composeSplDesptoshop(const FamilyInput& in, ReportRequest& r);
void composeItemSplit(const FamilyInput& in, ReportRequest& r);
// Location-wise and expiry-wise stock.
void composeGodownlocwise(const FamilyInput& in, ReportRequest& r);
void composeGodownExpWise(const FamilyInput& in, ReportRequest& r);
void composeItemExpiry(const FamilyInput& in, ReportRequest& r);
// Stock verification and recovery.
void composeTotalStockVerific(const FamilyInput& in, ReportRequest& r);
void composeItemRec(const FamilyInput& in, ReportRequest& r);
// User auditing and user rights.
void composeUserInv(const FamilyInput& in, ReportRequest& r);
void composeAinvar(const FamilyInput& in, ReportRequest& r);
// Item despatch and itemwise movement.
void composeItemDts(const FamilyInput& in, ReportRequest& r);
void composeItemmove(const FamilyInput& in, ReportRequest& r);
// Stock consistency check.
void composeStockCheck(const FamilyInput& in, ReportRequest& r);

// The user audit selection formula from the audit criteria: the two date
// conditions, then the user, interface and godown conditions when chosen.
std::string UserAuditFormula(const Criteria& c);

}  // namespace quarnel::requests

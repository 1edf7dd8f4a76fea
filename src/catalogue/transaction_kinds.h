/*
 * Holds, as constant data, the SQL statements that list each transaction kind's documents for a
 * godown and period, plus the settings for each kind's period summary report. A statement is an
 * ordered array of pieces: text pieces, and slot pieces marking where the from date, to date and
 * godown go. Every list keeps only rows whose cancelled flag is 0. A summary kind gives the report
 * file, a title, a parameter name, formula fragments for the godown, the date bounds and the
 * cancelled field, a type code, a flag, and a query that finds a header id from its number and
 * godown.
 */
#pragma once
// The eleven transaction kinds' data, as their catalogue rows point to it:
// the statement that lists the kind's documents and its period summary.
#include <array>
#include <string_view>

#include "catalogue/report_row.h"

namespace quarnel::catalogue::kinds {

// Slot pieces carry no text; only the slot tells which value goes at that place.
inline constexpr StatementPiece kFrom{Slot::From, {}};
inline constexpr StatementPiece kTo{Slot::To, {}};
inline constexpr StatementPiece kGodown{Slot::Godown, {}};
// Wraps literal statement text as a Text piece; the view must point to text that outlives the
// piece, as string literals do.
constexpr StatementPiece t(std::string_view s) { return {Slot::Text, s}; }

// The three write-off kinds share one header table, told apart by the type.
constexpr std::array<StatementPiece, 9> writeOffList(std::string_view head, std::string_view typeClause) {
    // The type clause closes the To date's quote and carries the godown column. For the 'W' kind
    // the pieces read: ... whdate between '<From>' and '<To>' and whtype='W' and
    // whGodownID=<Godown> and whcancelled=0 order by whid.
    return {t(head),
            t("case whcancelled  when 1 then 'Yes' when 0 then 'No' end Cancelled "),
            t("from  LoiwriteoffHeader  where whdate between '"),
            kFrom,
            t("' and '"),
            kTo,
            t(typeClause),
            kGodown,
            t(" and whcancelled=0 order by whid")};
}

// The From column depends on ahArrivalType: 'H' gives 'HQ', 'G' looks up the godown's name, 'S'
// looks up the shop's name, and any other type gives NULL. Rows are filtered on the receiving
// godown, ahLocalGodownID.
inline constexpr StatementPiece kGoodsArrList[] = {
    t("select ahArrivalID ArrivalID,ahArrivalNo [Arrival No],ahArrivalDate [Arrival Date], "),
    t(" case ahArrivalType when 'H' then 'HQ' when 'G' then "),
    t("(Select godownname from aGodown where godownid=arr.ahGodownID)"),
    t(" when 'S' then (select shopname from aShops where shopid=arr.ahShopID) end [From],"),
    t("ahRemarks Remarks ,case  ahCancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from "),
    t(" LOiArrivalHeader "), t(" arr where  aharrivaldate between '"), kFrom, t("' and '"), kTo, t("'"),
    t("and arr.ahLocalGodownID="), kGodown, t(" and ahCancelled=0 order by aharrivalid")};
// A left outer join keeps despatches that have no matching issue note; the join matches on the
// issue note id and the godown together.
inline constexpr StatementPiece kDesptoshopList[] = {
    t("select dhDespatchid DespatchID,dhDespatchno [Despatch No],dhDespatchdate [Despatch Date] "),
    t(" ,dhRemarks Remarks"), t(",case dhcancelled when 1 then 'Yes' when 0 then 'No' end  Cancelled"),
    t(" from  MEiDespatchToShopheader  mh left outer join ahqissuenoteheader ai on "),
    t(" mh.dhIssueNoteID=ai.inhissuenoteid and mh.dhGodownID=ai.INHGodownID "),
    t(" where  dhDespatchdate between '"), kFrom, t("' and '"), kTo, t("' and dhGodownID="), kGodown,
    t(" and dhcancelled=0 order by dhDespatchid")};
// The three write-off kinds differ only in column captions and the whtype letter; all three keep
// the WriteOffID column name.
inline constexpr auto kStkWriteoffList =
    writeOffList("select whid WriteOffID,whno [WriteOff No],whdate [WriteOff Date],whusername [User Name],",
                 "' and whtype='W' and whGodownID=");
inline constexpr auto kPurchaseReturnList =
    writeOffList("select whid WriteOffID,whno [Return No],whdate [Return Date],whusername [User Name],",
                 "' and whtype='R' and whGodownID=");
inline constexpr auto kAssettransferList =
    writeOffList("select whid WriteOffID,whno [Transfer No],whdate [Transfer Date],whusername [User Name],",
                 "' and whtype='A' and whGodownID=");
// Filters on the sending godown, gthFromGodownID. The godown slot comes before the date slots in
// this statement. There is no order clause, so the database decides the row order.
inline constexpr StatementPiece kDesptoGdnList[] = {
    t("select gthDespatchid DespatchID,gthDespatchno [Despatch No],gthDespatchdate [Despatch Date] "),
    t(" ,gthRemarks Remarks, "),
    t(" case gthcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from MEiGodownTransferheader "),
    t(" where gthFromGodownID="), kGodown, t(" and gthDespatchDate  between '"), kFrom, t("' and '"), kTo,
    t("' and gthcancelled=0 ")};
inline constexpr StatementPiece kStkVerList[] = {
    t("select svhid VerificationID,svhno [Verification No],svhdate [Verification Date] "),
    t(" ,svhVerificationby [Verified By], "),
    t(" case svhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from loiStockVerificationHeader"),
    t(" where svhDate between '"), kFrom, t("' and '"), kTo, t("' and svhgodownid="), kGodown,
    t(" and svhcancelled=0")};
inline constexpr StatementPiece kDamclearList[] = {
    t("select dchclearingid ClearingID,dchclearingno [Clearing No],dchclearingdate [Clearing Date] "),
    t(" ,dchclearingdoneby [Clearing Done By] "),
    t(" ,case dchcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from LOiDamageClearingHeader "),
    t(" where dchclearingdate between '"), kFrom, t("' and '"), kTo, t("' and dchGodownid="), kGodown,
    t(" and dchcancelled=0")};
inline constexpr StatementPiece kSplDesptoshopList[] = {
    t("select dhDespatchid DespatchID,dhDespatchno [Despatch No],dhDespatchdate [Despatch Date] "),
    t(" ,dhRemarks Remarks "), t(" ,case dhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled  "),
    t("from MEiSpecialDespatchToShopheader where  dhDespatchdate between '"), kFrom, t("' and '"), kTo,
    t("' and dhGodownID="), kGodown, t(" and dhcancelled=0 order by dhDespatchid")};
inline constexpr StatementPiece kItemSplitList[] = {
    t("select ishid SplitID, ishno [Split No], ishdate [Split Date], ishremarks Remarks, case ishcancelled "),
    t(" when 1 then 'Yes' when 0 then 'No' end   Cancelled "),
    t(" from  LoiItemSplitHeader   where  ishdate between  '"), kFrom, t("' and '"), kTo,
    t("' and ishGodownID="), kGodown, t(" and ishcancelled=0 order by ishid")};
// Reads the view rather than the header table; distinct merges identical rows from the view into
// one per verification.
inline constexpr StatementPiece kTotalStockVerificList[] = {
    t("select distinct svhid VerificationID,svhno [Verification No], svhdate [Verification Date] "),
    t(" ,svhVerificationby [Verified By], "),
    t(" case svhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled"),
    t(" from vwGodownTotalStockVerification"), t(" where svhDate between '"), kFrom, t("' and '"), kTo,
    t("' and svhGodownId="), kGodown, t(" and svhcancelled=0 ")};

// Shared by the three write-off summaries. Field references are wrapped in braces. The date
// fragments end at an open "date(", so the date text and the closing parenthesis must follow. The
// cancelled fragment ends at the field, so the comparison must be appended.
inline constexpr std::string_view kWriteOffGodown = "{LoiwriteoffHeader.whGodownID} = ";
inline constexpr std::string_view kWriteOffFrom = " and {LoiwriteoffHeader.whDate}>=date(";
inline constexpr std::string_view kWriteOffTo = " and {LoiwriteoffHeader.whDate}<= date(";
inline constexpr std::string_view kWriteOffCancelled = " and {LoiwriteoffHeader.whCancelled}";

// The type code "W" matches the whtype the document list filters on. The lookup query's two ?
// parameters are the document number and the godown. It also filters on whType, because the three
// write-off kinds share one table: a 'W' and an 'R' header with the same number and godown resolve
// to different ids.
inline constexpr SummaryKind kStkWriteoffSummary{"\\reports\\rptwriteoffsumm.rpt", " Stock Writeoff - ",
                                                 "StrgodownName;", kWriteOffGodown, kWriteOffFrom, kWriteOffTo,
                                                 kWriteOffCancelled, "W", false,
    "SELECT whID FROM LoiwriteoffHeader WHERE whNo = ? AND whGodownID = ? AND whType = 'W'"};
// Asset transfers are stored under "A", as the document list and the
// document report find them.
inline constexpr SummaryKind kAssettransferSummary{"\\reports\\rptwriteoffsumm.rpt", " Asset Transfer - ",
                                                   "StrgodownName;", kWriteOffGodown, kWriteOffFrom, kWriteOffTo,
                                                   kWriteOffCancelled, "A", false,
    "SELECT whID FROM LoiwriteoffHeader WHERE whNo = ? AND whGodownID = ? AND whType = 'A'"};
// Same fragments and report file as the other write-off kinds; only the title, the type code "R"
// and the lookup's whType differ.
inline constexpr SummaryKind kPurchaseReturnSummary{"\\reports\\rptwriteoffsumm.rpt", "Purchase Return - ",
                                                    "StrgodownName;", kWriteOffGodown, kWriteOffFrom, kWriteOffTo,
                                                    kWriteOffCancelled, "R", false,
    "SELECT whID FROM LoiwriteoffHeader WHERE whNo = ? AND whGodownID = ? AND whType = 'R'"};
// The type code is empty, and the lookup has no type filter, since arrival headers are not divided
// by type.
inline constexpr SummaryKind kGoodsArrSummary{
    "\\reports\\rptgoodsarrivalsumm.rpt", " Goods Arrival- ", "strgodownname;",
    "{LOiArrivalHeader .ahLocalGodownID} = ", " and {LOiArrivalHeader .ahArrivalDate}>=date(",
    " and {LOiArrivalHeader .ahArrivalDate}<= date(", " and {LOiArrivalHeader .ahCancelled}", "", false,
    "SELECT ahArrivalID FROM LOiArrivalHeader WHERE ahArrivalNo = ? AND ahLocalGodownID = ?"};
// One of three kinds with the flag set, along with stock verification and damage clearing.
inline constexpr SummaryKind kDesptoshopSummary{
    "\\reports\\rptdespatchtoshopsumm.rpt", " Despatch to Shop- ", "strgodownname;",
    " {MEiDespatchToShopheader .dhGodownID} = ", " and {MEiDespatchToShopheader .dhDespatchDate}>=date(",
    " and {MEiDespatchToShopheader .dhDespatchDate}<= date(", " and {MEiDespatchToShopheader .dhCancelled} ", "",
    true,
    "SELECT dhDespatchID FROM MEiDespatchToShopheader WHERE dhDespatchNo = ? AND dhGodownID = ?"};
inline constexpr SummaryKind kItemSplitSummary{
    "\\reports\\rptItemsplitsumm.rpt", " Item Split -", "strgodownname;", "{LoiItemSplitHeader.ishgodownid} = ",
    " and {LoiItemSplitHeader.ishdate}>=date(", " and {LoiItemSplitHeader.ishdate}<= date(",
    " and {LoiItemSplitHeader.ishcancelled}", "", false,
    "SELECT ishID FROM LoiItemSplitHeader WHERE ishNo = ? AND ishGodownID = ?"};
// The formula fragments name the view, but the lookup query reads loiStockVerificationHeader, the
// same table that the plain stock verification kind uses.
inline constexpr SummaryKind kTotalStockVerificSummary{
    "\\reports\\rpttotalstockverficiationsumm.rpt", " Total Stock Verification - ", "strGodownName;",
    "{vwGodownTotalStockVerification.svhGodownid} = ", " and {vwGodownTotalStockVerification.svhDate}>=date(",
    " and {vwGodownTotalStockVerification.svhdate}<= date(", " and {vwGodownTotalStockVerification.svhCancelled}",
    "", false,
    "SELECT svhID FROM loiStockVerificationHeader WHERE svhNo = ? AND svhGodownID = ?"};
inline constexpr SummaryKind kSplDesptoshopSummary{
    "\\reports\\rptspecialdespatchtoshopsumm.rpt", " Special Despatch To Shop   - ", "strgodownname;",
    " {MEiSpecialDespatchToShopheader.dhgodownid} = ", " and {MEiSpecialDespatchToShopheader.dhdespatchdate}>=date(",
    " and {MEiSpecialDespatchToShopheader.dhdespatchdate}<= date(",
    " and {MEiSpecialDespatchToShopheader.dhCancelled}", "", false,
    "SELECT dhDespatchID FROM MEiSpecialDespatchToShopheader WHERE dhDespatchNo = ? AND dhGodownID = ?"};
// Godown fragment and lookup both use gthFromGodownID, the column that the document list filters
// on.
inline constexpr SummaryKind kDesptoGdnSummary{
    "\\reports\\rptDespatchtogodownsumm.rpt", " Goods Return ", "strgodownname;",
    " {MEiGodownTransferheader.gthFromGodownID} = ", " and {MEiGodownTransferheader.gthDespatchDate}>=date(",
    " and {MEiGodownTransferheader.gthDespatchDate}<= date(", " and {MEiGodownTransferheader.gthCancelled} ", "",
    false,
    "SELECT gthDespatchID FROM MEiGodownTransferheader WHERE gthDespatchNo = ? AND gthFromGodownID = ?"};
inline constexpr SummaryKind kStkVerSummary{
    "\\reports\\rptgodownstockverificationsumm.rpt", " Stock Verification - ", "strgodownname;",
    "{loiStockVerificationHeader.svhGodownid} = ", " and {loiStockVerificationHeader.svhDate}>=date(",
    " and {loiStockVerificationHeader.svhDate}<= date(", " and {loiStockVerificationHeader.svhCancelled} ", "",
    true,
    "SELECT svhID FROM loiStockVerificationHeader WHERE svhNo = ? AND svhGodownID = ?"};
inline constexpr SummaryKind kDamclearSummary{
    "\\reports\\rptDamageClearingsumm.rpt", " Damage Clearing - ", "strGodownName;",
    "{LOiDamageClearingHeader.dchGodownid} = ", " and {LOiDamageClearingHeader.dchClearingDate}>=date(",
    " and {LOiDamageClearingHeader.dchClearingDate}<= date(", " and {LOiDamageClearingHeader.dchCancelled}", "",
    true,
    "SELECT dchClearingID FROM LOiDamageClearingHeader WHERE dchClearingNo = ? AND dchGodownID = ?"};

}  // namespace quarnel::catalogue::kinds

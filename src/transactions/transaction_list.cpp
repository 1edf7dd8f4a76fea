#include "transactions/transaction_list.h"

#include <map>
#include <vector>

#include "common/date_format.h"
#include "common/text.h"
#include "entry/run_context.h"
#include "forms/ui_host.h"
#include "reportwindow/frmnewreport.h"
#include "suite/statement_runner.h"

namespace quarnel::transactions {
namespace {

// A statement is fixed text with the range and the godown put in between.
enum class Slot { Text, From, To, Godown };
struct Piece {
    Slot slot;
    std::string_view text;
};
constexpr Piece kFrom{Slot::From, {}};
constexpr Piece kTo{Slot::To, {}};
constexpr Piece kGodown{Slot::Godown, {}};
constexpr Piece t(std::string_view s) { return {Slot::Text, s}; }

std::vector<Piece> writeOffShape(std::string_view head, std::string_view typeClause) {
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

const std::map<std::string_view, std::vector<Piece>>& statementShapes() {
    static const std::map<std::string_view, std::vector<Piece>> shapes{
        {"GoodsArr",
         {t("select ahArrivalID ArrivalID,ahArrivalNo [Arrival No],ahArrivalDate [Arrival Date], "),
          t(" case ahArrivalType when 'H' then 'HQ' when 'G' then "),
          t("(Select godownname from aGodown where godownid=arr.ahGodownID)"),
          t(" when 'S' then (select shopname from aShops where shopid=arr.ahShopID) end [From],"),
          t("ahRemarks Remarks ,case  ahCancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from "),
          t(" LOiArrivalHeader "), t(" arr where  aharrivaldate between '"), kFrom, t("' and '"), kTo, t("'"),
          t("and arr.ahLocalGodownID="), kGodown, t(" and ahCancelled=0 order by aharrivalid")}},
        {"Desptoshop",
         {t("select dhDespatchid DespatchID,dhDespatchno [Despatch No],dhDespatchdate [Despatch Date] "),
          t(" ,dhRemarks Remarks"), t(",case dhcancelled when 1 then 'Yes' when 0 then 'No' end  Cancelled"),
          t(" from  MEiDespatchToShopheader  mh left outer join ahqissuenoteheader ai on "),
          t(" mh.dhIssueNoteID=ai.inhissuenoteid and mh.dhGodownID=ai.INHGodownID "),
          t(" where  dhDespatchdate between '"), kFrom, t("' and '"), kTo, t("' and dhGodownID="), kGodown,
          t(" and dhcancelled=0 order by dhDespatchid")}},
        {"StkWriteoff",
         writeOffShape("select whid WriteOffID,whno [WriteOff No],whdate [WriteOff Date],whusername [User Name],",
                       "' and whtype='W' and whGodownID=")},
        {"PurchaseReturn",
         writeOffShape("select whid WriteOffID,whno [Return No],whdate [Return Date],whusername [User Name],",
                       "' and whtype='R' and whGodownID=")},
        {"Assettransfer",
         writeOffShape("select whid WriteOffID,whno [Transfer No],whdate [Transfer Date],whusername [User Name],",
                       "' and whtype='A' and whGodownID=")},
        {"DesptoGdn",
         {t("select gthDespatchid DespatchID,gthDespatchno [Despatch No],gthDespatchdate [Despatch Date] "),
          t(" ,gthRemarks Remarks, "),
          t(" case gthcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from MEiGodownTransferheader "),
          t(" where gthFromGodownID="), kGodown, t(" and gthDespatchDate  between '"), kFrom, t("' and '"), kTo,
          t("' and gthcancelled=0 ")}},
        {"StkVer",
         {t("select svhid VerificationID,svhno [Verification No],svhdate [Verification Date] "),
          t(" ,svhVerificationby [Verified By], "),
          t(" case svhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from loiStockVerificationHeader"),
          t(" where svhDate between '"), kFrom, t("' and '"), kTo, t("' and svhgodownid="), kGodown,
          t(" and svhcancelled=0")}},
        {"Damclear",
         {t("select dchclearingid ClearingID,dchclearingno [Clearing No],dchclearingdate [Clearing Date] "),
          t(" ,dchclearingdoneby [Clearing Done By] "),
          t(" ,case dchcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from LOiDamageClearingHeader "),
          t(" where dchclearingdate between '"), kFrom, t("' and '"), kTo, t("' and dchGodownid="), kGodown,
          t(" and dchcancelled=0")}},
        {"spldesptoshop",
         {t("select dhDespatchid DespatchID,dhDespatchno [Despatch No],dhDespatchdate [Despatch Date] "),
          t(" ,dhRemarks Remarks "), t(" ,case dhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled  "),
          t("from MEiSpecialDespatchToShopheader where  dhDespatchdate between '"), kFrom, t("' and '"), kTo,
          t("' and dhGodownID="), kGodown, t(" and dhcancelled=0 order by dhDespatchid")}},
        {"ItemSplit",
         {t("select ishid SplitID, ishno [Split No], ishdate [Split Date], ishremarks Remarks, case ishcancelled "),
          t(" when 1 then 'Yes' when 0 then 'No' end   Cancelled "),
          t(" from  LoiItemSplitHeader   where  ishdate between  '"), kFrom, t("' and '"), kTo,
          t("' and ishGodownID="), kGodown, t(" and ishcancelled=0 order by ishid")}},
        {"TotalStockVerific",
         {t("select distinct svhid VerificationID,svhno [Verification No], svhdate [Verification Date] "),
          t(" ,svhVerificationby [Verified By], "),
          t(" case svhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled"),
          t(" from vwGodownTotalStockVerification"), t(" where svhDate between '"), kFrom, t("' and '"), kTo,
          t("' and svhGodownId="), kGodown, t(" and svhcancelled=0 ")}},
    };
    return shapes;
}

}  // namespace

bool isTransactionKind(std::string_view key) { return statementShapes().count(key) != 0; }

std::optional<std::string> listStatement(std::string_view key, const DateTime& from, const DateTime& to,
                                         int godownId) {
    const auto it = statementShapes().find(key);
    if (it == statementShapes().end()) return std::nullopt;
    std::string out;
    for (const Piece& p : it->second) {
        switch (p.slot) {
            case Slot::Text: out += p.text; break;
            case Slot::From: out += datefmt::format(from, datefmt::kListStatement); break;
            case Slot::To: out += datefmt::format(to, datefmt::kListStatement); break;
            case Slot::Godown: out += std::to_string(godownId); break;
        }
    }
    return out;
}

}  // namespace quarnel::transactions

namespace quarnel::reportwindow {

void frmnewReport::DtpTransFrom_KeyUp(int& keyCode, int /*shift*/) {
    guarded(site("DtpTransFrom_KeyUp"), [&] {
        if (keyCode != forms::keys::Enter) return;
        const RunContext& ctx = runContext();
        const DateTime& from = (*this)["DtpTransFrom"].date();
        const DateTime& to = (*this)["dtpTransTo"].date();
        if (from > to) {
            host().messageBox("From Date should be less than To date", ctx.msgBoxTitle, forms::MsgIcon::Information,
                              forms::MsgButtons::Ok);
            return;
        }
        if (auto statement = transactions::listStatement(strnodesel, from, to, ctx.godownId)) liststatement = *statement;
        if (!liststatement.empty()) ShowListView();
    });
}

void frmnewReport::dtpTransTo_KeyUp(int& keyCode, int /*shift*/) {
    guarded(site("dtpTransTo_KeyUp"), [&] {
        int code = keyCode;
        DtpTransFrom_KeyUp(code, 0);
    });
}

void frmnewReport::ShowListView() {
    guarded(site("ShowListView"), [&] {
        setMousePointer(forms::kMousePointerHourglass);
        auto result = suite::runStatement(runContext().connection, liststatement);

        forms::Control& list = (*this)["lvwTrans"];
        list.clearRows();
        list.setColumns({});
        std::vector<forms::ListViewColumn> columns;
        const int fields = result->fieldCount();
        for (int i = 0; i < fields; ++i) {
            const std::string header = result->fieldName(i);
            double width = transactions::kDefaultColumnWidth;
            // The identifier leads every row but stays hidden.
            width = i == 0 ? 0 : width * 1.5;
            if (equalsIgnoringCase(header, "REMARKS")) width *= 2.5;
            columns.push_back({header, static_cast<int>(width + 0.5)});
        }
        if (!columns.empty() && equalsIgnoringCase(columns.back().header, "CANCELLED")) columns.back().width *= 2;
        list.setColumns(std::move(columns));

        for (; !result->eof(); result->moveNext()) {
            std::vector<std::string> row;
            row.reserve(static_cast<std::size_t>(fields));
            row.push_back(result->field(0).toText() + " ");
            for (int j = 1; j < fields; ++j) row.push_back(result->field(j).toText());  // null gives ""
            list.addRow(std::move(row));
        }
        result->close();
    });
    setMousePointer(forms::kMousePointerDefault);
}

}  // namespace quarnel::reportwindow

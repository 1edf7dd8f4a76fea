// The composer of each request family the catalogue names.
#include "catalogue/report_row.h"
#include "requests/families.h"

namespace quarnel::requests {

namespace {

FamilyComposer composerOf(catalogue::Family family) {
    using enum catalogue::Family;
    switch (family) {
        case None: return nullptr;
        case ItmMove: return composeItmMove;
        case GodDiff: return composeGodDiff;
        case GbincardAudit: return composeGbincardAudit;
        case ItemFlowAnal: return composeItemFlowAnal;
        case Itemstock: return composeItemstock;
        case SerialItemStock: return composeSerialItemStock;
        case SerialItemIssueStock: return composeSerialItemIssueStock;
        case Items: return composeItems;
        case Stockout: return composeStockout;
        case ShipStockVar: return composeShipStockVar;
        case Stockclearanal: return composeStockclearanal;
        case Stkveranal: return composeStkveranal;
        case StkWroffanal: return composeStkWroffanal;
        case GoodsArr: return composeGoodsArr;
        case Desptoshop: return composeDesptoshop;
        case StkWriteoff: return composeStkWriteoff;
        case PurchaseReturn: return composePurchaseReturn;
        case Assettransfer: return composeAssettransfer;
        case DesptoGdn: return composeDesptoGdn;
        case StkVer: return composeStkVer;
        case Damclear: return composeDamclear;
        case SplDesptoshop: return composeSplDesptoshop;
        case ItemSplit: return composeItemSplit;
        case Godownlocwise: return composeGodownlocwise;
        case GodownExpWise: return composeGodownExpWise;
        case ItemExpiry: return composeItemExpiry;
        case TotalStockVerific: return composeTotalStockVerific;
        case ItemRec: return composeItemRec;
        case UserInv: return composeUserInv;
        case Ainvar: return composeAinvar;
        case ItemDts: return composeItemDts;
        case Itemmove: return composeItemmove;
        case StockCheck: return composeStockCheck;
    }
    return nullptr;
}

}  // namespace

FamilyComposer familyFor(std::string_view reportKey) {
    const catalogue::ReportRow* row = catalogue::rowFor(reportKey);
    return row ? composerOf(row->family) : nullptr;
}

}  // namespace quarnel::requests

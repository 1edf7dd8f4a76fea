#include <array>
#include <utility>

#include "requests/families.h"

namespace quarnel::requests {

FamilyComposer familyFor(std::string_view reportKey) {
    static constexpr std::array<std::pair<std::string_view, FamilyComposer>, 33> kBranches{{
        {"ItmMove", composeItmMove},
        {"GodDiff", composeGodDiff},
        {"GbincardAudit", composeGbincardAudit},
        {"ItemFlowAnal", composeItemFlowAnal},
        {"Itemstock", composeItemstock},
        {"serialitemstock", composeSerialItemStock},
        {"serialitemissuestock", composeSerialItemIssueStock},
        {"Items", composeItems},
        {"Stockout", composeStockout},
        {"ShipStockVar", composeShipStockVar},
        {"Stockclearanal", composeStockclearanal},
        {"Stkveranal", composeStkveranal},
        {"StkWroffanal", composeStkWroffanal},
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
        {"Godownlocwise", composeGodownlocwise},
        {"GodownExpWise", composeGodownExpWise},
        {"ITEMEXPIRY", composeItemExpiry},
        {"TotalStockVerific", composeTotalStockVerific},
        {"ItemRec", composeItemRec},
        {"UserInv", composeUserInv},
        {"AINVAR", composeAinvar},
        {"ITEMDTS", composeItemDts},
        {"Itemmove", composeItemmove},
        {"StockCheck", composeStockCheck},
    }};
    for (const auto& [key, composer] : kBranches)
        if (key == reportKey) return composer;
    return nullptr;
}

}  // namespace quarnel::requests

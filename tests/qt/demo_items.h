#pragma once
// Items of the demo database that whole-catalogue report runs take their
// criteria from, so each report finds records: the item moved most in the
// demo godown since 2025, the one with the most stock rows, and the one with
// the most serial numbers.
#include <string>

#include "support/demo_db.h"

namespace quarnel::testing {

inline std::string demoScalar(const std::string& sql) {
    auto rs = openDemoConnection()->execute(sql);
    return rs->eof() ? std::string() : rs->field(0).toText();
}

struct DemoItems {
    std::string moved;
    std::string stocked;
    std::string serial;
};

inline DemoItems demoItems() {
    return {demoScalar("SELECT slItemID FROM loiStockLedger WHERE slGodownID = 1 AND slDate >= '2025-01-01' "
                       "GROUP BY slItemID ORDER BY COUNT(*) DESC, slItemID LIMIT 1"),
            demoScalar("SELECT gsItemID FROM MOiGodownStock WHERE gsGodownID = 1 AND gsStock <> 0 "
                       "GROUP BY gsItemID ORDER BY COUNT(*) DESC, gsItemID LIMIT 1"),
            demoScalar("SELECT snItemID FROM MOiItemSerialNo WHERE snGodownID = 1 GROUP BY snItemID "
                       "ORDER BY COUNT(*) DESC, snItemID LIMIT 1")};
}

inline std::string demoCategoryOf(const std::string& item) {
    return demoScalar("SELECT ItemCategoryID FROM aItem WHERE ItemID = " + item);
}

}  // namespace quarnel::testing

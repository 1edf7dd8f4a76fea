// The fetch statement as a plain function: every report head, the category and
// date variants, the column names, and text that must stay text.
#include <gtest/gtest.h>

#include "fetch/fetch_statement.h"

using namespace quarnel;
using namespace quarnel::fetch;

namespace {

// Builds one fixed request for every case. The category id is 17 only when a category index is
// chosen (index > -1), and 0 otherwise. The dates appear in the statements as '20240305' and
// '20241231', and the text "ab" appears as '%ab%'.
FetchRequest request(std::string key, int categoryIndex = -1) {
    FetchRequest r;
    r.reportKey = std::move(key);
    r.godownId = 3;
    r.categoryIndex = categoryIndex;
    // Index 0 counts as chosen, so {"Itemmove", 0} gets the category condition.
    r.categoryId = categoryIndex > -1 ? 17 : 0;
    r.binCardFrom = {2024, 3, 5, 0, 0, 0};
    r.binCardTo = {2024, 12, 31, 0, 0, 0};
    r.fetchColumn = "ItemCode";
    r.text = "ab";
    return r;
}

// Shared heads and a shared where clause, compared byte for byte, so every blank in them matters.
const std::string kDistinct =
    "select distinct(a.itemid),a.itemcode,vwi.itemdescription,a.brand,a.modelno,isnull(a.part_code,'')part_code";
// "m.gsgodownid=3" comes from the godown id set in request().
const std::string kStockHead = kDistinct +
    "  from aitem a, moigodownstock m,aitemcategory i,vwitemdescription vwi  where a.itemid=vwi.itemid and "
    "a.itemid=m.gsitemid and a.itemcategoryid=i.itemcategoryid and m.gsgodownid=3";
const std::string kBinCardHead = kDistinct +
    "  from aitem a, vwGdnBinCard m,aitemcategory i,vwitemdescription vwi  where a.itemid=vwi.itemid and "
    "a.itemid=m.itemid and a.itemcategoryid=i.itemcategoryid and m.godownid=3";
const std::string kGodownDetailWhere =
    " where a.itemid=vwi.itemid and a.active=1 and a.itemid=m.itemid  and  a.active=1 and a.itemcode like '%ab%'";

struct StatementCase {
    std::string key;
    int categoryIndex;
    std::string expected;
};

}  // namespace

// Each key's statement is compared whole. Spacing differs between heads: IFA and SCA put two
// blanks before "from", while SSV, SVA and SWA put one.
TEST(FetchStatement, EveryReportHeadWithTheCommonTail) {
    const std::string writeOff =
        "select distinct a.itemid, a.itemcode, vwi.itemdescription, a.brand,a.modelno, isnull(a.part_code,'') "
        "part_code  from vwitemdescription vwi, aitem a, agodowndetail m where a.itemid = vwi.itemid and a.active = "
        "1 and a.itemid = m.itemid and a.active = 1 and a.itemcode like '%ab%'";
    const StatementCase cases[] = {
        {"StkWroffanal", -1, writeOff},
        {"STKWROFFANAL", 0, writeOff},  // any letter case; the category plays no part
        {"SSV", -1, kDistinct + " from vwitemdescription vwi,aitem a,agodowndetail m" + kGodownDetailWhere},
        {"SVA", -1, kDistinct + " from vwitemdescription vwi,aitem a,agodowndetail m" + kGodownDetailWhere},
        {"SWA", -1, kDistinct + " from vwitemdescription vwi,aitem a,agodowndetail m" + kGodownDetailWhere},
        {"IFA", -1, kDistinct + "  from vwitemdescription vwi,aitem a,agodowndetail m" + kGodownDetailWhere},
        {"SCA", -1, kDistinct + "  from vwitemdescription vwi,aitem a,agodowndetail m" + kGodownDetailWhere},
        // No category: two blanks stand before the last "and".
        {"Itemmove", -1, kStockHead + " and a.active=1  and a.itemcode like '%ab%'"},
        {"GBA", -1, kStockHead + " and a.active=1  and a.itemcode like '%ab%'"},
        {"Godownlocwise", -1, kStockHead + " and a.active=1  and a.itemcode like '%ab%'"},
        {"GODOWNLOCWISE", 2, kStockHead + " and a.active=1 and a.itemcategoryid =17 and a.itemcode like '%ab%'"},
        {"Itemmove", 0, kStockHead + " and a.active=1 and a.itemcategoryid =17 and a.itemcode like '%ab%'"},
        {"GbincardAudit", -1,
         kBinCardHead + " and a.active=1 and GDate >= '20240305' and GDate <= '20241231' and a.itemcode like '%ab%'"},
        // With a category the date condition follows the id directly.
        {"GbincardAudit", 4,
         kBinCardHead +
             " and a.active=1 and a.itemcategoryid =17and GDate >= '20240305' and GDate <= '20241231' and a.itemcode "
             "like '%ab%'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " category " + std::to_string(c.categoryIndex));
        const auto statement = composeFetchStatement(request(c.key, c.categoryIndex));
        ASSERT_TRUE(statement.has_value());
        EXPECT_EQ(*statement, c.expected);
    }
}

TEST(FetchStatement, KeysWithoutAFetchOfTheirOwnComposeNothing) {
    // Only the two keys marked as such compare without regard to case.
    for (const char* key : {"", "Itemstock", "itemmove", "gba", "ssv", "Ifa", "gbincardaudit", "ROOT"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(composeFetchStatement(request(key)).has_value());
    }
}

TEST(FetchStatement, FetchEntriesMapToColumnsAndOtherValuesStandAsTheyAre) {
    // Only the five exact entry texts are mapped; any other value is returned unchanged. Because
    // of this, a value that is already mapped, such as "a.itemcode", survives a second mapping,
    // and "" stays "".
    const std::pair<std::string, std::string> cases[] = {
        {"ItemDescription", "vwi.itemdescription"}, {"ItemCode", "a.itemcode"}, {"Brand", "a.brand"},
        {"ModelNo", "a.modelno"}, {"Part_code", "a.Part_code"},
        {"Part_Code", "Part_Code"},          // case-sensitive: not the entry
        {"a.itemcode", "a.itemcode"},        // already mapped: a second fetch keeps it
        {"", ""},
    };
    for (const auto& [entry, column] : cases) EXPECT_EQ(fetchColumnName(entry), column) << entry;
}

TEST(FetchStatement, TypedTextIsSearchedForAsText) {
    // Each apostrophe is doubled, so the injection text stays inside the literal. %, _, [ and the
    // backslash are each prefixed with a backslash, and then escape '\' is added. Text that holds
    // none of these gets no escape clause. Non-ASCII letters pass unchanged, and the empty text
    // becomes '%%', which matches every value.
    const std::pair<std::string, std::string> cases[] = {
        {"O'Neil", "a.brand like '%O''Neil%'"},
        {"O''Neil", "a.brand like '%O''''Neil%'"},
        {"50%", "a.brand like '%50\\%%' escape '\\'"},
        {"a_b", "a.brand like '%a\\_b%' escape '\\'"},
        {"[x]", "a.brand like '%\\[x]%' escape '\\'"},
        {"back\\slash", "a.brand like '%back\\\\slash%' escape '\\'"},  // PostgreSQL reads a backslash as LIKE's escape
        {"plain text", "a.brand like '%plain text%'"},                  // no pattern character: no clause
        {"10%\\", "a.brand like '%10\\%\\\\%' escape '\\'"},      // the escape character escaped once named
        {"Müller", "a.brand like '%Müller%'"},
        {"x' or 1=1; drop table aitem; --", "a.brand like '%x'' or 1=1; drop table aitem; --%'"},
        {"", "a.brand like '%%'"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(containsCondition("a.brand", text), expected) << text;
}

#include "fetch/fetch_statement.h"

#include <algorithm>
#include <array>
#include <utility>

#include "catalogue/report_row.h"
#include "common/date_format.h"
#include "forms/flex_grid.h"

namespace quarnel::fetch {
namespace {

bool sameNoCase(std::string_view a, std::string_view b) { return forms::compareNoCase(a, b) == 0; }

// The fetch head of the report key: a row's key is compared exactly, or
// without regard to case where its row says so.
catalogue::FetchHead fetchHeadOf(const std::string& key) {
    for (const catalogue::ReportRow& row : catalogue::rows()) {
        if (row.fetchHead == catalogue::FetchHead::None) continue;
        if (row.fetchKeyIgnoresCase ? sameNoCase(key, row.key) : key == row.key) return row.fetchHead;
    }
    return catalogue::FetchHead::None;
}

// The select list and tables every report's fetch starts from.
constexpr std::string_view kDistinctItems =
    "select distinct(a.itemid),a.itemcode,vwi.itemdescription,a.brand,a.modelno,isnull(a.part_code,'')part_code";
constexpr std::string_view kActiveItemsOfGodownDetail =
    " where a.itemid=vwi.itemid and a.active=1 and a.itemid=m.itemid  and  a.active=1 and ";

std::string writeOffAnalysisHead() {
    return std::string("select distinct a.itemid, a.itemcode,") + " vwi.itemdescription, a.brand,a.modelno," +
           " isnull(a.part_code,'') part_code " + " from vwitemdescription vwi, aitem a, agodowndetail m" +
           " where a.itemid = vwi.itemid" + " and a.active = 1" + " and a.itemid = m.itemid" + " and a.active = 1" +
           " and ";
}

// Items of the godown's stock, then its category when one is chosen.
std::string godownStockHead(const FetchRequest& r) {
    std::string s = std::string(kDistinctItems) + "  from aitem a, moigodownstock m" +
                    ",aitemcategory i,vwitemdescription vwi  where a.itemid=vwi.itemid and a.itemid=m.gsitemid and "
                    "a.itemcategoryid=i.itemcategoryid and m.gsgodownid=" +
                    std::to_string(r.godownId);
    if (r.categoryIndex > -1) return s + " and a.active=1 and a.itemcategoryid =" + std::to_string(r.categoryId) + " and ";
    return s + " and a.active=1 " + " and ";
}

// Items of the godown's bin card in the bin-card date range.
std::string binCardHead(const FetchRequest& r) {
    std::string s = std::string(kDistinctItems) + "  from aitem a, vwGdnBinCard m" +
                    ",aitemcategory i,vwitemdescription vwi  where a.itemid=vwi.itemid and a.itemid=m.itemid and "
                    "a.itemcategoryid=i.itemcategoryid and m.godownid=" +
                    std::to_string(r.godownId);
    if (r.categoryIndex > -1) {
        s += " and a.active=1 and a.itemcategoryid =" + std::to_string(r.categoryId);
    } else {
        s += std::string(" and a.active=1 ");
    }
    return s + "and GDate >= '" + datefmt::format(r.binCardFrom, datefmt::kCompactLower) + "'" + " and GDate <= '" +
           datefmt::format(r.binCardTo, datefmt::kCompactLower) + "'" + " and ";
}

// LIKE treats these as a pattern; SQL Server also reads [ as a set.
constexpr std::array<char, 3> kPatternChars{'%', '_', '['};
constexpr char kLikeEscape = '\\';

bool isPatternChar(char ch) {
    for (char p : kPatternChars)
        if (ch == p) return true;
    return false;
}

}  // namespace

std::string fetchColumnName(const std::string& entry) {
    static const std::pair<std::string_view, std::string_view> kColumns[] = {
        {"ItemDescription", "vwi.itemdescription"},
        {"ItemCode", "a.itemcode"},
        {"Brand", "a.brand"},
        {"ModelNo", "a.modelno"},
        {"Part_code", "a.Part_code"},
    };
    for (const auto& [name, column] : kColumns)
        if (entry == name) return std::string(column);
    return entry;
}

std::string doubleApostrophes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char ch : text) {
        out.push_back(ch);
        if (ch == '\'') out.push_back('\'');
    }
    return out;
}

std::string containsCondition(const std::string& column, std::string_view text) {
    // Without a pattern character the text needs no escape clause, and the
    // statement keeps its plain form. A backslash needs one too: PostgreSQL
    // reads it as LIKE's escape unless the statement names another.
    const bool escaped = std::any_of(text.begin(), text.end(), [](char ch) { return isPatternChar(ch) || ch == kLikeEscape; });
    std::string pattern;
    pattern.reserve(text.size() + 4);
    for (char ch : text) {
        if (escaped && (isPatternChar(ch) || ch == kLikeEscape)) pattern.push_back(kLikeEscape);
        pattern.push_back(ch);
    }
    std::string out = column + " like '%" + doubleApostrophes(pattern) + "%'";
    if (escaped) out += std::string(" escape '") + kLikeEscape + "'";
    return out;
}

std::optional<std::string> composeFetchStatement(const FetchRequest& r) {
    std::string head;
    switch (fetchHeadOf(r.reportKey)) {
        case catalogue::FetchHead::WriteOffAnalysis: head = writeOffAnalysisHead(); break;
        case catalogue::FetchHead::GodownDetail:
            head = std::string(kDistinctItems) + " from vwitemdescription vwi,aitem a,agodowndetail m" +
                   std::string(kActiveItemsOfGodownDetail);
            break;
        case catalogue::FetchHead::GodownDetailWide:
            head = std::string(kDistinctItems) + "  from vwitemdescription vwi,aitem a,agodowndetail m" +
                   std::string(kActiveItemsOfGodownDetail);
            break;
        case catalogue::FetchHead::GodownStock: head = godownStockHead(r); break;
        case catalogue::FetchHead::BinCard: head = binCardHead(r); break;
        case catalogue::FetchHead::None: return std::nullopt;
    }
    return head + containsCondition(fetchColumnName(r.fetchColumn), r.text);
}

}  // namespace quarnel::fetch

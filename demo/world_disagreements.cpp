// Known disagreements between an item's stock figure, its bin card and its
// stock by shipment, planted on request in the demo godown so that the stock
// consistency check has something to find. The default world agrees.
//
// Three items, the first of the godown's items (by id) that suit each case:
//   a stock figure that missed the postings of the item's last day;
//   shipment balances that missed them;
//   a stock figure and shipment balances 7 above a bin card that never got
//   the opening they show (at no point does the bin card's balance equal
//   theirs, so they part from its first line).
// What was planted is kept in demo_info under "planted_disagreements" as
// "item:date" pairs, the date being the one the check must name.
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "demo/demo_context.h"
#include "demo/world.h"

namespace quarnel::demo::world {
namespace {

constexpr double kOpeningNeverPosted = 7;

struct Line {
    std::string date;
    double qty;
};

struct ItemWalk {
    long itemId = 0;
    std::vector<Line> lines;  // counted lines in bin card order

    double total() const {
        double t = 0;
        for (const auto& l : lines) t += l.qty;
        return t;
    }
    // The net movement of the last day, and that day.
    std::pair<std::string, double> lastDay() const {
        const std::string& day = lines.back().date;
        double net = 0;
        for (const auto& l : lines)
            if (l.date == day) net += l.qty;
        return {day, net};
    }
    bool balanceEverEquals(double figure) const {
        double balance = 0;
        if (std::fabs(figure) < 0.005) return true;
        for (const auto& l : lines)
            if (std::fabs((balance += l.qty) - figure) < 0.005) return true;
        return false;
    }
};

std::vector<ItemWalk> walks(World& w, int godownId) {
    auto query = w.db.prepare(fmt::format(
        "SELECT slItemID, slDate, slQty FROM loiStockLedger WHERE slGodownID = {} AND slCancelled = 0 "
        "AND slItemID IN (SELECT ItemID FROM agodownDetail WHERE GodownID = {}) ORDER BY slItemID, slDate, slID",
        godownId, godownId));
    std::vector<ItemWalk> out;
    while (query.step()) {
        const long item = static_cast<long>(query.integer(0));
        if (out.empty() || out.back().itemId != item) out.push_back({item, {}});
        out.back().lines.push_back({query.text(1), query.real(2)});
    }
    return out;
}

// Moves an item's shipment balances by delta (on its newest stock row, or a
// new opening row when it holds none).
void moveShipmentBalance(World& w, int godownId, long itemId, double delta) {
    const auto row = w.db.scalar(fmt::format(
        "SELECT MAX(gsStockID) FROM MOiGodownStock WHERE gsGodownID = {} AND gsItemID = {}", godownId, itemId));
    if (row) {
        w.db.prepare("UPDATE MOiGodownStock SET gsStock = gsStock + ? WHERE gsStockID = ?").insert(delta, *row);
        return;
    }
    const long long next = w.db.scalar("SELECT COALESCE(MAX(gsStockID), 0) + 1 FROM MOiGodownStock").value_or(1);
    w.db.prepare("INSERT INTO MOiGodownStock SELECT ?, ?, ?, 1, COALESCE(LocationID, 0), ?, 0, 0, NULL "
                 "FROM agodownDetail WHERE GodownID = ? AND ItemID = ?")
        .insert(next, godownId, itemId, delta, godownId, itemId);
}

void moveStockFigure(World& w, int godownId, long itemId, double delta) {
    w.db.prepare("UPDATE agodownDetail SET CurrentStock = CurrentStock + ? WHERE GodownID = ? AND ItemID = ?")
        .insert(delta, godownId, itemId);
}

}  // namespace

void plantStockDisagreements(World& w) {
    const int godown = kDemoGodownId;
    std::vector<std::string> planted;
    enum { StockFigureMissedLastDay, ShipmentsMissedLastDay, OpeningNeverPosted, Done } next = StockFigureMissedLastDay;
    for (const auto& item : walks(w, godown)) {
        if (next == Done) break;
        if (item.lines.size() < 3) continue;
        const auto [day, net] = item.lastDay();
        if (next != OpeningNeverPosted && (std::fabs(net) < 0.005 || day == item.lines.front().date)) continue;
        if (next == OpeningNeverPosted && item.balanceEverEquals(item.total() + kOpeningNeverPosted)) continue;
        switch (next) {
            case StockFigureMissedLastDay:
                moveStockFigure(w, godown, item.itemId, -net);
                planted.push_back(fmt::format("{}:{}", item.itemId, day));
                break;
            case ShipmentsMissedLastDay:
                moveShipmentBalance(w, godown, item.itemId, -net);
                planted.push_back(fmt::format("{}:{}", item.itemId, day));
                break;
            default:
                moveStockFigure(w, godown, item.itemId, kOpeningNeverPosted);
                moveShipmentBalance(w, godown, item.itemId, kOpeningNeverPosted);
                planted.push_back(fmt::format("{}:{}", item.itemId, item.lines.front().date));
                break;
        }
        next = static_cast<decltype(next)>(next + 1);
    }
    w.db.prepare("INSERT INTO demo_info VALUES ('planted_disagreements', ?)").insert(fmt::format("{}", fmt::join(planted, ",")));
}

}  // namespace quarnel::demo::world

#include "engine/layout/column_fit.h"

#include <algorithm>
#include <numeric>

namespace quarnel::engine {

namespace {

constexpr double kMinTextWidth = 7.0;  // millimetres of text: a few letters and the ellipsis
constexpr double kSlack = 1.01;        // what a whole text is given beyond its measure, for rounding at small sizes
constexpr double kSmallestScale = 0.5;
constexpr double kRounding = 0.05;     // millimetres, so that a text given its exact width is not shortened by rounding

double sum(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

// Takes up to `amount` from columns in proportion to how far each stands above
// its floor; returns what could not be taken.
double takeFrom(std::vector<double>& widths, const std::vector<double>& floors, double amount) {
    double room = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) room += std::max(0.0, widths[i] - floors[i]);
    if (room <= 0 || amount <= 0) return amount;
    const double share = std::min(1.0, amount / room);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const double above = std::max(0.0, widths[i] - floors[i]);
        widths[i] -= above * share;
    }
    return std::max(0.0, amount - room);
}

// Takes up to `amount` from the widest columns first, lowering them to one
// common width (never below a column's floor), so that a long description
// gives up room before a short code has to; returns what could not be taken.
double takeFromWidest(std::vector<double>& widths, const std::vector<double>& floors, double amount) {
    if (widths.empty() || amount <= 0) return std::max(0.0, amount);
    auto lowerTo = [&](double level, bool apply) {
        double freed = 0;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const double to = std::max(level, floors[i]);
            if (widths[i] <= to) continue;
            freed += widths[i] - to;
            if (apply) widths[i] = to;
        }
        return freed;
    };
    const double most = lowerTo(0, false);
    if (most <= amount) {
        lowerTo(0, true);
        return amount - most;
    }
    double low = 0, high = *std::max_element(widths.begin(), widths.end());
    for (int step = 0; step < 60; ++step) {  // the level at which just `amount` comes free
        const double mid = (low + high) / 2;
        (lowerTo(mid, false) > amount ? low : high) = mid;
    }
    lowerTo(low, true);
    return 0;
}

ColumnFit fitAtScale(const std::vector<double>& defined, const std::vector<ColumnNeed>& needs, double lineWidth,
                     double padding, double scale) {
    const std::size_t n = defined.size();
    ColumnFit fit;
    fit.fontScale = scale;
    fit.widths = defined;
    const double total = sum(defined);
    if (total > lineWidth) {
        for (auto& w : fit.widths) w *= lineWidth / total;
    }
    std::vector<double> must(n), want(n), least(n);
    const bool allEmpty = std::all_of(needs.begin(), needs.end(), [](const ColumnNeed& c) { return c.empty; });
    for (std::size_t i = 0; i < n; ++i) {
        if (needs[i].empty && !allEmpty) {
            must[i] = want[i] = least[i] = 0;
            continue;
        }
        const double whole = needs[i].whole * scale * kSlack;
        const double text = needs[i].text * scale;
        must[i] = whole > 0 ? whole + 2 * padding : 0;
        want[i] = std::max(whole, text) + 2 * padding + kRounding;
        least[i] = std::max(must[i], std::min(want[i], kMinTextWidth * scale + 2 * padding));
    }
    // Every column starts with what it needs whole (numbers must have it);
    // the line then gives up room columns do not need, then text, widest
    // first, so a short code stays whole while a long description gives way.
    for (std::size_t i = 0; i < n; ++i) fit.widths[i] = std::max(fit.widths[i], want[i]);
    std::vector<double> floorAtWant(n);
    for (std::size_t i = 0; i < n; ++i) floorAtWant[i] = std::max(want[i], must[i]);
    double over = sum(fit.widths) - lineWidth;
    over = takeFrom(fit.widths, floorAtWant, over);
    over = takeFromWidest(fit.widths, least, over);
    if (over > 1e-6) {
        fit.widths.clear();  // the caller tries a smaller font
        return fit;
    }
    // Then texts that would be shortened get what is left over.
    const double free = std::max(0.0, lineWidth - sum(fit.widths));
    double shortBy = 0;
    std::vector<double> shortfall(n);
    for (std::size_t i = 0; i < n; ++i) shortBy += shortfall[i] = std::max(0.0, want[i] - fit.widths[i]);
    if (shortBy > 0) {
        std::vector<double> donors = fit.widths;
        double spare = 0;
        for (std::size_t i = 0; i < n; ++i) spare += std::max(0.0, fit.widths[i] - floorAtWant[i]);
        const double give = std::min(shortBy, free + spare);
        const double fromSpare = std::max(0.0, give - free);
        takeFrom(donors, floorAtWant, fromSpare);
        for (std::size_t i = 0; i < n; ++i) donors[i] += shortfall[i] * (give / shortBy);
        fit.widths = std::move(donors);
    }
    return fit;
}

}  // namespace

ColumnFit fitColumns(const std::vector<double>& definedWidths, const std::vector<ColumnNeed>& needs, double lineWidth,
                     double padding) {
    // Empty columns start from nothing and need nothing; when all are empty
    // (a report without rows) the page keeps its columns.
    std::vector<double> defined = definedWidths;
    const bool allEmpty = std::all_of(needs.begin(), needs.end(), [](const ColumnNeed& n) { return n.empty; });
    for (std::size_t i = 0; i < defined.size() && !allEmpty; ++i) {
        if (needs[i].empty) defined[i] = 0;
    }
    ColumnFit fit = fitAtScale(defined, needs, lineWidth, padding, 1.0);
    if (!fit.widths.empty() || defined.empty()) return fit;
    // The whole texts and the narrowest texts at scale s take s * content + paddings.
    double content = 0;
    for (const auto& need : needs) content += need.empty ? 0.0 : std::max(need.whole * kSlack, std::min(std::max(need.whole, need.text), kMinTextWidth));
    const double paddings = 2 * padding * static_cast<double>(defined.size());
    double scale = content > 0 ? std::clamp((lineWidth - paddings) / content, kSmallestScale, 1.0) : 1.0;
    for (; fit.widths.empty() && scale >= kSmallestScale; scale *= 0.97) fit = fitAtScale(defined, needs, lineWidth, padding, scale);
    if (fit.widths.empty()) {  // even at the smallest size: the painter narrows what still does not fit
        fit = fitAtScale(defined, std::vector<ColumnNeed>(needs.size()), lineWidth, padding, kSmallestScale);
        fit.fontScale = kSmallestScale;
    }
    return fit;
}

}  // namespace quarnel::engine

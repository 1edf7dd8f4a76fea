// Documents of every transaction kind, the ledger of their lines, the stock by
// godown, item, shipment and location that the ledger adds up to, and serial
// numbers.
//
// Document headers are made first, per godown and kind, spread over the two
// years. Then each item of each godown gets its lines: an opening balance,
// lines on randomly chosen documents of its godown (dated by the document),
// taken in date order so that issues come from the oldest shipment that still
// holds stock. Lines of cancelled documents are written but move nothing. What
// is left becomes the item's stock rows.
#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "demo/world.h"

namespace quarnel::demo::world {
namespace {

enum Kind { GA, DS, SW, PR, AT, AI, GT, SV, DC, SD, IS, SR, KindCount };

struct KindSpec {
    const char* type;  // ledger type, also the document number prefix
    int weight;        // share of the lines
    int minDocuments;  // per godown, so every kind has a few a month
};

constexpr std::array<KindSpec, KindCount> kKinds = {{
    {"GA", 28, 30}, {"DS", 26, 30}, {"SW", 4, 24}, {"PR", 2, 24}, {"AT", 1, 24}, {"AI", 1, 12},
    {"GT", 7, 24},  {"SV", 6, 24},  {"DC", 3, 24}, {"SD", 5, 24}, {"IS", 4, 24}, {"SR", 2, 0},
}};

constexpr double kOpeningShare = 0.7;  // items of a godown with an opening balance
constexpr double kNegativeShare = 0.03;
constexpr double kStockoutShare = 0.05;
constexpr double kCancelledShare = 0.04;
constexpr int kLinesPerDocument = 8;

const std::vector<const char*> kRemarks = {
    "Received in good condition", "Urgent", "As per request", "Two cartons damaged in transit",
    "Short by invoice", "Checked by supervisor", "Festival stock", "Replacement", nullptr, nullptr};

struct Document {
    long id = 0;
    int day = 0;
    bool cancelled = false;
    mutable bool hasLines = false;  // a document nobody wrote a line on is dropped
};

// One document list per godown (index into World::godowns) and kind.
using Documents = std::vector<std::array<std::vector<Document>, KindCount>>;

struct Slot {
    int shipment;
    int location;
    double good = 0;
    double bad = 0;
};

class StockWriter {
public:
    explicit StockWriter(World& w)
        : w_(w), r_(w.random),
          detail_(w.db.prepare("INSERT INTO agodownDetail VALUES (?, ?, ?, ?, ?, ?, ?)")),
          ledger_(w.db.prepare("INSERT INTO loiStockLedger VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          stock_(w.db.prepare("INSERT INTO MOiGodownStock VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          serial_(w.db.prepare("INSERT INTO MOiItemSerialNo VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          recovery_(w.db.prepare("INSERT INTO loiStockRecovery VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")) {}

    void run() {
        planDocuments();
        writeHeaders();
        writeItemLines();
        dropDocumentsWithoutLines();
    }

private:
    // Documents --------------------------------------------------------------

    void planDocuments() {
        std::vector<long> itemsPerCategory(w_.categories.size() + 1, 0);
        for (const auto& item : w_.items) ++itemsPerCategory[static_cast<std::size_t>(item.categoryId)];
        long pairs = 0;
        std::vector<long> godownPairs;
        for (const auto& g : w_.godowns) {
            long n = 0;
            for (int c : g.categories) n += itemsPerCategory[static_cast<std::size_t>(c)];
            godownPairs.push_back(n);
            pairs += n;
        }
        linesPerPair_ = pairs ? static_cast<double>(w_.options.movements) / static_cast<double>(pairs) : 0;
        const double movingShare = std::max(0.0, 1.0 - kOpeningShare / std::max(linesPerPair_, 1.0));
        int totalWeight = 0;
        for (const auto& k : kKinds) totalWeight += k.weight;

        documents_.resize(w_.godowns.size());
        for (std::size_t g = 0; g < w_.godowns.size(); ++g) {
            for (int k = 0; k < KindCount; ++k) {
                if (k == SR) continue;  // a recovery is one record per item, made with its line
                const double lines = static_cast<double>(godownPairs[g]) * linesPerPair_ * movingShare *
                                     kKinds[static_cast<std::size_t>(k)].weight / totalWeight;
                const long count = std::max<long>(kKinds[static_cast<std::size_t>(k)].minDocuments,
                                                  static_cast<long>(lines / kLinesPerDocument));
                auto& docs = documents_[g][static_cast<std::size_t>(k)];
                for (long i = 0; i < count; ++i)
                    docs.push_back({0, static_cast<int>(r_.between(1, w_.lastDay)), r_.chance(kCancelledShare)});
                std::sort(docs.begin(), docs.end(), [](const Document& a, const Document& b) { return a.day < b.day; });
                // Every kind has a cancelled document, and a valid one on the
                // process date, which is where the transaction list opens.
                if (docs.size() > 2) docs[1].cancelled = true;
                docs.back() = {0, w_.lastDay, false};
            }
        }
    }

    struct HeaderRef {
        std::size_t godown;
        int kind;
        Document* doc;
    };

    // Ids follow the date across the godowns of one header table, as a
    // database's counter would hand them out.
    std::vector<HeaderRef> numbered(std::initializer_list<int> kinds) {
        std::vector<HeaderRef> refs;
        for (std::size_t g = 0; g < documents_.size(); ++g)
            for (int k : kinds)
                for (auto& d : documents_[g][static_cast<std::size_t>(k)]) refs.push_back({g, k, &d});
        std::stable_sort(refs.begin(), refs.end(),
                         [](const HeaderRef& a, const HeaderRef& b) { return a.doc->day < b.doc->day; });
        long id = 0;
        for (auto& ref : refs) ref.doc->id = ++id;
        return refs;
    }

    const std::string& day(int index) const { return w_.dayText[static_cast<std::size_t>(index)]; }
    std::string number(const HeaderRef& ref) const {
        return documentNumber(kKinds[static_cast<std::size_t>(ref.kind)].type, ref.doc->id);
    }
    const StaffMember& signer(std::size_t godown) { return r_.pick(w_.godowns[godown].staff); }
    const char* remark() { return r_.pick(kRemarks); }
    int otherGodown(std::size_t godown) {
        const std::size_t n = w_.godowns.size();
        return w_.godowns[(godown + 1 + static_cast<std::size_t>(r_.below(static_cast<long>(n - 1)))) % n].id;
    }
    int shopId() { return r_.pick(w_.shops).id; }

    int shipmentAt(int dayIndex) const {
        auto it = std::upper_bound(w_.shipments.begin(), w_.shipments.end(), dayIndex,
                                   [](int d, const Shipment& s) { return d < s.day; });
        return std::prev(it)->id;
    }

    void writeHeaders() {
        auto arrival = w_.db.prepare("INSERT INTO LOiArrivalHeader VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const auto& ref : numbered({GA})) {
            const auto& g = w_.godowns[ref.godown];
            // The bonded godown receives from head office; the others also from
            // other godowns and from shops.
            const double roll = r_.unit();
            const char type = g.id == 3 || roll < 0.55 ? 'H' : roll < 0.85 ? 'G' : 'S';
            const std::string_view typeText(&type, 1);
            arrival.insert(ref.doc->id, number(ref), day(ref.doc->day), typeText, g.id,
                           type == 'G' ? std::optional<int>(otherGodown(ref.godown)) : std::nullopt,
                           type == 'S' ? std::optional<int>(shopId()) : std::nullopt,
                           type == 'H' ? std::optional<int>(shipmentAt(ref.doc->day)) : std::nullopt, remark(),
                           ref.doc->cancelled, signer(ref.godown).userId);
        }

        auto issueNote = w_.db.prepare("INSERT INTO ahqissuenoteheader VALUES (?, ?, ?, ?, ?)");
        auto despatch = w_.db.prepare("INSERT INTO MEiDespatchToShopheader VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        long issueNoteId = 0;
        for (const auto& ref : numbered({DS})) {
            const auto& g = w_.godowns[ref.godown];
            // Most despatches are made against a head office issue note.
            std::optional<long> note;
            if (r_.chance(0.7)) {
                note = ++issueNoteId;
                issueNote.insert(*note, documentNumber("IN", *note), day(std::max(0, ref.doc->day - int(r_.below(4)))),
                                 g.id, remark());
            }
            despatch.insert(ref.doc->id, number(ref), day(ref.doc->day), g.id, shopId(), note, remark(),
                            ref.doc->cancelled, signer(ref.godown).userId);
        }

        auto special = w_.db.prepare("INSERT INTO MEiSpecialDespatchToShopheader VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (const auto& ref : numbered({SD}))
            special.insert(ref.doc->id, number(ref), day(ref.doc->day), w_.godowns[ref.godown].id, shopId(), remark(),
                           ref.doc->cancelled, signer(ref.godown).userId);

        auto writeoff = w_.db.prepare("INSERT INTO LoiwriteoffHeader VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const auto& ref : numbered({SW, PR, AT, AI})) {
            static constexpr const char* types[] = {"W", "R", "A", "I"};
            std::optional<long> vendor;  // purchase returns go back to a vendor
            if (ref.kind == PR) vendor = r_.between(1, 3);
            writeoff.insert(ref.doc->id, number(ref), day(ref.doc->day), types[ref.kind - SW],
                            w_.godowns[ref.godown].id, signer(ref.godown).fullName, vendor, remark(),
                            ref.doc->cancelled);
        }

        auto transfer = w_.db.prepare("INSERT INTO MEiGodownTransferheader VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (const auto& ref : numbered({GT}))
            transfer.insert(ref.doc->id, number(ref), day(ref.doc->day), w_.godowns[ref.godown].id,
                            otherGodown(ref.godown), remark(), ref.doc->cancelled, signer(ref.godown).userId);

        // One verification in five counts every item of the godown, and so
        // does the one on the process date.
        auto verification = w_.db.prepare("INSERT INTO loiStockVerificationHeader VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (const auto& ref : numbered({SV})) {
            const bool total = r_.chance(0.2) || ref.doc->day == w_.lastDay;
            verification.insert(ref.doc->id, number(ref), day(ref.doc->day), w_.godowns[ref.godown].id,
                                total ? "T" : "P", signer(ref.godown).fullName, remark(), ref.doc->cancelled);
        }

        auto clearing = w_.db.prepare("INSERT INTO LOiDamageClearingHeader VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (const auto& ref : numbered({DC}))
            clearing.insert(ref.doc->id, number(ref), day(ref.doc->day), w_.godowns[ref.godown].id,
                            signer(ref.godown).fullName, remark(), ref.doc->cancelled);

        auto split = w_.db.prepare("INSERT INTO LoiItemSplitHeader VALUES (?, ?, ?, ?, ?, ?)");
        for (const auto& ref : numbered({IS}))
            split.insert(ref.doc->id, number(ref), day(ref.doc->day), w_.godowns[ref.godown].id, remark(),
                         ref.doc->cancelled);
    }

    // A listed document always has lines: the few that no item's line
    // landed on are removed again.
    void dropDocumentsWithoutLines() {
        struct Table {
            const char* sql;
            std::initializer_list<int> kinds;
        };
        const Table tables[] = {
            {"DELETE FROM LOiArrivalHeader WHERE ahArrivalID = ?", {GA}},
            {"DELETE FROM MEiDespatchToShopheader WHERE dhDespatchID = ?", {DS}},
            {"DELETE FROM MEiSpecialDespatchToShopheader WHERE dhDespatchID = ?", {SD}},
            {"DELETE FROM LoiwriteoffHeader WHERE whID = ?", {SW, PR, AT, AI}},
            {"DELETE FROM MEiGodownTransferheader WHERE gthDespatchID = ?", {GT}},
            {"DELETE FROM loiStockVerificationHeader WHERE svhID = ?", {SV}},
            {"DELETE FROM LOiDamageClearingHeader WHERE dchClearingID = ?", {DC}},
            {"DELETE FROM LoiItemSplitHeader WHERE ishID = ?", {IS}},
        };
        for (const auto& table : tables) {
            auto drop = w_.db.prepare(table.sql);
            for (const auto& perGodown : documents_)
                for (int k : table.kinds)
                    for (const auto& d : perGodown[static_cast<std::size_t>(k)])
                        if (!d.hasLines) drop.insert(d.id);
        }
    }

    // Lines ------------------------------------------------------------------

    struct Line {
        int day;
        int kind;
        const Document* doc;  // null for a recovery (its own record)
    };

    int pickKind() {
        static const int total = [] {
            int t = 0;
            for (const auto& k : kKinds) t += k.weight;
            return t;
        }();
        long roll = r_.below(total);
        for (int k = 0; k < KindCount; ++k)
            if ((roll -= kKinds[static_cast<std::size_t>(k)].weight) < 0) return k;
        return GA;
    }

    // The first document of the kind on or after the day (the last one when
    // none follows): where a line moves when its own kind cannot take it.
    const Document* documentFrom(std::size_t godown, int kind, int dayIndex) const {
        const auto& docs = documents_[godown][static_cast<std::size_t>(kind)];
        auto it = std::lower_bound(docs.begin(), docs.end(), dayIndex,
                                   [](const Document& d, int dd) { return d.day < dd; });
        return it == docs.end() ? &docs.back() : &*it;
    }

    Slot& slot(int shipment, int location) {
        for (auto& s : slots_)
            if (s.shipment == shipment && s.location == location) return s;
        slots_.push_back({shipment, location});
        return slots_.back();
    }

    // The oldest shipment that still holds good (or damaged) stock.
    Slot* oldest(bool damaged) {
        Slot* best = nullptr;
        for (auto& s : slots_)
            if ((damaged ? s.bad : s.good) > 0 && (!best || s.shipment < best->shipment)) best = &s;
        return best;
    }

    double goodTotal() const {
        double total = 0;
        for (const auto& s : slots_) total += s.good;
        return total;
    }

    void writeItemLines() {
        std::vector<std::vector<std::size_t>> godownsOfCategory(w_.categories.size() + 1);
        for (std::size_t g = 0; g < w_.godowns.size(); ++g)
            for (int c : w_.godowns[g].categories) godownsOfCategory[static_cast<std::size_t>(c)].push_back(g);

        const long perPairBound = std::max<long>(1, std::lround(2 * linesPerPair_) - 1);
        for (std::size_t index = 0; index < w_.items.size(); ++index) {
            itemId_ = static_cast<long>(index) + 1;
            item_ = &w_.items[index];
            for (std::size_t g : godownsOfCategory[static_cast<std::size_t>(item_->categoryId)]) {
                godown_ = g;
                writePair(1 + r_.below(perPairBound));
            }
        }
    }

    void writePair(long budget) {
        const auto& g = w_.godowns[godown_];
        home_ = g.locations[static_cast<std::size_t>(r_.below(static_cast<long>(g.locations.size())))];
        // Drawn first, written last: the row carries the stock the lines leave.
        const double reorderLevel = static_cast<double>(r_.between(5, 50));
        const double maximumLevel = static_cast<double>(r_.between(100, 500));
        slots_.clear();
        serialsIssued_ = 0;

        if (r_.chance(kOpeningShare)) {
            --budget;
            const double good = static_cast<double>(r_.between(10, 200));
            const double bad = r_.chance(0.1) ? static_cast<double>(r_.between(1, 5)) : 0.0;
            ledger(0, "OPN", 0, slot(1, home_), good, bad, std::nullopt, std::nullopt, false);
        }

        lines_.clear();
        for (long i = 0; i < budget; ++i) {
            const int k = pickKind();
            if (k == SR) {
                lines_.push_back({static_cast<int>(r_.between(1, w_.lastDay)), SR, nullptr});
            } else {
                const auto& docs = documents_[godown_][static_cast<std::size_t>(k)];
                const Document* d = &docs[static_cast<std::size_t>(r_.below(static_cast<long>(docs.size())))];
                lines_.push_back({d->day, k, d});
            }
        }
        std::stable_sort(lines_.begin(), lines_.end(), [](const Line& a, const Line& b) { return a.day < b.day; });
        for (const auto& line : lines_) writeLine(line);

        const double roll = r_.unit();
        if (roll < kNegativeShare) {
            closeNegative();
        } else if (roll < kNegativeShare + kStockoutShare) {
            closeOutOfStock();
        }
        writeStockRows();
        detail_.insert(++detailId_, g.id, itemId_, reorderLevel, maximumLevel, home_, goodTotal());
    }

    void writeLine(const Line& line) {
        const bool cancelled = line.doc && line.doc->cancelled;
        lineDoc_ = line.doc;
        switch (line.kind) {
        case GA: return arrive(line.doc, cancelled);
        case SR: return recover(line.day);
        case IS:
            if (r_.chance(0.5)) return receive("IS", line.doc->id, line.day, r_.between(2, 20), cancelled);
            return issue(line, cancelled);
        case SV: return verify(line.doc, cancelled);
        case DC: return clearDamage(line, cancelled);
        default: return issue(line, cancelled);
        }
    }

    Slot& receivingSlot(int dayIndex) {
        const auto& locations = w_.godowns[godown_].locations;
        const int location =
            r_.chance(0.8) ? home_ : locations[static_cast<std::size_t>(r_.below(static_cast<long>(locations.size())))];
        return slot(shipmentAt(dayIndex), location);
    }

    void arrive(const Document* doc, bool cancelled) {
        lineDoc_ = doc;
        Slot& s = receivingSlot(doc->day);
        const double good = static_cast<double>(r_.between(5, 120));
        const double bad = r_.chance(0.08) ? static_cast<double>(r_.between(1, 3)) : 0.0;
        // The supplier's figure mostly matches what arrived.
        const double sent = std::max(1.0, good + bad + (r_.chance(0.15) ? static_cast<double>(r_.between(-3, 3)) : 0.0));
        ledger(doc->day, "GA", doc->id, s, good, bad, sent, std::nullopt, cancelled);
    }

    // Nothing to issue or clear: the item arrives on that day instead.
    void arriveInstead(const Line& line) {
        const Document* arrival = documentFrom(godown_, GA, line.day);
        arrive(arrival, arrival->cancelled);
    }

    void receive(const char* type, long transId, int dayIndex, long qty, bool cancelled) {
        Slot& s = receivingSlot(dayIndex);
        ledger(dayIndex, type, transId, s, static_cast<double>(qty), 0, std::nullopt, std::nullopt, cancelled);
    }

    void recover(int dayIndex) {
        lineDoc_ = nullptr;
        const bool cancelled = r_.chance(0.03);
        Slot& s = receivingSlot(dayIndex);
        const double qty = static_cast<double>(r_.between(1, 5));
        const long id = ++recoveryId_;
        recovery_.insert(id, documentNumber("SR", id), day(dayIndex), w_.godowns[godown_].id, itemId_, s.location, qty,
                         signer(godown_).fullName, remark(), cancelled);
        ledger(dayIndex, "SR", id, s, qty, 0, std::nullopt, std::nullopt, cancelled);
    }

    void issue(const Line& line, bool cancelled) {
        Slot* s = oldest(false);
        if (!s) return arriveInstead(line);
        const double qty = std::min(s->good, static_cast<double>(r_.between(1, 30)));
        std::optional<double> requested;
        std::optional<double> received;
        if (line.kind == DS) {
            requested = qty + (r_.chance(0.3) ? static_cast<double>(r_.between(1, 5)) : 0.0);
            received = std::max(0.0, qty - (r_.chance(0.05) ? 1.0 : 0.0));
        }
        const char* type = kKinds[static_cast<std::size_t>(line.kind)].type;
        ledger(line.day, type, line.doc->id, *s, -qty, 0, requested, received, cancelled);
        if (!cancelled) issueSerial(*s, line);
    }

    void verify(const Document* doc, bool cancelled) {
        const double system = goodTotal();
        Slot* s = oldest(false);
        Slot& counted = s ? *s : slot(shipmentAt(doc->day), home_);
        double difference = r_.chance(0.7) ? -static_cast<double>(r_.between(1, 3)) : static_cast<double>(r_.between(1, 3));
        if (difference < 0) difference = std::max(difference, -counted.good);
        if (difference == 0) difference = 1;
        ledger(doc->day, "SV", doc->id, counted, difference, 0, system, std::nullopt, cancelled);
    }

    // Damaged stock is cleared; with none left, goods found damaged on the
    // shelf are cleared straight from good stock.
    void clearDamage(const Line& line, bool cancelled) {
        if (Slot* s = oldest(true)) {
            ledger(line.day, "DC", line.doc->id, *s, 0, -s->bad, std::nullopt, std::nullopt, cancelled);
        } else if (Slot* good = oldest(false)) {
            const double qty = std::min(good->good, static_cast<double>(r_.between(1, 3)));
            ledger(line.day, "DC", line.doc->id, *good, -qty, 0, std::nullopt, std::nullopt, cancelled);
        } else {
            arriveInstead(line);
        }
    }

    // More leaves on the last day than the godown holds: negative stock.
    void closeNegative() {
        const auto& docs = documents_[godown_][DS];
        const Document& doc = docs.back();
        lineDoc_ = &doc;
        // Issued oldest shipment first, as every issue is: the shipments that
        // hold stock are emptied and the last one goes below zero, so the
        // negative stock is valued at that shipment's cost.
        for (auto& held : slots_)
            if (held.good > 0) ledger(doc.day, "DS", doc.id, held, -held.good, 0, held.good, held.good, false);
        Slot& s = slots_.empty() ? slot(shipmentAt(doc.day), home_) : slots_.back();
        const double qty = static_cast<double>(r_.between(1, 10));
        ledger(doc.day, "DS", doc.id, s, -qty, 0, qty, qty, false);
    }

    // Everything left goes out with the last write-off: out of stock.
    void closeOutOfStock() {
        const Document& doc = documents_[godown_][SW].back();
        lineDoc_ = &doc;
        for (auto& s : slots_)
            if (s.good > 0) ledger(doc.day, "SW", doc.id, s, -s.good, 0, std::nullopt, std::nullopt, false);
    }

    // The item's cost in a shipment, in the godown's own currency (cents).
    double localCost(int shipment) const {
        const double base = shipmentCost(*item_, static_cast<int>(itemId_), shipment);
        return std::round(base / w_.godowns[godown_].currencyRate * 100.0) / 100.0;
    }

    // Writes one ledger line; lines that count also move the slot's balance.
    void ledger(int dayIndex, const char* type, long transId, Slot& s, double qty, double badQty,
                std::optional<double> ref, std::optional<double> ref2, bool cancelled) {
        const double rate = localCost(s.shipment);
        ledger_.insert(++ledgerId_, w_.godowns[godown_].id, itemId_, s.location, s.shipment, day(dayIndex), type,
                       transId, qty, badQty, rate, ref, ref2, cancelled);
        if (lineDoc_ && type != std::string_view("SR")) lineDoc_->hasLines = true;
        if (!cancelled) {
            s.good += qty;
            s.bad += badQty;
        }
    }

    // Serial numbers: a few per slot still in stock, and one per issue line
    // for the first issues. Fewer in a large database.
    int serialCap() const { return w_.options.items > 100000 ? 3 : 10; }

    void issueSerial(const Slot& s, const Line& line) {
        if (!item_->serialised || serialsIssued_ >= serialCap() / 2 + 1) return;
        ++serialsIssued_;
        const char* to = line.kind == DS || line.kind == SD ? "Shop" : line.kind == GT ? "Godown" : "Written off";
        serial_.insert(++serialId_, w_.godowns[godown_].id, itemId_, serialNumber(), s.shipment, s.location, "I",
                       day(shipmentDay(s.shipment)), day(line.day), to);
    }

    std::string serialNumber() { return fmt::format("SN{}{:07}{:04}", w_.godowns[godown_].id, itemId_, ++serialSeq_); }
    int shipmentDay(int shipmentId) const { return w_.shipments[static_cast<std::size_t>(shipmentId - 1)].day; }

    void writeStockRows() {
        const int godownId = w_.godowns[godown_].id;
        for (const auto& s : slots_) {
            if (s.good == 0 && s.bad == 0) continue;
            std::optional<std::string_view> expiry;
            if (item_->shelfLifeDays > 0) expiry = day(shipmentDay(s.shipment) + item_->shelfLifeDays);
            stock_.insert(++stockId_, godownId, itemId_, s.shipment, s.location, s.good, s.bad, localCost(s.shipment),
                          expiry);
            if (!item_->serialised) continue;
            const long inStock = std::min<long>(static_cast<long>(s.good), serialCap());
            for (long i = 0; i < inStock; ++i)
                serial_.insert(++serialId_, godownId, itemId_, serialNumber(), s.shipment, s.location, "S",
                               day(shipmentDay(s.shipment)), nullptr, nullptr);
        }
        serialSeq_ = 0;
    }

    World& w_;
    DemoRandom& r_;
    SqliteStatement detail_;
    SqliteStatement ledger_;
    SqliteStatement stock_;
    SqliteStatement serial_;
    SqliteStatement recovery_;

    Documents documents_;
    double linesPerPair_ = 0;
    long detailId_ = 0, ledgerId_ = 0, stockId_ = 0, serialId_ = 0, recoveryId_ = 0;

    // The pair being written.
    std::size_t godown_ = 0;
    long itemId_ = 0;
    const ItemFacts* item_ = nullptr;
    int home_ = 0;
    int serialsIssued_ = 0;
    long serialSeq_ = 0;
    std::vector<Slot> slots_;
    std::vector<Line> lines_;
    const Document* lineDoc_ = nullptr;  // the document the next ledger line belongs to
};

}  // namespace

void writeStock(World& w) { StockWriter(w).run(); }

}  // namespace quarnel::demo::world

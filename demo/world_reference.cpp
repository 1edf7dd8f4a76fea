// Company, currencies, departments, godowns, shops, locations, settings,
// categories, shipments and transaction kinds.
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "demo/demo_context.h"
#include "demo/world.h"

namespace quarnel::demo::world {
namespace {

constexpr int kCompany = kDemoCompanyId;

// Must run before `writeGodownsAndShops`, because it fills `w.departmentRate`, which gives each
// godown its currency rate.
void writeMoney(World& w) {
    w.db.prepare("INSERT INTO aCompanyMaster VALUES (?, ?, ?)").insert(kCompany, "Quarnel Demo Trading Co.", 1);

    struct Currency { int id; const char* name; const char* symbol; double buying; double selling; };
    // Every currency in use has its rate.
    const Currency currencies[] = {{1, "Rupee", "Rs", 1.0, 1.0},
                                   {2, "US Dollar", "$", 83.10, 83.50},
                                   {3, "Euro", "€", 89.90, 90.40},
                                   {4, "Dirham", "AED", 22.60, 22.75}};
    auto currency = w.db.prepare("INSERT INTO aCurrencyMaster VALUES (?, ?, ?, ?)");
    auto rate = w.db.prepare("INSERT INTO ExchangeRateDetail VALUES (?, ?, ?, ?, ?, ?)");
    for (const auto& c : currencies) {
        currency.insert(c.id, kCompany, c.name, c.symbol);
        // Every currency here has a positive selling rate, so each gets a rate row dated on the
        // first day. The row repeats the currency id as its own id.
        if (c.selling > 0) rate.insert(c.id, kCompany, c.id, w.dayText.front(), c.buying, c.selling);
    }

    struct Department { int id; const char* name; int currency; };
    const Department departments[] = {
        {1, "Central Stores", 1}, {2, "Imports", 2}, {3, "Projects", 4}, {4, "Retail Operations", 1}};
    auto department = w.db.prepare("INSERT INTO aDepartmentMaster VALUES (?, ?, ?, ?)");
    // The table is sized one past the department count so that department ids 1 to 4 index it
    // directly. Slot 0, and any department whose currency is not listed, stay at 1.0. Each
    // department takes its currency's selling rate: Projects uses currency 4 and gets 22.75.
    w.departmentRate.assign(std::size(departments) + 1, 1.0);
    for (const auto& d : departments) {
        department.insert(d.id, kCompany, d.name, d.currency);
        for (const auto& c : currencies)
            if (c.id == d.currency) w.departmentRate[static_cast<std::size_t>(d.id)] = c.selling;
    }

    // Vendor ids 1 to 3 are the range that purchase-return headers pick their vendor from.
    auto vendor = w.db.prepare("INSERT INTO aVendorMaster VALUES (?, ?, ?, ?)");
    vendor.insert(1, kCompany, "Acme Supplies", 1);
    vendor.insert(2, kCompany, "Harbour Traders", 2);
    vendor.insert(3, kCompany, "Rhein Handel GmbH", 3);

    auto account = w.db.prepare("INSERT INTO aAccountMaster VALUES (?, ?, ?, ?)");
    account.insert(1, kCompany, "Inventory Control", 1);
    account.insert(2, kCompany, "Import Purchases", 2);
    account.insert(3, kCompany, "Cash", 1);

    auto customer = w.db.prepare("INSERT INTO aCustomerMaster VALUES (?, ?, ?, ?)");
    customer.insert(1, kCompany, "Walk-in Customer", 1);
    customer.insert(2, kCompany, "Euro Projects Ltd", 3);

    // Aliases are off; switching Alias to 1 shows "Outlet" for "Shop" and
    // "Store" for "Godown".
    w.db.prepare("INSERT INTO aPackageSettings VALUES (?, ?, ?, ?)").insert(kCompany, "Inventory", 1, 0);
    // Alias 1 replaces "Shop" and alias 2 replaces "Godown".
    auto alias = w.db.prepare("INSERT INTO aAlias VALUES (?, ?)");
    alias.insert(1, "Outlet");
    alias.insert(2, "Store");

    auto distributor = w.db.prepare("INSERT INTO adistributormaster VALUES (?, ?, ?)");
    const char* distributors[] = {"Metro Distributors", "Coastal Agencies", "Hill Country Traders",
                                  "Prime Logistics"};
    // The bound of 4 matches the length of the names array.
    for (int i = 0; i < 4; ++i) distributor.insert(i + 1, distributors[i], kCompany);
}

// Location ids are numbered across all godowns, so godown 1 gets ids 1 to 7, godown 2 gets 8 to
// 12, and so on up to 20.
void writeGodownsAndShops(World& w) {
    struct GodownSpec {
        int id; const char* code; const char* name; int department; const char* address;
        std::vector<int> categories; std::vector<const char*> locations;
    };
    // Godown 5 stocks no category and holds nothing: the empty case.
    const std::vector<GodownSpec> specs = {
        {1, "CG", "Central Godown", 1, "12 Depot Road",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
         {"Rack A1", "Rack A2", "Rack B1", "Rack B2", "Bulk Store", "Cold Room", "Damaged Goods Bay"}},
        {2, "NG", "North Godown", 4, "88 Ridge Street",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 25, 26, 27, 28, 29, 30},
         {"Aisle 1", "Aisle 2", "Aisle 3", "Mezzanine", "Returns Cage"}},
        {3, "HB", "Harbour Bonded Godown", 2, "Berth 4, Harbour Estate",
         {2, 5, 17, 18, 19, 20, 21, 22, 23, 24},
         {"Bay 1", "Bay 2", "Container Yard", "Bonded Cage"}},
        {4, "PG", "Projects Godown", 3, "Site Office, Ring Road",
         {13, 14, 15, 16, 21, 22, 23, 24, 28},
         {"Shed A", "Shed B", "Open Yard", "Tool Room"}},
        {5, "TG", "Transit Godown", 1, "Gate 2, Depot Road", {}, {}},
    };

    auto godown = w.db.prepare("INSERT INTO aGodown VALUES (?, ?, ?, ?, ?, ?, 1)");
    auto mapping = w.db.prepare("INSERT INTO aGodownItemCategory VALUES (?, ?)");
    auto location = w.db.prepare("INSERT INTO LOiLocation VALUES (?, ?, ?, ?)");
    int locationId = 0;
    for (const auto& s : specs) {
        godown.insert(s.id, s.code, s.name, kCompany, s.department, s.address);
        // The godown inherits its department's rate; for example, the Harbour godown in Imports
        // gets 83.50.
        Godown info{s.id, s.name, w.departmentRate[static_cast<std::size_t>(s.department)], s.categories, {}, {}};
        for (int c : s.categories) mapping.insert(s.id, c);
        for (const char* name : s.locations) {
            location.insert(++locationId, name, kCompany, s.id);
            info.locations.push_back(locationId);
        }
        // Godown 5 is written to the database but kept out of `w.godowns`, so the stock writer
        // never plans documents or lines for it. That writer also draws locations from the kept
        // godowns.
        if (!info.categories.empty()) w.godowns.push_back(std::move(info));
    }

    const char* shopNames[] = {"City Centre Shop", "Lakeside Shop", "Market Road Shop",
                               "Airport Shop", "Station Shop", "Hilltop Shop"};
    auto shop = w.db.prepare("INSERT INTO aShops VALUES (?, ?, ?, ?, ?)");
    auto shopLocation = w.db.prepare("INSERT INTO LOsLocation VALUES (?, ?, ?, ?)");
    int shopLocationId = 0;
    // Six shops, all in department 4, each with two locations numbered 1 to 12 across the shops.
    for (int i = 0; i < 6; ++i) {
        shop.insert(i + 1, fmt::format("S{:02}", i + 1), shopNames[i], kCompany, 4);
        shopLocation.insert(++shopLocationId, "Front Shelf", kCompany, i + 1);
        shopLocation.insert(++shopLocationId, "Back Store", kCompany, i + 1);
        w.shops.push_back({i + 1, shopNames[i]});
    }

    // The demo godown has no default fetch column (the lookup then starts on
    // the description); godown 4 has a row whose value is null.
    auto setting = w.db.prepare("INSERT INTO loisettings VALUES (?, ?, ?, ?)");
    // There is one row for each of godowns 2, 3 and 4, and none for godowns 1 or 5.
    setting.insert(1, 2, "ItemCode", 0);
    setting.insert(2, 3, "Part_code", 1);
    setting.insert(3, 4, nullptr, 0);
}

// Must run before `writeItems`, which picks from `w.categories`.
void writeCategories(World& w) {
    w.categories = categorySpecs();
    auto category = w.db.prepare("INSERT INTO aItemCategory VALUES (?, ?, ?, ?, ?, 1)");
    for (const auto& c : w.categories) category.insert(c.id, c.code, c.name, c.description, kCompany);
}

// A consignment every fortnight; shipment 1 is the opening stock.
void writeShipments(World& w) {
    // Shipment 1 on day 0 comes before every day, so a search for the latest shipment on or before
    // a day always finds one.
    auto shipment = w.db.prepare("INSERT INTO aShipment VALUES (?, ?, ?, ?)");
    shipment.insert(1, "OPENING", w.dayText[0], "Opening stock");
    w.shipments.push_back({1, 0});
    // Consignments fall on day 10, 24, 38 and so on, up to `w.lastDay`, with ids in step.
    // `w.shipments` thus stays in day order with id equal to index + 1, which the stock writer's
    // shipment-day lookup depends on.
    for (int day = 10, id = 2; day <= w.lastDay; day += 14, ++id) {
        const std::string& date = w.dayText[static_cast<std::size_t>(day)];
        // The code takes characters 2 and 3 of the day's text plus the three-digit id.
        shipment.insert(id, fmt::format("SHP/{}/{:03}", date.substr(2, 2), id), date, "Consignment from head office");
        w.shipments.push_back({id, day});
    }
}

// The opening stock has no header table and interface 0, which is stored as null. Four kinds share
// the write-off header table, and AT and AI share interface 1005.
void writeTransactionKinds(World& w) {
    struct Kind { const char* type; const char* name; const char* table; const char* prefix; int interfaceId; };
    const Kind kinds[] = {
        {"OPN", "Opening Stock", nullptr, "OPENING", 0},
        {"GA", "Goods Arrival", "LOiArrivalHeader", "GA", 1001},
        {"DS", "Despatch To Shop", "MEiDespatchToShopheader", "DS", 1002},
        {"SW", "Stock Write Off", "LoiwriteoffHeader", "SW", 1003},
        {"PR", "Purchase Return", "LoiwriteoffHeader", "PR", 1004},
        {"AT", "Asset Transfer", "LoiwriteoffHeader", "AT", 1005},
        {"AI", "Asset Issue", "LoiwriteoffHeader", "AI", 1005},
        {"GT", "Despatch To Godown", "MEiGodownTransferheader", "GT", 1006},
        {"SV", "Stock Verification", "loiStockVerificationHeader", "SV", 1007},
        {"DC", "Damage Clearing", "LOiDamageClearingHeader", "DC", 1008},
        {"SD", "Special Despatch To Shop", "MEiSpecialDespatchToShopheader", "SD", 1009},
        {"IS", "Item Split", "LoiItemSplitHeader", "IS", 1010},
        {"SR", "Stock Recovery", "loiStockRecovery", "SR", 1011},
    };
    auto kind = w.db.prepare("INSERT INTO aTransactionType VALUES (?, ?, ?, ?, ?)");
    for (const auto& k : kinds) {
        kind.insert(k.type, k.name, k.table, k.prefix,
                    k.interfaceId ? std::optional<int>(k.interfaceId) : std::nullopt);
    }
}

}  // namespace

// The spread runs from -10 to +10 percent and depends only on the two ids, so a pair always gets
// the same cost. For item 1 and shipment 1: 31 + 17 = 48, 48 % 21 = 6, giving a spread of -4. A
// cost of 50 then becomes 50 × 96 / 100 = 48.00.
double shipmentCost(const ItemFacts& item, int itemId, int shipmentId) {
    const int spread = static_cast<int>((static_cast<long>(itemId) * 31 + shipmentId * 17) % 21) - 10;
    return std::round(item.cost * (100.0 + spread)) / 100.0;
}

// The id is zero-padded to six digits, as in "GA/000042". Larger ids simply widen the number.
std::string documentNumber(const char* prefix, long id) { return fmt::format("{}/{:06}", prefix, id); }

// Money must come before godowns, since godowns read `w.departmentRate`. Categories must be in
// place before items are written.
void writeReferenceData(World& w) {
    writeMoney(w);
    writeCategories(w);
    writeGodownsAndShops(w);
    writeShipments(w);
    writeTransactionKinds(w);
}

}  // namespace quarnel::demo::world

#pragma once
// Internal to the generator: the facts the stages share. Each stage writes its
// tables through the open file and leaves what later stages need here.
#include <string>
#include <vector>

#include "demo/generator.h"
#include "demo/random.h"
#include "demo/sqlite_file.h"

namespace quarnel::demo::world {

struct CategorySpec {
    int id;
    const char* code;
    const char* name;
    const char* description;
    std::vector<const char*> nouns;  // what the items of the category are called
    const char* unit;
    bool expires;
    bool serialised;
    double price;  // typical cost price
};

struct StaffMember {
    int userId;
    std::string fullName;
};

struct Godown {
    int id;
    std::string name;
    double currencyRate;  // selling rate of its department's currency: its prices are in that currency
    std::vector<int> categories;
    std::vector<int> locations;
    std::vector<StaffMember> staff;  // the users who sign documents here
};

struct Shop {
    int id;
    std::string name;
};

struct Shipment {
    int id;
    int day;
};

// What the stock stage needs to know of an item (kept small: there may be a
// million of them).
struct ItemFacts {
    int categoryId;
    float cost;
    short shelfLifeDays;  // 0: does not expire
    bool serialised;
};

struct World {
    World(SqliteFile& file, const DemoOptions& opts) : db(file), options(opts), random(opts.seed) {}

    SqliteFile& db;
    DemoOptions options;
    DemoRandom random;

    // ISO date of day index 0 (the history start) onwards, two years past the
    // process date so that expiry dates can be written from it too.
    std::vector<std::string> dayText;
    int lastDay = 0;  // the process date's index

    std::vector<CategorySpec> categories;
    std::vector<Godown> godowns;  // only the godowns that stock categories
    std::vector<Shop> shops;
    std::vector<Shipment> shipments;  // by date; shipment 1 is the opening stock
    std::vector<ItemFacts> items;     // item id = index + 1
    std::vector<int> auditUsers;      // users whose sessions are audited
    std::vector<double> departmentRate;  // by department id: selling rate of its currency
};

// Company, money, godowns, shops, locations, settings, categories, shipments
// and the kinds of transactions.
void writeReferenceData(World& w);
// Users, interfaces, user rights, the report catalogue and report rights.
void writeUsersAndCatalogue(World& w);
void writeItems(World& w);
// Documents, the ledger, stock by shipment and location, serial numbers.
void writeStock(World& w);
void writeUserAudit(World& w);
// A few known disagreements between stock figure, bin card and shipment
// balances in the demo godown (only when the options ask for them).
void plantStockDisagreements(World& w);

// The item categories (30 of them) and which godowns stock them.
std::vector<CategorySpec> categorySpecs();

// The cost price of an item in a shipment: shipments differ a little.
double shipmentCost(const ItemFacts& item, int itemId, int shipmentId);
// "GA/000123": the document numbers of every transaction kind.
std::string documentNumber(const char* prefix, long id);

}  // namespace quarnel::demo::world

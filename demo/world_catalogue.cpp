// Users, the suite's windows and the users' rights in them, and the report
// catalogue with the users' report rights.
#include <cassert>
#include <string>
#include <vector>

#include "catalogue/report_row.h"
#include "demo/demo_context.h"
#include "demo/world.h"

namespace quarnel::demo::world {
namespace {

constexpr int kCompany = kDemoCompanyId;

struct User {
    int id;
    const char* login;
    const char* fullName;  // null: a user whose name was never entered
    int godown;
    const char* designation;
};

// User 1 is the demo user; user 2 has no report rights; user 3's name holds an
// apostrophe; user 4 has no full name.
const std::vector<User>& users() {
    static const std::vector<User> list = {
        {kDemoUserId, "kmenon", "Kiran Menon", 1, "Godown Manager"},
        {kDemoUserWithoutRightsId, "guest", "Guest Viewer", 1, "Visitor"},
        {kDemoApostropheUserId, "adsouza", "Anita D'Souza", 1, "Storekeeper"},
        {4, "tempstaff", nullptr, 1, "Temporary Staff"},
        {5, "mpillai", "Meera Pillai", 2, "Godown Manager"},
        {6, "jweiss", "Jürgen Weiß", 3, "Customs Clerk"},
        {7, "fnoor", "Fatima Noor", 3, "Godown Manager"},
        {8, "cwei", "Chen Wei", 4, "Site Storekeeper"},
        {9, "lsantos", "Lucia Santos", 1, "Stock Auditor"},
    };
    return list;
}

struct Interface { int id; const char* name; const char* module; int prefixNeeded; const char* prefix; };

const std::vector<Interface>& interfaces() {
    static const std::vector<Interface> list = {
        {1001, "Goods Arrival", "inv", 1, "GA"},
        {1002, "Despatch To Shop", "inv", 1, "DS"},
        {1003, "Stock Write Off", "inv", 1, "SW"},
        {1004, "Purchase Return", "inv", 1, "PR"},
        {1005, "Asset Transfer", "inv", 1, "AT"},
        {1006, "Despatch To Godown", "inv", 1, "GT"},
        {1007, "Stock Verification", "inv", 1, "SV"},
        {1008, "Damage Clearing", "inv", 1, "DC"},
        {1009, "Special Despatch To Shop", "inv", 1, "SD"},
        {1010, "Item Split", "inv", 1, "IS"},
        {1011, "Stock Recovery", "inv", 1, "SR"},
        {1012, "Inventory Reports", "inv", 0, nullptr},
        {1101, "Item Master", "invadm", 1, "IM"},
        {1102, "Godown Settings", "invadm", 0, nullptr},
        {1103, "Local User Rights", "invadm", 0, nullptr},
        {2001, "Sales Invoice", "pos", 1, "SI"},
        {2002, "Sales Return", "pos", 1, "SRT"},
    };
    return list;
}

void writeUsers(World& w) {
    auto user = w.db.prepare("INSERT INTO lousers VALUES (?, ?, ?, ?, ?, ?, 1)");
    for (const auto& u : users()) {
        user.insert(u.id, u.login, u.fullName, u.godown,
                    kCompany, u.designation);
        if (u.id == kDemoUserWithoutRightsId) continue;
        w.auditUsers.push_back(u.id);
        // Staff with a name sign the documents of their godown.
        for (auto& g : w.godowns)
            if (g.id == u.godown && u.fullName) g.staff.push_back({u.id, u.fullName});
    }

    auto iface = w.db.prepare("INSERT INTO aInterface VALUES (?, ?, ?, ?, ?)");
    for (const auto& i : interfaces()) {
        iface.insert(i.id, i.name, i.module, i.prefixNeeded,
                     i.prefix);
    }

    // Every user may view the inventory windows of their godown; what else
    // they may do varies.
    auto right = w.db.prepare("INSERT INTO loiUserRights VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)");
    int rightId = 0;
    for (const auto& u : users()) {
        if (u.id == kDemoUserWithoutRightsId) continue;
        for (const auto& i : interfaces()) {
            if (std::string_view(i.module) == "pos" || (u.id != kDemoUserId && w.random.chance(0.3))) continue;
            const bool manager = std::string_view(u.designation) == "Godown Manager" || u.id == kDemoUserId;
            right.insert(++rightId, u.id, i.id, u.godown, 1, manager ? 1 : w.random.below(2), manager ? 1 : 0,
                         w.random.below(2));
        }
    }
}

struct Category { int header; int detail; const char* name; const char* key; };
struct Report { std::string key; std::string name; std::string categoryKey; int active; };

// Category header 2 is the inventory's. "TRANS" holds the transaction kinds;
// "Oth" is a key the criteria panel knows as a plain category; "ARCHIVE" holds
// only an inactive report, so it never shows.
const std::vector<Category>& categories() {
    static const std::vector<Category> list = {
        {2, 1, "Transactions", "TRANS"},
        {2, 2, "Stock Reports", "STOCK"},
        {2, 3, "Movement Reports", "MOVE"},
        {2, 4, "Analysis Reports", "ANALYSIS"},
        {2, 5, "Other Reports", "Oth"},
        {2, 6, "Archived Reports", "ARCHIVE"},
        {1, 1, "Sales", "SALES"},
    };
    return list;
}

// The catalogue's reports as the suite registers them (names hold "Shop" and
// "Godown", so that alias mode shows; "Item Recovery at the godown" writes it
// in lower case, which aliases leave alone), then two that are no report of
// the component: an inactive one, and one of another module.
const std::vector<Report>& reports() {
    static const std::vector<Report> list = [] {
        std::vector<Report> out;
        for (const catalogue::ReportRow& row : catalogue::rows()) {
            if (row.kind != catalogue::RowKind::Report) continue;
            assert(!row.title.empty() && !row.category.empty());
            out.push_back({std::string(row.key), std::string(row.title), std::string(row.category), 1});
        }
        out.push_back({"RoomStock", "Room Stock Register", "ARCHIVE", 0});
        out.push_back({"DailySales", "Daily Sales Summary", "SALES", 1});
        return out;
    }();
    return list;
}

const Category& categoryOf(const Report& r) {
    for (const auto& c : categories())
        if (c.key == r.categoryKey) return c;
    return categories().front();
}

// Which reports a user may run: the demo user and the managers everything,
// the storekeeper the transactions and stock reports, the auditor the
// analyses; the guest nothing.
bool mayRun(const User& u, const Report& r) {
    const std::string_view category = r.categoryKey;
    if (u.id == kDemoUserWithoutRightsId) return false;
    if (u.id == kDemoApostropheUserId) return category == "TRANS" || category == "STOCK";
    if (u.id == 9) return category == "ANALYSIS" || category == "MOVE";
    return true;
}

void writeCatalogue(World& w) {
    auto header = w.db.prepare("INSERT INTO reportcategoryheader VALUES (?, ?)");
    header.insert(1, "Point of Sale Reports");
    header.insert(2, "Inventory Reports");
    header.insert(3, "Accounts Reports");

    auto detail = w.db.prepare("INSERT INTO reportcategorydetail VALUES (?, ?, ?, ?)");
    for (const auto& c : categories()) detail.insert(c.header, c.detail, c.name, c.key);

    auto report = w.db.prepare("INSERT INTO areports VALUES (?, ?, ?, ?, ?, ?)");
    auto right = w.db.prepare("INSERT INTO aloreportrights VALUES (?, ?, ?, ?, ?)");
    int reportId = 0;
    int rightId = 0;
    for (const auto& r : reports()) {
        const Category& c = categoryOf(r);
        report.insert(++reportId, r.name, r.key, c.header, c.detail, r.active);
        const char* module = c.header == 2 ? "inv" : "pos";
        for (const auto& u : users())
            if (mayRun(u, r)) right.insert(++rightId, reportId, module, u.id, kCompany);
    }
}

}  // namespace

void writeUsersAndCatalogue(World& w) {
    writeUsers(w);
    writeCatalogue(w);
}

}  // namespace quarnel::demo::world

// User audit: the sessions of the users in the suite's windows over the last
// half year, with what they did in each.
#include <algorithm>

#include <fmt/format.h>

#include "demo/world.h"

namespace quarnel::demo::world {
namespace {

// Sessions are written from 180 days before the process date through the process date itself, 181
// days in all.
constexpr int kAuditDays = 180;
const std::vector<int> kInterfaces = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008,
                                      1009, 1010, 1011, 1012, 1101, 1102, 1103};
const std::vector<const char*> kActions = {"Add", "Edit", "View", "Print", "Cancel"};
const std::vector<const char*> kMachines = {"GODOWN-PC01", "GODOWN-PC02", "STORE-LAPTOP", "OFFICE-PC"};

// Formats a date plus minutes past midnight as a timestamp; the seconds come from the minutes. For
// 545 minutes: 09:05, and 545 * 7 = 3815, which mod 60 gives 35 seconds.
std::string timeOfDay(const std::string& date, int minutes) {
    return fmt::format("{} {:02}:{:02}:{:02}", date, minutes / 60, minutes % 60, (minutes * 7) % 60);
}

}  // namespace

void writeUserAudit(World& w) {
    auto& r = w.random;
    auto users = w.db.prepare("SELECT userid, fullname, godownid FROM lousers ORDER BY userid");
    struct AuditedUser { long id; std::optional<std::string> name; long godown; };
    std::vector<AuditedUser> audited;
    while (users.step()) {
        const long id = users.integer(0);
        // Only users the catalogue stage put in auditUsers get sessions, so that stage must run
        // first.
        if (std::find(w.auditUsers.begin(), w.auditUsers.end(), id) == w.auditUsers.end()) continue;
        // A user without a full name keeps a null name in the audit header.
        audited.push_back({id, users.isNull(1) ? std::nullopt : std::optional(users.text(1)), users.integer(2)});
    }

    auto header = w.db.prepare("INSERT INTO loiUserAuditHeader VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    auto detail = w.db.prepare("INSERT INTO loiUserAuditDetail VALUES (?, ?, ?, ?, ?)");
    long sessionId = 0;
    long actionId = 0;
    for (int day = w.lastDay - kAuditDays; day <= w.lastDay; ++day) {
        const std::string& date = w.dayText[static_cast<std::size_t>(day)];
        // Reads dayText at lastDay + 1, which exists because the dates run two years past the
        // process date.
        const std::string& nextDate = w.dayText[static_cast<std::size_t>(day + 1)];
        for (const auto& u : audited) {
            for (long n = r.below(4); n > 0; --n) {
                const int start = static_cast<int>(r.between(8 * 60, 18 * 60));
                // A few sessions run past midnight.
                const bool overnight = r.chance(0.02);
                // An overnight session ends in the first two hours of the next date; the others
                // end some minutes after their start on the same date.
                const int end = overnight ? static_cast<int>(r.between(0, 120)) : start + static_cast<int>(r.between(5, 240));
                const long id = ++sessionId;
                header.insert(id, u.id, u.name, u.godown, r.pick(kInterfaces), timeOfDay(date, start),
                              timeOfDay(overnight ? nextDate : date, std::min(end, 23 * 60 + 59)), r.pick(kMachines));
                // a counts down, so the first action written is the latest: with three actions the
                // times are start + 9, + 6 and + 3 minutes, all on the session's start date.
                for (long a = r.below(4); a > 0; --a)
                    detail.insert(++actionId, id, r.pick(kActions),
                                  fmt::format("DOC/{:06}", r.between(1, 5000)),
                                  timeOfDay(date, std::min(start + static_cast<int>(a) * 3, 23 * 60 + 59)));
            }
        }
    }
}

}  // namespace quarnel::demo::world

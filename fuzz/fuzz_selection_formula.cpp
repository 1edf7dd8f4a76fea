// Selection formulas from anywhere: the translator either refuses one with a
// QuarnelError or gives SQL that SQLite prepares, with exactly one marker per
// bound value (so no literal ever became SQL).
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/error.h"
#include "engine/definitions/selection_formula.h"

using namespace quarnel;
using namespace quarnel::engine;

namespace {

sqlite3* database() {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        sqlite3_exec(d, "CREATE TABLE t (id INTEGER, qty REAL, name TEXT, day TEXT, at TEXT, active INTEGER)", nullptr,
                     nullptr, nullptr);
        return d;
    }();
    return db;
}

const FieldCatalog& catalog() {
    static const FieldCatalog c = [] {
        FieldCatalog f;
        f.add({"t.id", "t.id", FieldType::Integer});
        f.add({"t.qty", "t.qty * 2", FieldType::Number});
        f.add({"t.name", "t.name", FieldType::Text});
        f.add({"t.day", "t.day", FieldType::Date});
        f.add({"t.at", "t.at", FieldType::DateTime});
        f.add({"t.active", "t.active", FieldType::Boolean});
        return f;
    }();
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view formula(reinterpret_cast<const char*>(data), size);
    SqlFragment condition;
    try {
        condition = translateSelectionFormula(formula, catalog());
    } catch (const QuarnelError&) {
        return 0;
    }
    if (condition.sql.empty()) return 0;
    const std::string sql = "SELECT 1 FROM t WHERE " + condition.sql;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database(), sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        std::abort();  // the translator wrote SQL that does not prepare
    }
    const int markers = sqlite3_bind_parameter_count(statement);
    sqlite3_finalize(statement);
    if (markers != static_cast<int>(condition.params.size())) std::abort();
    return 0;
}

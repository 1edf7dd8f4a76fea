#include "demo/generator.h"

#include <charconv>
#include <filesystem>
#include <unistd.h>

#include <fmt/format.h>

#include "common/error.h"
#include "demo/demo_context.h"
#include "demo/schema_files.h"
#include "demo/world.h"

namespace quarnel::demo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSource = "quarnel demo-db";
constexpr long kFileAlreadyExists = 58;  // the platform's "File already exists"
// Raise when the generator's output changes for the same options.
constexpr const char* kGeneratorVersion = "quarnel-demo 3";
// Expiry dates reach this far past the process date.
constexpr int kDaysAfterProcessDate = 800;

// FNV-1a: a stable fingerprint of the schema text (std::hash is not stable
// across library versions).
std::uint64_t fingerprint(std::string_view text, std::uint64_t hash = 0xcbf29ce484222325ULL) {
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}

void fillDays(world::World& w) {
    DateTime date = kDemoHistoryStart;
    for (int i = 0;; ++i, date = date.addDays(1)) {
        w.dayText.push_back(date.isoDate());
        if (date == kDemoProcessDate) {
            w.lastDay = i;
            break;
        }
    }
    for (int i = 0; i < kDaysAfterProcessDate; ++i) w.dayText.push_back((date = date.addDays(1)).isoDate());
}

void writeInfo(SqliteFile& db, const DemoOptions& options) {
    auto info = db.prepare("INSERT INTO demo_info VALUES (?, ?)");
    info.insert("generator", generatorStamp());
    info.insert("seed", std::to_string(options.seed));
    info.insert("items", std::to_string(options.items));
    info.insert("movements", std::to_string(options.movements));
    info.insert("company", std::to_string(kDemoCompanyId));
    info.insert("user", std::to_string(kDemoUserId));
    info.insert("godown", std::to_string(kDemoGodownId));
    info.insert("processdate", kDemoProcessDate.isoDate());
    info.insert("historystart", kDemoHistoryStart.isoDate());
}

// Writes the whole database into a new file. Speed matters for the large
// size: no journal, one transaction, indexes built once after the data.
void generateInto(const std::string& path, const DemoOptions& options) {
    const SchemaFiles& schema = schemaFiles();
    SqliteFile db(path, SqliteFile::Mode::Create);
    // A small page cache on purpose: appends need little, and the index
    // builds sort in cache-sized runs, which are far faster when they fit the
    // processor's caches (a 256 MB cache made the ledger's index five times
    // slower). Sort runs go to temporary files: SQLite's in-memory temporary
    // files are slow at this size.
    db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE;"
            "PRAGMA cache_size=-8192;");
    db.exec(schema.tables);
    db.exec("BEGIN");
    world::World w(db, options);
    fillDays(w);
    writeInfo(db, options);
    world::writeReferenceData(w);
    world::writeUsersAndCatalogue(w);
    world::writeItems(w);
    world::writeStock(w);
    world::writeUserAudit(w);
    db.exec("COMMIT");
    db.exec(schema.indexes);
    db.exec(schema.views);
    db.exec("PRAGMA analysis_limit=400; ANALYZE;");
}

}  // namespace

DemoOptions optionsForSize(std::string_view size) {
    if (size == "small") return DemoOptions{};
    if (size == "large") return DemoOptions{1, 1'000'000, 10'000'000};
    long items = 0;
    const auto [end, ec] = std::from_chars(size.data(), size.data() + size.size(), items);
    if (ec != std::errc() || end != size.data() + size.size() || items < 1 || items > 10'000'000)
        throw QuarnelError(errnum::InvalidProcedureCall, kSource,
                           fmt::format("--size must be small, large or a number of items from 1 to 10000000, not '{}'",
                                       size));
    return DemoOptions{1, items, items * 10};
}

const std::string& generatorStamp() {
    static const std::string stamp = [] {
        const SchemaFiles& schema = schemaFiles();
        const auto hash = fingerprint(schema.views, fingerprint(schema.indexes, fingerprint(schema.tables)));
        return fmt::format("{}; schema {:016x}", kGeneratorVersion, hash);
    }();
    return stamp;
}

std::string storedGeneratorStamp(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return {};
    try {
        SqliteFile db(path, SqliteFile::Mode::ReadOnly);
        auto query = db.prepare("SELECT InfoValue FROM demo_info WHERE InfoKey = 'generator'");
        return query.step() ? query.text(0) : std::string();
    } catch (const QuarnelError&) {
        return {};
    }
}

// A name no other process uses, beside the target so that the rename stays
// on one file system.
std::string temporaryDemoPath(const std::string& path) { return fmt::format("{}.tmp-{}", path, ::getpid()); }

void writeDemoDatabase(const std::string& path, const DemoOptions& options, bool overwrite) {
    std::error_code ec;
    if (fs::is_directory(path, ec))
        throw QuarnelError(errnum::PathNotFound, kSource, path + " is a folder, not a database file");
    if (fs::exists(path, ec) && !overwrite)
        throw QuarnelError(kFileAlreadyExists, kSource, path + " already exists (use --force to replace it)");
    const fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec)
            throw QuarnelError(errnum::PathNotFound, kSource,
                               fmt::format("cannot create {}: {}", target.parent_path().string(), ec.message()));
    }
    const std::string temporary = temporaryDemoPath(path);
    fs::remove(temporary, ec);
    try {
        generateInto(temporary, options);
        fs::rename(temporary, target);
    } catch (const fs::filesystem_error& e) {
        fs::remove(temporary, ec);
        throw QuarnelError(errnum::PathNotFound, kSource, fmt::format("cannot write {}: {}", path, e.code().message()));
    } catch (...) {
        fs::remove(temporary, ec);
        throw;
    }
}

}  // namespace quarnel::demo

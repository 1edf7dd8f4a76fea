/*
 * Makes SQLite compare and match text by the suite's rules. collate wraps compareText as a
 * collation callback, and like wraps likeText as the SQL LIKE function. registerTextRules installs
 * both on one connection as NOCASE and like, so it must run on each connection.
 */
#include "db/sqlite_text_rules.h"

#include <sqlite3.h>

#include <string_view>

#include "common/text_compare.h"

namespace quarnel::db {

namespace {

int collate(void*, int aBytes, const void* a, int bBytes, const void* b) {
    // SQLite passes lengths, not terminated strings, so each side is viewed by its byte count, and
    // compareText's sign becomes the order.
    return compareText(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(aBytes)),
                       std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(bBytes)));
}

std::string_view textArgument(sqlite3_value* v) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    // The text is fetched before its byte count so that the count is of the UTF-8 form, and braced
    // initializers run left to right.
    return {bytes ? bytes : "", static_cast<std::size_t>(sqlite3_value_bytes(v))};
}

// like(pattern, text [, escape]): SQLite hands "text LIKE pattern" to it
// with the pattern first.
void like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        // Returning without setting a result leaves the call's value NULL.
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return;  // NULL, as SQL's LIKE gives
    }
    const std::string_view pattern = textArgument(argv[0]);
    if (pattern.size() > 50000) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    char32_t escape = 0;
    // Any zero from onlyCharacter is taken as the escape not being exactly one character.
    if (argc == 3 && (escape = onlyCharacter(textArgument(argv[2]))) == 0) {
        sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        return;
    }
    sqlite3_result_int(ctx, likeText(textArgument(argv[1]), pattern, escape) ? 1 : 0);
}

}  // namespace

int registerTextRules(sqlite3* db) {
    int rc = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, collate, nullptr);
    constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // Each step runs only after the previous one succeeded, so the first failing code is returned;
    // both arities are needed because LIKE with ESCAPE calls the three-argument form.
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "like", 2, kFlags, nullptr, like, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "like", 3, kFlags, nullptr, like, nullptr, nullptr, nullptr);
    return rc;
}

}  // namespace quarnel::db

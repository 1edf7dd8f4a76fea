#pragma once
// The demo database generator: a coherent, deterministic small world of one
// company (godowns, shops, items, stock, two years of movements and documents,
// users, rights and the report catalogue). The same options always give the
// same database.
#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel::demo {

struct DemoOptions {
    std::uint64_t seed = 1;
    long items = 3000;
    long movements = 30000;  // ledger lines, opening stock included
    // A few items of the demo godown whose stock figure, bin card and
    // shipment balances disagree, for the stock consistency check to find.
    bool plantDisagreements = false;
};

// "small" (3,000 items, 30,000 movements), "large" (1,000,000 items,
// 10,000,000 movements) or a number of items (with ten movements per item).
// Anything else: QuarnelError naming the text.
DemoOptions optionsForSize(std::string_view size);

// Identifies the generator and its schema; stored in demo_info under
// "generator", so a cached database made by another version is recognised.
const std::string& generatorStamp();

// Generates into a temporary file beside path and renames it into place at the
// end, so an interrupted run leaves no half-written database. An existing file
// at path is replaced only when overwrite is true (otherwise: QuarnelError).
void writeDemoDatabase(const std::string& path, const DemoOptions& options, bool overwrite);

// The temporary file writeDemoDatabase writes before the rename (one name per
// process and target), so that a signal handler can remove it.
std::string temporaryDemoPath(const std::string& path);

// The generator stamp stored in the database file, or "" when the file is not
// a demo database (or cannot be read).
std::string storedGeneratorStamp(const std::string& path);

}  // namespace quarnel::demo

// quarnel fetch: opens the item lookup window over the report window as its
// item button does, fetches, sorts, searches and optionally takes the current
// row, and prints the statement, the grid, the current row, the report
// window's cboItem and what was reported.
#include <algorithm>
#include <cctype>
#include <iostream>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "app/quarnel/commands.h"
#include "app/quarnel/driver.h"
#include "common/error.h"
#include "fetch/frm_fetch.h"
#include "forms/flex_grid.h"
#include "reportwindow/frmnewreport.h"

namespace quarnel::app {
namespace {

using forms::Control;

// Source name on the errors this command raises.
constexpr const char* kDriver = "quarnel fetch";

// The report window's context, then the lookup's fetch, sort and search entries and what to print.
// limit defaults to 50 rows.
struct FetchOptions {
    ContextOptions context;
    std::string on;
    std::string text;
    std::string sort;
    bool descending = false;
    std::string searchOn;
    std::string search;
    bool take = false;
    int limit = 50;
    bool json = false;
};

// Chooses the entry of that exact text, as a user's click does.
void choose(Control& combo, const std::string& entry) {
    // Matches the entry text exactly, case included, and chooses the first match.
    for (int i = 0; i < combo.listCount(); ++i)
        if (combo.listText(i) == entry) return combo.setListIndex(i);
    // With no match, the error lists every entry the combo holds, so the caller can see the
    // spelling it expects.
    std::vector<std::string> known;
    for (const auto& e : combo.entries()) known.push_back(e.text);
    throw QuarnelError(errnum::InvalidProcedureCall, kDriver,
                       fmt::format("{} has no entry '{}' (entries: {})", combo.name(), entry, fmt::join(known, ", ")));
}

// A key released in a control after its text was typed or pasted.
void releaseKey(Control& control, const std::string& typed) {
    const unsigned char last = typed.empty() ? 0 : static_cast<unsigned char>(typed.back());
    // The key code is the last typed character upper-cased when it is an ASCII letter or digit,
    // else 0. "ab3" sends '3'; an empty text or a final non-ASCII byte sends 0.
    int code = std::isalnum(last) && last < 0x80 ? std::toupper(last) : 0;
    // Focus is noted before the handler runs; a control without an onKeyUp handler gets nothing.
    control.form().noteFocus(&control);
    if (control.onKeyUp) control.onKeyUp(code, 0);
}

// A copy of the lookup grid: the header from row 0, rowcount counting every row below it, and rows
// holding only the first limit of them.
struct GridView {
    std::vector<std::string> header;
    int rowcount = 0;
    std::vector<std::vector<std::string>> rows;
    int currentRow = 0;
};

GridView viewOf(const forms::FlexGrid& g, int limit) {
    GridView v;
    // A grid with no rows has no header.
    for (int c = 0; c < g.cols && g.rows > 0; ++c) v.header.emplace_back(forms::trimBlanks(g.at(0, c)));
    // With 120 grid rows and limit 50, rowcount is 119 and rows 1 to 50 are shown; a limit of 0
    // shows none.
    v.rowcount = std::max(g.rows - 1, 0);
    for (int r = 1; r < g.rows && r <= limit; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < g.cols; ++c) row.push_back(g.at(r, c));
        v.rows.push_back(std::move(row));
    }
    v.currentRow = g.row;
    return v;
}

// Keys in the order the output is documented in.
using OrderedJson = nlohmann::ordered_json;

OrderedJson itemComboJson(const Control& combo) {
    OrderedJson entries = OrderedJson::array();
    for (const auto& e : combo.entries()) entries.push_back({{"text", e.text}, {"itemdata", e.itemData}});
    // The chosen index goes beside every entry in combo order with its itemdata.
    return {{"listindex", combo.listIndex()}, {"entries", std::move(entries)}};
}

std::string itemComboText(const Control& combo) {
    std::string out = fmt::format("cboItem: listindex {}, {} entries\n", combo.listIndex(), combo.listCount());
    for (const auto& e : combo.entries()) out += fmt::format("  \"{}\" ({})\n", e.text, e.itemData);
    return out;
}

int runFetch(const FetchOptions& o) {
    Session session(o.context);
    session.act();
    auto& report = session.window();
    // After the session acts, the report window's item button is clicked as a user would click it,
    // which is what opens the lookup window.
    report.cmdBarcode_Click();
    auto& lookup = fetch::itemLookupWindow();
    // If the button did not load the lookup window, there is nothing to drive.
    if (!lookup.loaded()) {
        throw QuarnelError(errnum::InvalidProcedureCall, kDriver, "the item lookup window did not open");
    }

    // The fetch entry is chosen before the text is entered, because the Enter below fetches on it.
    choose(lookup["cboFetch"], o.on);
    // Pasted, so an apostrophe stays; then Enter fetches.
    Control& box = lookup["txtFetch"];
    box.setText(o.text);
    // Focus goes to the text box so the Enter key below is sent with it focused.
    lookup.noteFocus(&box);
    box.sendKey(forms::keys::Enter);

    // Descending is set before the sort entry is chosen, so it is already in place when the choice
    // is made.
    if (o.descending) lookup["optDescend"].click();
    if (!o.sort.empty()) choose(lookup["cboColNames"], o.sort);
    if (!o.searchOn.empty()) {
        choose(lookup["cboSearch"], o.searchOn);
        Control& search = lookup["txtsearch"];
        search.setText(o.search);
        // Setting the text alone fires no handler; the key release that follows runs the search
        // box's key-up handler.
        releaseKey(search, o.search);
    }

    // The grid and the statement are read before OK, which may close the window.
    const GridView grid = viewOf(lookup.grid(), o.limit);
    const std::string statement = lookup.fetchStatement;
    if (o.take) lookup["CmdOk"].click();
    // OK may already have unloaded the lookup; otherwise it is closed here before cboItem is read.
    if (lookup.loaded()) lookup.unload();
    const Control& item = report["cboItem"];

    if (o.json) {
        // messagesJson and errorsJson give plain json. Dumping and reparsing them makes
        // ordered_json that fits this object.
        OrderedJson out{
            {"statement", statement},
            {"grid", {{"header", grid.header}, {"rowcount", grid.rowcount}, {"rows", grid.rows}}},
            {"current_row", grid.currentRow},
            {"cboItem", itemComboJson(item)},
            {"messages", OrderedJson::parse(messagesJson(session.host().messages).dump())},
            {"errors", OrderedJson::parse(errorsJson(session.errors()).dump())},
        };
        std::cout << out.dump(2) << "\n";
        return 0;
    }
    std::string out = fmt::format("statement: {}\n", statement.empty() ? "(none)" : statement);
    out += fmt::format("grid: {} rows below the header, {} shown\n", grid.rowcount, grid.rows.size());
    out += fmt::format("  header: \"{}\"\n", fmt::join(grid.header, "\" | \""));
    for (std::size_t r = 0; r < grid.rows.size(); ++r)
        out += fmt::format("  {:>5}: \"{}\"\n", r + 1, fmt::join(grid.rows[r], "\" | \""));
    out += fmt::format("current row: {}\n", grid.currentRow);
    std::cout << out << itemComboText(item) << messagesText(session.host().messages) << errorsText(session.errors());
    return 0;
}

const RegisterCommand registerFetch{{[](CLI::App& app) -> std::function<int()> {
    auto options = std::make_shared<FetchOptions>();
    CLI::App* cmd = app.add_subcommand("fetch", "Open the item lookup window headlessly, fetch, sort, search, take");
    addContextOptions(*cmd, options->context);
    cmd->add_option("--on", options->on, "fetch entry: ItemCode, ItemDescription, Brand, ModelNo or Part_code")
        ->required();
    cmd->add_option("--text", options->text, "text to fetch on (pasted, then Enter)")->required();
    cmd->add_option("--sort", options->sort,
                    "sort entry: ItemCode, ItemDescription, \"ItemCode,ItemDescription\" or Part_Code");
    cmd->add_flag("--descending", options->descending, "sort descending (clicks Descending first)");
    auto* searchOn = cmd->add_option("--search-on", options->searchOn,
                                     "search entry: ItemCode, ItemDescription, Brand, ModelNo or Part_Code");
    auto* search = cmd->add_option("--search", options->search, "text to search for incrementally");
    // --search-on and --search each need the other.
    searchOn->needs(search);
    search->needs(searchOn);
    cmd->add_flag("--take", options->take, "take the current row into cboItem (OK)");
    const CLI::Validator rowCount(
        [](const std::string& v) {
            // Digits only and fewer than ten of them, so the value fits an int. Returning an empty
            // string tells CLI11 the value passed.
            const bool whole = !v.empty() && v.size() < 10 && v.find_first_not_of("0123456789") == std::string::npos;
            return whole ? std::string() : "wants a whole number of rows, not '" + v + "'";
        },
        "N");
    cmd->add_option("--limit", options->limit, "grid rows to show (default 50)")->check(rowCount);
    cmd->add_flag("--json", options->json, "print one JSON object");
    return [options] { return runFetch(*options); };
}}};

}  // namespace
}  // namespace quarnel::app

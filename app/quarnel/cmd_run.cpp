// quarnel run: opens the report window on a database, clicks a node, applies
// --set and --key as a user would, and prints the window's state.
#include <iostream>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "app/quarnel/commands.h"
#include "app/quarnel/driver.h"
#include "app/quarnel/dry_run.h"
#include "app/quarnel/run_out.h"
#include "forms/form.h"
#include "reportwindow/frmnewreport.h"

namespace quarnel::app {
namespace {

using forms::Control;
using forms::ControlKind;

// Kinds that carry a check value; the next two lines pick the kinds with a list of entries and the
// kinds with text.
bool hasCheckValue(ControlKind k) { return k == ControlKind::CheckBox || k == ControlKind::OptionButton; }
bool hasEntries(ControlKind k) { return k == ControlKind::ComboBox || k == ControlKind::ListBox; }
bool hasText(ControlKind k) { return k == ControlKind::ComboBox || k == ControlKind::TextBox; }

// A control in no container is reported as being in its form.
std::string containerName(const Control& c) { return c.container() ? c.container()->name() : c.form().name(); }

// Writes the fields every control has, then value, entries, text or date only for the kinds that
// have them.
nlohmann::json controlJson(const Control& c) {
    nlohmann::json j{{"name", c.name()},
                     {"kind", std::string(forms::kindName(c.kind()))},
                     {"container", containerName(c)},
                     {"visible", c.visible()},
                     {"enabled", c.enabled()},
                     {"caption", c.caption()},
                     {"left", c.left()},
                     {"top", c.top()},
                     {"tabindex", c.hasTabIndex() ? nlohmann::json(c.tabIndex()) : nlohmann::json()}};
    if (hasCheckValue(c.kind())) j["value"] = c.value();
    if (hasEntries(c.kind())) {
        j["listindex"] = c.listIndex();
        nlohmann::json entries = nlohmann::json::array();
        for (int i = 0; i < c.listCount(); ++i) {
            // A combo's chosen entry; a check-box list's ticked entries.
            const bool selected = c.kind() == ControlKind::ComboBox ? i == c.listIndex() : c.selected(i);
            entries.push_back({{"text", c.listText(i)}, {"itemdata", c.itemData(i)}, {"selected", selected}});
        }
        j["entries"] = std::move(entries);
    }
    if (hasText(c.kind())) j["text"] = c.text();
    if (c.kind() == ControlKind::DatePicker) j["date"] = c.date().isoDate();
    return j;
}

// The whole window state: every control, the report tree, the list statement, the list view, and
// the session's messages and errors.
nlohmann::json panelJson(Session& session) {
    auto& w = session.window();
    nlohmann::json controls = nlohmann::json::array();
    for (const auto& c : w.controls()) controls.push_back(controlJson(*c));

    nlohmann::json tree = nlohmann::json::array();
    for (const auto& n : w["tvwReport"].nodes()) {
        tree.push_back({{"key", n.key},
                        {"text", n.text},
                        {"parent", n.parentKey.empty() ? nlohmann::json() : nlohmann::json(n.parentKey)}});
    }

    const Control& list = w["lvwTrans"];
    nlohmann::json columns = nlohmann::json::array();
    for (const auto& col : list.columns()) columns.push_back({{"header", col.header}, {"width", col.width}});

    return {{"strnodesel", w.strnodesel},
            {"controls", std::move(controls)},
            {"tree", std::move(tree)},
            {"liststatement", w.liststatement},
            {"listview", {{"columns", std::move(columns)}, {"rows", list.rows()}, {"selected", list.selectedRow()}}},
            {"messages", messagesJson(session.host().messages)},
            {"errors", errorsJson(session.errors())}};
}

// The text form of controlJson's fields on one line, with entries on indented lines below and [x]
// marking the chosen or ticked ones.
std::string controlText(const Control& c) {
    // Fields are padded to fixed widths so controls line up in columns. visible and enabled print
    // as 1 or 0, and a missing tab index prints as -.
    std::string line = fmt::format("  {:<18} {:<14} in {:<17} visible={} enabled={} left={} top={} tab={}", c.name(),
                                   forms::kindName(c.kind()), containerName(c), c.visible() ? 1 : 0,
                                   c.enabled() ? 1 : 0, c.left(), c.top(),
                                   c.hasTabIndex() ? std::to_string(c.tabIndex()) : "-");
    // The caption is printed only when it is not empty.
    if (!c.caption().empty()) line += fmt::format(" caption=\"{}\"", c.caption());
    if (hasCheckValue(c.kind())) line += fmt::format(" value={}", c.value());
    if (c.kind() == ControlKind::DatePicker) line += " date=" + c.date().isoDate();
    if (hasText(c.kind())) line += fmt::format(" text=\"{}\"", c.text());
    if (hasEntries(c.kind())) {
        line += fmt::format(" listindex={} entries={}", c.listIndex(), c.listCount());
        for (int i = 0; i < c.listCount(); ++i) {
            const bool mark = c.kind() == ControlKind::ComboBox ? i == c.listIndex() : c.selected(i);
            line += fmt::format("\n      {} {} ({})", mark ? "[x]" : "[ ]", c.listText(i), c.itemData(i));
        }
    }
    return line + "\n";
}

std::string panelText(Session& session) {
    auto& w = session.window();
    std::string out = fmt::format("strnodesel: \"{}\"\ncontrols:\n", w.strnodesel);
    for (const auto& c : w.controls()) out += controlText(*c);

    out += "tree:\n";
    for (const auto& n : w["tvwReport"].nodes())
        out += fmt::format("  {} \"{}\" (parent {})\n", n.key, n.text, n.parentKey.empty() ? "none" : n.parentKey);

    // An empty list statement prints as (none).
    out += fmt::format("list statement: {}\n", w.liststatement.empty() ? "(none)" : w.liststatement);
    const Control& list = w["lvwTrans"];
    out += "list view columns:";
    for (const auto& col : list.columns()) out += fmt::format(" \"{}\" {};", col.header, col.width);
    out += fmt::format("\nlist view rows: {} (selected {})\n", list.rows().size(), list.selectedRow());
    for (const auto& row : list.rows()) out += fmt::format("  \"{}\"\n", fmt::join(row, "\" | \""));

    return out + messagesText(session.host().messages) + errorsText(session.errors());
}

// Context and print flags for quarnel run, plus the dry-run and output options, which take the run
// down their own paths.
struct RunOptions {
    ContextOptions context;
    bool panel = false;
    bool json = false;
    DryRunOptions dryRun;
    RunOutOptions out;
};

const RegisterCommand registerRun{{[](CLI::App& app) -> std::function<int()> {
    auto options = std::make_shared<RunOptions>();
    CLI::App* run = app.add_subcommand("run", "Open the report window headlessly, act on it and print its state");
    addContextOptions(*run, options->context);
    run->add_flag("--panel", options->panel, "print the window state");
    run->add_flag("--json", options->json, "print the window state as one JSON object");
    addDryRunOptions(*run, options->dryRun);
    addRunOutOptions(*run, options->out);
    // --out and --print both need a node to run the report, and neither goes with --dry-run. Both
    // options were added just above, so get_option finds them.
    run->get_option("--out")->excludes("--dry-run");
    run->get_option("--out")->needs("--node");  // the report to run
    run->get_option("--print")->excludes("--dry-run");
    run->get_option("--print")->needs("--node");
    return [options] {
        Session session(options->context);
        // A dry run is checked first and returns its own status before session.act() is called
        // here.
        if (options->dryRun.enabled) return runDryRun(session, options->dryRun, options->json, std::cout);
        // Writing files or printing comes before any state print, and runOut is also handed
        // stderr.
        if (!options->out.files.empty() || !options->out.printQueue.empty())
            return runOut(session, options->out, options->json, std::cout, std::cerr);
        // Only this path calls session.act() before printing the window.
        session.act();
        // --json wins over --panel when both are given.
        if (options->json) {
            std::cout << panelJson(session).dump(2) << "\n";
        } else if (options->panel) {
            std::cout << panelText(session);
        } else {
            // Without either flag, only the selected node and the messages and errors are printed.
            std::cout << fmt::format("strnodesel: \"{}\"\n", session.window().strnodesel)
                      << messagesText(session.host().messages) << errorsText(session.errors());
        }
        // Returns 0 whatever messages or errors were printed.
        return 0;
    };
}}};

}  // namespace
}  // namespace quarnel::app

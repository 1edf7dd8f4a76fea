// quarnel: the command-line entry of the inventory reporting component.
#include <iostream>
#include <string>

#include "app/quarnel/commands.h"
#include "app/quarnel/window_program.h"
#include "common/error.h"
#include "quarnel_version.h"

namespace quarnel::app {
std::vector<Command>& commands() {
    static std::vector<Command> list;
    return list;
}
}  // namespace quarnel::app

namespace {

// Messages are printed on one line, whatever the text they quote holds.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
#ifndef QUARNEL_WINDOW_PROGRAM
    quarnel::app::handOverWindow(argc, argv);
#endif
    CLI::App app{"quarnel - inventory reports for godowns"};
    app.set_version_flag("--version", QUARNEL_VERSION);
    app.require_subcommand(1);
    std::vector<std::pair<CLI::App*, std::function<int()>>> runners;
    for (auto& cmd : quarnel::app::commands()) {
        const auto before = app.get_subcommands({}).size();
        auto runner = cmd.attach(app);
        auto subs = app.get_subcommands({});
        if (subs.size() > before) runners.emplace_back(subs.back(), std::move(runner));
    }
    // A malformed command line is one line on the error output and exit 2,
    // whatever part of the parsing noticed it (CLI11 itself, or an option's
    // own check such as --set without '=').
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help
        std::cerr << "quarnel: " << oneLine(e.what()) << " (see quarnel --help)\n";
        return 2;
    } catch (const quarnel::QuarnelError& e) {
        std::cerr << "quarnel: " << oneLine(e.description()) << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "quarnel: " << oneLine(e.what()) << "\n";
        return 2;
    }
    try {
        for (auto& [sub, run] : runners)
            if (sub->parsed()) return run();
    } catch (const quarnel::QuarnelError& e) {
        std::cerr << "quarnel: " << oneLine(e.description()) << " (error " << e.number() << ", " << e.source() << ")\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "quarnel: " << oneLine(e.what()) << "\n";
        return 1;
    }
    return 0;
}

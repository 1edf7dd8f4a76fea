// quarnel: the command-line entry of the inventory reporting component.
#include <iostream>

#include "app/quarnel/commands.h"
#include "common/error.h"
#include "quarnel_version.h"

namespace quarnel::app {
std::vector<Command>& commands() {
    static std::vector<Command> list;
    return list;
}
}  // namespace quarnel::app

int main(int argc, char** argv) {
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
    CLI11_PARSE(app, argc, argv);
    try {
        for (auto& [sub, run] : runners)
            if (sub->parsed()) return run();
    } catch (const quarnel::QuarnelError& e) {
        std::cerr << "quarnel: " << e.description() << " (error " << e.number() << ", " << e.source() << ")\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "quarnel: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

#pragma once
// Subcommands register themselves here; main() builds the CLI from them.
#include <functional>
#include <vector>

#include <CLI/CLI.hpp>

namespace quarnel::app {

struct Command {
    // Adds the subcommand to the app and returns a runner that is called when
    // the subcommand was chosen; the runner's result is the exit code.
    std::function<std::function<int()>(CLI::App&)> attach;
};

std::vector<Command>& commands();

struct RegisterCommand {
    explicit RegisterCommand(Command c) { commands().push_back(std::move(c)); }
};

}  // namespace quarnel::app

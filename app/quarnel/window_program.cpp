#include "app/quarnel/window_program.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace quarnel::app {

void handOverWindow(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "window") != 0) return;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    const std::string program = (self.parent_path() / "quarnel-window").string();
    if (::access(program.c_str(), X_OK) != 0) return;
    // The same arguments, the first too, so its messages name the command as it was typed.
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    ::execv(program.c_str(), args.data());
    // Not started: the command line is handled here, which says why there is no window.
}

}  // namespace quarnel::app

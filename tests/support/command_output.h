#pragma once
// What a shell command printed on its standard output, and how it ended: the
// tests that drive the quarnel executable read both.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace quarnel::testing {

struct CommandOutput {
    std::string out;
    int exitCode = -1;  // -1: it could not start or did not exit normally
};

inline CommandOutput runCommand(const std::string& command) {
    CommandOutput result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace quarnel::testing

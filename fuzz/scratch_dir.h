#pragma once
// Where a fuzz target writes the files it reads back: a folder of the
// process's own, in memory (/dev/shm) when the machine has it, so that a
// target runs at the speed of its code and not of the disk (a file written
// per input keeps a disk-backed /tmp busy). The folder goes when libFuzzer
// exits (it ends a timed run with exit(), so atexit handlers run), and the
// error log the code under test writes to is kept in it too.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/settings.h"

namespace quarnel::fuzzing {

inline std::filesystem::path gScratchFolder;

inline const std::filesystem::path& scratchFolder(const std::string& target) {
    if (gScratchFolder.empty()) {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        gScratchFolder = base / ("quarnel-fuzz-" + target + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(gScratchFolder);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(gScratchFolder, ignored);
        });
        settings().errorLogPath = (gScratchFolder / "error.log").string();
    }
    return gScratchFolder;
}

}  // namespace quarnel::fuzzing

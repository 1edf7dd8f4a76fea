#pragma once
// Where a fuzz target writes the files it reads back: memory (/dev/shm) when
// the machine has it, so that a target runs at the speed of its code and not
// of the disk (a file written per input keeps a disk-backed /tmp busy).
#include <filesystem>

namespace quarnel::fuzzing {

inline std::filesystem::path scratchBase() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}  // namespace quarnel::fuzzing

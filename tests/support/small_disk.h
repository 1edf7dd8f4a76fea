#pragma once
// A file system of a few kilobytes mounted on a folder, where a test fills
// the disk without filling the machine's. Mounting needs root: mounted() says
// whether it could, and a test skips without it.
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace quarnel::testing {

class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path where, const char* size = "size=64k") : path_(std::move(where)) {
        std::filesystem::create_directories(path_);
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", path_.c_str(), "tmpfs", 0, size) == 0;
    }
    ~SmallDisk() {
        if (savedTmpdir_) {
            if (savedTmpdir_->empty()) ::unsetenv("TMPDIR");
            else ::setenv("TMPDIR", savedTmpdir_->c_str(), 1);
        }
        // Detached, not only unmounted: a writer that failed may still hold a file there open.
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return path_; }
    // Makes it the temporary folder (TMPDIR) while it is mounted.
    void useAsTemporaryFolder() {
        const char* was = std::getenv("TMPDIR");
        savedTmpdir_ = was ? was : "";
        ::setenv("TMPDIR", path_.c_str(), 1);
    }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::optional<std::string> savedTmpdir_;
};

}  // namespace quarnel::testing

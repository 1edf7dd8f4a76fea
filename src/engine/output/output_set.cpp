#include "engine/output/output_set.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "common/error.h"

namespace quarnel::engine {

namespace {

// A hard link to a target about to be replaced, under a hidden name of its
// own: put back if a later rename fails, removed once all are in place.
class Backup {
public:
    explicit Backup(const std::string& target) : target_(target) {
        std::error_code ec;
        if (!std::filesystem::exists(target, ec)) return;
        for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
            std::string name = AtomicFile::hiddenPattern(target);
            const int fd = ::mkstemp(name.data());  // a free name, then the link in its place
            if (fd < 0) break;
            ::close(fd);
            ::unlink(name.c_str());
            if (::link(target.c_str(), name.c_str()) == 0) path_ = name;
            else if (errno != EEXIST) break;
        }
        if (path_.empty()) failed_ = errno ? errno : EIO;
    }
    Backup(Backup&& other) noexcept
        : target_(std::move(other.target_)), path_(std::exchange(other.path_, {})), failed_(other.failed_) {}
    ~Backup() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    // 0, or why the earlier file could not be kept aside.
    int failed() const { return failed_; }
    // Puts the earlier file back (or removes a target that was not there before).
    void restore() {
        if (!path_.empty()) {
            if (std::rename(path_.c_str(), target_.c_str()) == 0) path_.clear();
        } else {
            ::unlink(target_.c_str());
        }
    }

private:
    std::string target_;
    std::string path_;
    int failed_ = 0;
};

}  // namespace

bool sameTarget(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec) return true;
    const fs::path one = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path other = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && one == other;
}

OutputSet::~OutputSet() = default;  // each AtomicFile not committed removes its hidden file

AtomicFile& OutputSet::add(const std::string& target) {
    files_.push_back(std::make_unique<AtomicFile>(target));
    return *files_.back();
}

void OutputSet::commit() {
    for (auto& file : files_) file->finish();
    std::vector<Backup> backups;
    backups.reserve(files_.size());
    for (auto& file : files_) {
        backups.emplace_back(file->target());
        if (const int err = backups.back().failed()) {
            file->fail(std::string("the earlier file could not be kept aside (") + std::strerror(err) + ")");
        }
    }
    for (std::size_t k = 0; k < files_.size(); ++k) {
        try {
            files_[k]->commit();
        } catch (const QuarnelError&) {
            for (std::size_t back = 0; back < k; ++back) backups[back].restore();
            throw;
        }
    }
}

}  // namespace quarnel::engine

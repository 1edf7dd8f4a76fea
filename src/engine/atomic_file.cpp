/*
 * Writes a file through a temporary file in the same folder, named "." + name + a random suffix,
 * and renames it onto the target only in commit(). Until then the target keeps its old content;
 * afterwards it holds the whole new content. The intended order is: construct, write as often as
 * needed, then commit once. If commit() is never reached, the destructor deletes the temporary
 * file.
 */
#include "engine/atomic_file.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/error.h"
#include "engine/engine_errors.h"

namespace quarnel::engine {

namespace fs = std::filesystem;

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
    const fs::path path(target_);
    if (path.filename().empty()) fail("the name has no file name");
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    // The same folder keeps the rename on one filesystem; "out/report.csv" becomes something like
    // "out/.report.csv.AbC123".
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) fail(fmt::format("the folder '{}' cannot be written ({})", folder.string(), std::strerror(errno)));
    ::close(fd);
    temp_ = pattern;
}

AtomicFile::~AtomicFile() {
    if (file_) std::fclose(file_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

std::FILE* AtomicFile::stream() {
    if (!file_) {
        file_ = std::fopen(temp_.c_str(), "wb");
        if (!file_) fail(std::strerror(errno));
    }
    return file_;
}

void AtomicFile::write(std::string_view text) {
    if (text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), stream()) != text.size()) fail(std::strerror(errno));
}

void AtomicFile::commit() {
    if (file_) {
        // fflush and then fsync put the bytes on disk before the rename. errno is saved because
        // fclose may change it.
        const bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
        const int err = errno;
        std::fclose(file_);
        file_ = nullptr;
        if (!ok) fail(std::strerror(err));
    }
    // mkstemp makes the file private; an export is an ordinary document.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp_.c_str(), 0666 & ~mask);
    // A commit without any writes renames the empty temporary file, which leaves the target empty.
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) fail(std::strerror(errno));
    committed_ = true;
}

void AtomicFile::fail(const std::string& reason) const {
    throw QuarnelError(errnum::PathNotFound, kExportSource,
                       fmt::format("The report could not be written to '{}': {}", target_, reason));
}

}  // namespace quarnel::engine

/*
 * Makes a report file appear under its target name only once it is complete. The constructor first
 * clears hidden leftovers of dead processes from the folder, then creates a private temporary file
 * with mkstemp and records its path in a fixed table the signal handler clears. write() and
 * stream() open that file lazily, finish() flushes, syncs and opens up its permissions, and
 * commit() renames it over the target. The destructor takes the path off the table and unlinks it
 * unless commit() succeeded.
 */
#include "engine/output/atomic_file.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "common/error.h"
#include "engine/definitions/engine_errors.h"

namespace quarnel::engine {

namespace fs = std::filesystem;

namespace {

// The temporary files being written, for the signal handler: plain pointers
// to the owners' strings, read and cleared atomically.
constexpr int kSlots = 64;
// Each slot is either null or points at an owner's temp_ buffer; an owner stores null before that
// string can go away.
std::atomic<const char*> liveTemps[kSlots];

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};

// exchange(nullptr) takes each path exactly once, even if the handler runs again; restoring the
// default action and raising again then ends the process by the same signal.
extern "C" void removeTempsAndDie(int sig) {
    for (auto& slot : liveTemps) {
        if (const char* path = slot.exchange(nullptr)) ::unlink(path);
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Once per process: handlers only where the signal still has its default
// action, so a host's own handling is left alone.
void installSignalCleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int sig : kCleanedSignals) {
            struct sigaction current {};
            // Left alone: signals whose action cannot be read, already have a handler or are
            // ignored, and those registered with SA_SIGINFO.
            if (::sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
            if (current.sa_flags & SA_SIGINFO) continue;
            struct sigaction mine {};
            mine.sa_handler = removeTempsAndDie;
            ::sigemptyset(&mine.sa_mask);
            ::sigaction(sig, &mine, nullptr);
        }
    });
}

// Claims the first null slot with a compare-exchange so two threads never take the same slot;
// returns its index, or -1 when all 64 are in use.
int enlist(const char* path) {
    for (int k = 0; k < kSlots; ++k) {
        const char* expected = nullptr;
        if (liveTemps[k].compare_exchange_strong(expected, path)) return k;
    }
    return -1;  // more files at once than slots: still removed on every other path
}

constexpr std::string_view kMark = ".quarnel-";

// The pid in a hidden name made by hiddenPattern (".NAME.quarnel-1234.Ab3dEf"); 0 for other names.
long writerOf(const std::string& name) {
    const auto mark = name.rfind(kMark);
    // A name counts only when it is hidden, has the mark after its first character, and is
    // followed by digits, a dot and exactly six characters (the mkstemp suffix); a pid too large
    // for long also gives 0.
    if (name.empty() || name.front() != '.' || mark == std::string::npos || mark == 0) return 0;
    const std::string rest = name.substr(mark + kMark.size());  // "1234.Ab3dEf"
    const auto dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || rest.size() - dot - 1 != 6) return 0;
    if (rest.find_first_not_of("0123456789") != dot) return 0;
    try {
        return std::stol(rest.substr(0, dot));
    } catch (const std::exception&) {
        return 0;
    }
}

// Removes the hidden files in folder left by processes that are gone, for
// whatever target they were written.
void removeStaleTemps(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const long pid = writerOf(it->path().filename().string());
        if (pid <= 0 || pid == ::getpid()) continue;
        // kill with signal 0 only probes: ESRCH means no such process, so the file is removed; a
        // process that exists but belongs to someone else (EPERM) keeps its file.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

fs::path folderOf(const fs::path& target) {
    fs::path folder = target.parent_path();
    // "stock.csv" has an empty parent path, which stands for the current folder.
    return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

std::string AtomicFile::hiddenPattern(const std::string& target) {
    const fs::path path(target);
    const fs::path folder = folderOf(path);
    const std::string tail = std::string(kMark) + std::to_string(::getpid()) + ".XXXXXX";
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // Room for the target's name is the folder's name limit (255 when unknown) less the leading
    // dot and the tail; with pid 1234 the tail ".quarnel-1234.XXXXXX" has 20 characters, leaving
    // 234.
    const std::size_t room = (limit > 0 ? static_cast<std::size_t>(limit) : 255) - 1 - tail.size();
    std::string name = path.filename().string();
    if (name.size() > room) {
        std::size_t keep = room;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;  // not inside a UTF-8 character
        name.resize(keep);
    }
    return (folder / ("." + name + tail)).string();
}

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
    const fs::path path(target_);
    if (path.filename().empty()) fail("the name has no file name");
    const fs::path folder = folderOf(path);
    installSignalCleanup();
    removeStaleTemps(folder);
    std::string pattern = hiddenPattern(target_);
    // mkstemp replaces the XXXXXX in place and creates the file; the descriptor is closed because
    // stream() reopens the file by name.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) fail(fmt::format("the folder '{}' cannot be written ({})", folder.string(), std::strerror(errno)));
    ::close(fd);
    temp_ = pattern;
    slot_ = enlist(temp_.c_str());
}

AtomicFile::~AtomicFile() {
    // Cleared first, so the handler never reads temp_ while or after this object is destroyed.
    if (slot_ >= 0) liveTemps[slot_].store(nullptr);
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

void AtomicFile::finish() {
    if (finished_) return;
    if (file_) {
        // errno is kept before fclose, which could change it; fsync puts the bytes on disk before
        // any rename makes the file visible.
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
    finished_ = true;
}

void AtomicFile::commit() {
    finish();
    // slot_ becomes -1 so the destructor does not clear the slot again after another file may have
    // claimed it; committed_ keeps the destructor from unlinking the renamed file.
    if (slot_ >= 0) liveTemps[slot_].store(nullptr);
    slot_ = -1;
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) fail(std::strerror(errno));
    committed_ = true;
}

void AtomicFile::fail(const std::string& reason) const {
    throw QuarnelError(errnum::PathNotFound, kExportSource,
                       fmt::format("The report could not be written to '{}': {}", target_, reason));
}

}  // namespace quarnel::engine

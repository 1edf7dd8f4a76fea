#include "logs/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "common/error.h"

namespace quarnel::suite {

namespace {

// The platform's "Path/File access error".
constexpr long kPathFileAccessError = 75;

struct LogTarget {
    const std::string& path;
    const std::string& source;
    const std::string& what;

    [[noreturn]] void fail(const std::string& reason) const {
        throw QuarnelError(kPathFileAccessError, source, "Cannot write " + what + " " + path + ": " + reason);
    }
};

void ensureFolder(const LogTarget& log) {
    std::filesystem::path folder = std::filesystem::path(log.path).parent_path();
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) log.fail("cannot create the folder " + folder.string() + ": " + ec.message());
}

// Keeps one older log: when the line would take the log past the limit, the
// log becomes path.1 (replacing the older one) and a new log starts.
void rotateIfFull(const LogTarget& log, unsigned long long maxBytes, std::size_t lineSize) {
    if (maxBytes == 0) return;
    struct stat st {};
    if (::stat(log.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
    if (static_cast<unsigned long long>(st.st_size) + lineSize <= maxBytes) return;
    if (std::rename(log.path.c_str(), (log.path + ".1").c_str()) != 0) {
        log.fail(std::string("cannot rotate it: ") + std::strerror(errno));
    }
}

// Whether the file ends inside a line: a write cut short (a full disk, a
// killed process) left a piece of a record without its line end.
bool endsInsideALine(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size == 0) return false;
    char last = '\n';
    return ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
}

// One write on an O_APPEND descriptor, so a line lands whole at the end; after
// a torn line it starts on a line of its own, so the torn piece does not take
// this record with it.
void appendLine(const LogTarget& log, const std::string& record) {
    int fd = ::open(log.path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) log.fail(std::strerror(errno));
    ::fchmod(fd, S_IRUSR | S_IWUSR);  // an older log may have been made readable by others
    const std::string line = endsInsideALine(fd) ? "\n" + record : record;
    std::size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = errno;
            ::close(fd);
            log.fail(std::strerror(err));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) log.fail(std::strerror(errno));
}

}  // namespace

void appendLogLine(const std::string& path, unsigned long long maxBytes, const std::string& line,
                   const std::string& source, const std::string& what) {
    const LogTarget log{path, source, what};
    ensureFolder(log);
    rotateIfFull(log, maxBytes, line.size());
    appendLine(log, line);
}

std::string localTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &tm);
    return text;
}

}  // namespace quarnel::suite

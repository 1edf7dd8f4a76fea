#include "suite/fault_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "common/error.h"
#include "common/settings.h"
#include "suite/secret_scrub.h"

namespace quarnel::suite {

namespace {

// The platform's "Path/File access error".
constexpr long kPathFileAccessError = 75;

[[noreturn]] void failWriting(const std::string& path, const std::string& reason) {
    throw QuarnelError(kPathFileAccessError, "FaultRecorder", "Cannot write the error log " + path + ": " + reason);
}

std::string localTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &tm);
    return text;
}

void ensureFolder(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) failWriting(path, "cannot create the folder " + folder.string() + ": " + ec.message());
}

// Keeps one older log: when the line would take the log past the limit, the
// log becomes path.1 (replacing the older one) and a new log starts.
void rotateIfFull(const std::string& path, unsigned long long maxBytes, std::size_t lineSize) {
    if (maxBytes == 0) return;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
    if (static_cast<unsigned long long>(st.st_size) + lineSize <= maxBytes) return;
    if (std::rename(path.c_str(), (path + ".1").c_str()) != 0) {
        failWriting(path, std::string("cannot rotate it: ") + std::strerror(errno));
    }
}

// One write on an O_APPEND descriptor, so a line lands whole at the end.
void appendLine(const std::string& path, const std::string& line) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) failWriting(path, std::strerror(errno));
    ::fchmod(fd, S_IRUSR | S_IWUSR);  // an older log may have been made readable by others
    std::size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = errno;
            ::close(fd);
            failWriting(path, std::strerror(err));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) failWriting(path, std::strerror(errno));
}

}  // namespace

FaultRecorder::FaultRecorder() : path_(errorLogPath()), maxBytes_(settings().errorLogMaxBytes) {}

FaultRecorder::FaultRecorder(std::string path, unsigned long long maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

bool FaultRecorder::ErrorTrack(const std::string& formName, const std::string& userName,
                               const std::string& procedure, long number, const std::string& source,
                               const std::string& description, const std::string& context, bool /*flag*/) {
    const std::string& password = settings().adminPassword;
    nlohmann::json entry = {
        {"time", localTimeNow()},
        {"form", scrubSecrets(formName, password)},
        {"user", scrubSecrets(userName, password)},
        {"procedure", scrubSecrets(procedure, password)},
        {"number", number},
        {"source", scrubSecrets(source, password)},
        {"description", scrubSecrets(description, password)},
        {"context", scrubSecrets(context, password)},
    };
    // Text from a database may not be valid UTF-8; replace rather than fail.
    std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    ensureFolder(path_);
    rotateIfFull(path_, maxBytes_, line.size());
    appendLine(path_, line);
    return true;
}

}  // namespace quarnel::suite

/*
 * Turns one error report into a single JSON line and appends it to the error log through
 * appendLogLine. That call makes the folder, rotates the file at the size limit, and throws a
 * QuarnelError when the write fails. Before writing, every text field has its password keys masked
 * and each occurrence of the configured admin password replaced; the number is written as it is.
 */
#include "logs/fault_recorder.h"

#include <nlohmann/json.hpp>

#include "common/settings.h"
#include "logs/log_file.h"
#include "logs/secret_scrub.h"

namespace quarnel::suite {

FaultRecorder::FaultRecorder() : path_(errorLogPath()), maxBytes_(settings().errorLogMaxBytes) {}

FaultRecorder::FaultRecorder(std::string path, unsigned long long maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

bool FaultRecorder::ErrorTrack(const std::string& formName, const std::string& userName,
                               const std::string& procedure, long number, const std::string& source,
                               const std::string& description, const std::string& context, bool /*flag*/) {
    // With an empty admin password, only the PWD= and Password= key values get masked.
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
    appendLogLine(path_, maxBytes_, line, "FaultRecorder", "the error log");
    // Always true: a failed write has already thrown out of appendLogLine, so false is never
    // returned.
    return true;
}

}  // namespace quarnel::suite

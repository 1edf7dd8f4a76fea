#pragma once
// FaultRecorder: the suite's error log. Appends one JSON line per error to the
// error log (created readable by its owner only, rotated at a size limit).
#include <string>

namespace quarnel::suite {

class FaultRecorder {
public:
    FaultRecorder();  // uses errorLogPath() and the settings' size limit
    FaultRecorder(std::string path, unsigned long long maxBytes);

    // Records the error; the result is not acted on by callers. Fails with a
    // QuarnelError naming the log file when the log cannot be written.
    bool ErrorTrack(const std::string& formName, const std::string& userName, const std::string& procedure,
                    long number, const std::string& source, const std::string& description,
                    const std::string& context, bool flag);

    const std::string& path() const { return path_; }

private:
    std::string path_;
    unsigned long long maxBytes_;
};

}  // namespace quarnel::suite

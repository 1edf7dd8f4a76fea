#pragma once
// The component's own log files (the error log, the audit of report runs):
// one JSON line appended per record, the file readable by its owner only,
// the folder made when missing, and one older file kept at a size limit.
#include <string>

namespace quarnel::suite {

// Appends the line (ending in '\n') to the log at path. Fails with a
// QuarnelError of `source` naming `what` and the file when it cannot.
void appendLogLine(const std::string& path, unsigned long long maxBytes, const std::string& line,
                   const std::string& source, const std::string& what);

// The local time as the logs write it: 2026-03-31T14:05:09+0530.
std::string localTimeNow();

}  // namespace quarnel::suite

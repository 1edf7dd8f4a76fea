#pragma once
// `quarnel run --out FILE`: press OK on the headless report window with our
// report engine and export the report it ran to FILE by the file's extension
// (.pdf, .xlsx, .csv, .html; --out may be given more than once). It prints the
// record count and what was written; a run that printed no records says
// "No data to Print" and writes nothing.
#include <iosfwd>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace quarnel::app {

class Session;

struct RunOutOptions {
    std::vector<std::string> files;  // every --out, in order
    bool progress = false;           // --progress: show it on stderr even when stderr is no terminal
    std::string printQueue;          // --print QUEUE: send the report's PDF there
    int copies = 1;                  // --copies N
};

void addRunOutOptions(CLI::App& run, RunOutOptions& options);

// Acts on the session's window (node click, --set, --key), presses OK with
// our engine and writes the files. Returns the exit code: 0 when every file
// was written or the report was empty, 1 when the report did not run or an
// export failed (each failure is named on err), 130 when SIGINT or SIGTERM
// stopped it (nothing is then written). With --print the report, as its PDF,
// goes to the queue once written; a queue that fails it fails the run. Progress goes to err when it is a
// terminal, or with --progress.
int runOut(Session& session, const RunOutOptions& options, bool json, std::ostream& out, std::ostream& err);

}  // namespace quarnel::app

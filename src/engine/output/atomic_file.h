#pragma once
// A file that appears under its name only when it is complete: everything is
// written to a temporary file in the target's folder, which commit() renames
// over the target. Anything that stops the writing early (an error, an
// exception) leaves no file under the chosen name. The files of one run are
// put in place together by an OutputSet (output_set.h).
//
// The temporary file is hidden and names the process that writes it
// (".stock.csv.quarnel-1234.Ab3dEf"; the target's name is shortened in it
// where the whole would pass the folder's limit on a name). A signal that
// ends the process (INT, TERM, HUP, QUIT, PIPE, XFSZ, where nobody else
// handles it) removes it first; one left by a process killed outright is
// removed by the next write into the same folder once that process is gone.
#include <cstdio>
#include <string>

namespace quarnel::engine {

class AtomicFile {
public:
    // Creates the temporary file. Throws QuarnelError naming the target when
    // its folder is missing or cannot be written.
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& target() const { return target_; }
    const std::string& tempPath() const { return temp_; }

    // The temporary file open for writing (binary). Writers that open the file
    // by name themselves (libxlsxwriter) use tempPath() and never call it.
    std::FILE* stream();
    void write(std::string_view text);

    // Closes the temporary file, its bytes on the disk: it is complete.
    void finish();
    // Finishes it and puts it in place of the target.
    void commit();

    // The QuarnelError for a failed write to this file.
    [[noreturn]] void fail(const std::string& reason) const;

    // A hidden name in the target's folder for a file of this process that
    // stands in for target (ending in ".XXXXXX" for mkstemp), short enough
    // for the folder.
    static std::string hiddenPattern(const std::string& target);

private:
    std::string target_;
    std::string temp_;
    std::FILE* file_ = nullptr;
    bool finished_ = false, committed_ = false;
    int slot_ = -1;  // in the list the signal handler cleans up
};

}  // namespace quarnel::engine

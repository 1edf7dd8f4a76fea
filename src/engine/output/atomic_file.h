#pragma once
// A file that appears under its name only when it is complete: everything is
// written to a temporary file in the target's folder, which commit() renames
// over the target. Anything that stops the writing early (an error, an
// exception) leaves no file under the chosen name.
//
// The temporary file is hidden and names the process that writes it
// (".stock.csv.quarnel-1234.Ab3dEf"). A signal that ends the process (INT,
// TERM, HUP, QUIT, PIPE, XFSZ, where nobody else handles it) removes it
// first; one left by a process killed outright is removed by the next write
// of the same target once that process is gone.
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

    // Closes the temporary file and puts it in place of the target.
    void commit();

    // The QuarnelError for a failed write to this file.
    [[noreturn]] void fail(const std::string& reason) const;

private:
    std::string target_;
    std::string temp_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
    int slot_ = -1;  // in the list the signal handler cleans up
};

}  // namespace quarnel::engine

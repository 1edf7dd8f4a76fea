#pragma once
// The files of one run, put in place together: each is written in full under
// its hidden name (atomic_file.h), and only when the last is complete are
// they all renamed over their targets. A run stopped or failed before that
// leaves every file that was there before it as it was; a rename that fails
// half way puts the earlier files back.
#include <memory>
#include <string>
#include <vector>

#include "engine/output/atomic_file.h"

namespace quarnel::engine {

class OutputSet {
public:
    OutputSet() = default;
    ~OutputSet();  // removes the hidden files of a set never committed
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    // A new hidden file for target, kept until commit(). Throws QuarnelError
    // as AtomicFile does.
    AtomicFile& add(const std::string& target);

    // Finishes every file and puts them all in place. Throws QuarnelError
    // naming the file that could not be put in place; the targets are then
    // as they were before.
    void commit();

private:
    std::vector<std::unique_ptr<AtomicFile>> files_;
};

// Whether two names lead to one file once written ("out/a.csv" and
// "./out/../out/a.csv", a link and what it points to).
bool sameTarget(const std::string& a, const std::string& b);

}  // namespace quarnel::engine

#pragma once
// Where each page of a run starts, kept as compact bytes: a long report has
// tens of thousands of pages, and a checkpoint as objects (its sums, counts
// and split parts, each in vectors of their own) takes several times what
// its bytes do. A start is read back whole whenever a page is printed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/layout/band_stream.h"

namespace quarnel::engine {

class PageStarts {
public:
    std::size_t size() const { return places_.size(); }
    void push_back(const Checkpoint& start);
    Checkpoint operator[](std::size_t index) const;
    // Replaces start index (which is kept, its old bytes left unused).
    void set(std::size_t index, const Checkpoint& start);
    // Keeps the first count starts.
    void truncate(std::size_t count);

private:
    struct Place {
        std::uint64_t offset;
        std::uint32_t length;
    };
    std::string bytes_;
    std::vector<Place> places_;
};

}  // namespace quarnel::engine

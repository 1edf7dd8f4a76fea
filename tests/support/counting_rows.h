#pragma once
// A grid row source of made-up rows that counts what it was asked for, and
// can fail after a given number of rows as a dropped connection would.
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/grid_row_source.h"

namespace quarnel::testing {

class CountingRows : public forms::GridRowSource {
public:
    // `total` rows of `width` cells; cell c of row i (from 0) is cellText(i, c).
    CountingRows(int total, int width, int failAfter = -1) : total_(total), width_(width), failAfter_(failAfter) {}

    static std::string cellText(int row, int col) {
        // Codes that a sort really moves: a descending block of numbers, then
        // letters in no order, with repeats (ties must keep their order).
        if (col == 0) return std::to_string(row + 1);
        const int key = (row * 7919 + col * 31) % 997;
        return (key % 3 ? std::string("Item ") : std::string("item ")) + std::to_string(key % 211);
    }

    int readRows(int count, std::vector<std::string>& cells) override {
        asked += count;
        int got = 0;
        for (; got < count && given < total_; ++got, ++given) {
            if (given == failAfter_) throw std::runtime_error("the connection to the server was lost");
            for (int c = 0; c < width_; ++c) cells.push_back(cellText(given, c));
        }
        return got;
    }

    int asked = 0;  // rows asked for, over every call
    int given = 0;  // rows handed over

private:
    int total_, width_, failAfter_;
};

}  // namespace quarnel::testing

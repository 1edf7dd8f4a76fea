#pragma once
// The rows of the PDF benchmark, made up as they are read (so no side holds
// them in memory) and the same for every program that prints them: 40
// categories in order, six printed columns, a name with an umlaut on every
// page. Plain C++ only: the peer's harness builds against another Qt.
#include <cstdio>
#include <string>

namespace pdfbench {

inline constexpr int kCategories = 40;
inline constexpr const char* kColumns[] = {"Category", "Code", "Description", "Unit", "Qty", "Rate", "Value"};
inline constexpr int kColumnCount = 7;

struct Row {
    std::string category, code, description;
    const char* unit = "";
    long qty = 0;
    double rate = 0, value = 0;
};

inline void makeRow(long i, long rows, Row& r) {
    static const char* const kNames[] = {"Müller Bio-Joghurt 500 g", "Basmati Rice 5 kg",  "Sunflower Oil 1 l",
                                         "Wheat Flour 10 kg",        "Green Tea 100 bags", "Cane Sugar 1 kg",
                                         "Red Lentils 2 kg",         "Sea Salt 750 g"};
    static const char* const kUnits[] = {"PCS", "KG", "LTR", "BOX"};
    const long category = i * kCategories / rows;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Category %02ld", category + 1);
    r.category = buffer;
    std::snprintf(buffer, sizeof buffer, "ITM-%07ld", i + 1);
    r.code = buffer;
    r.description = kNames[i % 8];
    r.unit = kUnits[i % 4];
    r.qty = 1 + (i * 7919) % 500;
    r.rate = static_cast<double>(100 + (i * 104729) % 90000) / 100;
    r.value = static_cast<double>(r.qty) * r.rate;
}

}  // namespace pdfbench

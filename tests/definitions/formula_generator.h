#pragma once
// Random record selection formulas over the fields a definition declares,
// built from values the demo world holds, with letter case changed at random
// (beyond ASCII too), wildcards, lists, literals compared with literals, and
// now and then a comparison of two kinds that the formula must refuse. The
// same seed gives the same formulas.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "db/value.h"
#include "engine/definitions/report_definition.h"

namespace quarnel::testing {

class FormulaGenerator {
public:
    // samples: values of each field (by its reference), as the data holds them.
    FormulaGenerator(std::vector<engine::FormulaField> fields, std::map<std::string, std::vector<db::Value>> samples,
                     std::uint64_t seed);

    std::string next();

private:
    std::string condition(int depth);
    std::string atom();
    std::string literalFor(const engine::FormulaField& field);
    std::string textLiteral(std::string text);
    std::string likePattern(const std::string& sample);
    std::string mixCase(const std::string& text);
    std::string anyLiteral(engine::FieldType type);
    const db::Value* sampleOf(const engine::FormulaField& field);
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::vector<engine::FormulaField> fields_;
    std::map<std::string, std::vector<db::Value>> samples_;
    std::mt19937_64 rng_;
};

}  // namespace quarnel::testing

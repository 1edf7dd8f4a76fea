#pragma once
// A piece of SQL with "?" placeholders and the values bound to them, in order.
// Everything that comes from a request (parameter values, formula literals)
// travels as a bound value; only the definition's own text is SQL.
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace quarnel::engine {

struct SqlFragment {
    std::string sql;
    std::vector<db::Value> params;

    void append(std::string_view text) { sql += text; }
    void append(const SqlFragment& other) {
        sql += other.sql;
        params.insert(params.end(), other.params.begin(), other.params.end());
    }
    // Appends one "?" bound to value.
    void bind(db::Value value) {
        sql += '?';
        params.push_back(std::move(value));
    }
};

}  // namespace quarnel::engine

#pragma once
// The item lookup's fetch of every item of a godown, as Enter in "Fetch On"
// with no text composes it for the item movement report.
#include <cstdint>
#include <string>

#include "fetch/fetch_statement.h"

namespace quarnel::bench {

inline std::string everyItemFetch(std::int16_t godown) {
    fetch::FetchRequest r;
    r.reportKey = "Itemmove";
    r.godownId = godown;
    r.fetchColumn = "ItemDescription";
    return *fetch::composeFetchStatement(r);
}

}  // namespace quarnel::bench

#pragma once
// What a demo database holds, for `quarnel demo-db --show`: the demo run
// context, the row count of every table and the report tree the demo user sees.
#include <ostream>
#include <string>

namespace quarnel::demo {

void printDemoSummary(const std::string& path, std::ostream& out);

}  // namespace quarnel::demo

#pragma once
// The report definition files that ship in reports/ (own and sibling folder),
// and the demo database set up as the data source the engine logs on to.
#include <string>
#include <vector>

#include "common/settings.h"

namespace quarnel::testing {

// Every *.rpt under <source dir>/reports, in name order.
std::vector<std::string> shippedDefinitionFiles();

// Points the engine's data source at the demo database for the life of the
// object, and puts the previous settings back afterwards.
class DemoDataSource {
public:
    DemoDataSource();
    ~DemoDataSource();
    DemoDataSource(const DemoDataSource&) = delete;
    DemoDataSource& operator=(const DemoDataSource&) = delete;

private:
    Settings saved_;
};

}  // namespace quarnel::testing

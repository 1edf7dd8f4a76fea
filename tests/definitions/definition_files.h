#pragma once
// The report definition files that ship in reports/ (own and sibling folder),
// and the demo database set up as the data source the engine logs on to.
#include <map>
#include <string>
#include <vector>

#include "common/settings.h"
#include "db/connection.h"

namespace quarnel::testing {

// Every *.rpt under <source dir>/reports, in name order.
std::vector<std::string> shippedDefinitionFiles();

// The parameter fields, as "name;value" by slot, that print one document of
// the demo world for a definition that prints one document (the one whose
// lines would tie most without a complete sort); none for any other.
std::map<int, std::string> demoRequestFor(const std::string& file, db::Connection& connection);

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

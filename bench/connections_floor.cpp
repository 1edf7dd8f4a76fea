// The fixed cost of a run on the server: a process that loads the ODBC driver
// and opens, one after the other, as many connections to the data source as
// the run opens, and does nothing else. bench/run-server-bench times it beside
// each run on the server; what the server run takes beyond it is its work.
//
// Usage: bench_connections_floor ODBC_CONNECTION_STRING COUNT
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/error.h"
#include "db/connection.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " CONNECTION_STRING COUNT\n";
        return 2;
    }
    const int count = std::atoi(argv[2]);
    std::vector<std::shared_ptr<quarnel::db::Connection>> open;
    try {
        for (int i = 0; i < count; ++i) {
            auto connection = std::make_shared<quarnel::db::Connection>();
            connection->openLocation(std::string("odbc:") + argv[1]);
            open.push_back(std::move(connection));
        }
    } catch (const quarnel::QuarnelError& e) {
        std::cerr << e.description() << "\n";
        return 1;
    }
    return 0;
}

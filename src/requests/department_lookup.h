#pragma once
// The department of the run context's godown, as every report request and
// the transaction summary look it up through the window's DataGateway.
#include <cstdint>
#include <string>

namespace quarnel::suite {
class DataGateway;
}

namespace quarnel::requests {

// Points the gateway at the godown's department row.
void selectGodownDepartment(suite::DataGateway& gateway, std::int16_t godownId);

// The department name of the godown (leaves the gateway on that row).
std::string godownDepartmentName(suite::DataGateway& gateway, std::int16_t godownId);

}  // namespace quarnel::requests

/*
 * Points a DataGateway at the join of departments and godowns for one godown, and reads that
 * department's name through it. godownDepartmentName leaves strtablename set to the join, so later
 * gateway reads see the same rows.
 */
#include "requests/department_lookup.h"

#include "suite/data_gateway.h"

namespace quarnel::requests {

void selectGodownDepartment(suite::DataGateway& gateway, std::int16_t godownId) {
    gateway.strtablename =
        "adepartmentmaster a,agodown b where a.departmentid=b.departmentid and b.godownid= " + std::to_string(godownId);
}

std::string godownDepartmentName(suite::DataGateway& gateway, std::int16_t godownId) {
    selectGodownDepartment(gateway, godownId);
    return gateway.fnreturnfield("departmentname").toText();
}

}  // namespace quarnel::requests
